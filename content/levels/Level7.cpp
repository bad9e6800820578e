// Level 7, "Darts": a bow target standing on its post; hit the bullseye hard enough to stick.
#include "content/levels/LevelKit.h"
#include "content/objects/ObjectPrefabs.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel7(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 120.f;
  layout.cameraStates = {{{26, 6, 0}, 10}};
  BuildLevelCore(scene, layout);
  content::objects::BowTargetOptions target;
  target.radius = 3.f;
  target.connectionVelocityThreshold = 18;
  content::objects::BuildBowTarget({26, 5, 0}, target);
  AddGoalManager<sh::LevelGoalManager>(7);
}

}  // namespace content::levels
