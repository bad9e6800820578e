// Level 7, "Darts": a bow target standing on its post; hit the bullseye hard enough to stick.
#include "content/levels/LevelKit.h"
#include "content/objects/ObjectPrefabs.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel7(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 120.f;
  layout.cameraStates = {{{22, 5, 0}, 12}};
  BuildLevelCore(scene, layout);
  content::objects::BowTargetOptions target;
  target.radius = 4.5f;
  target.connectionVelocityThreshold = 18;
  target.bandFractions = {0.15f, 0.4f, 0.7f, 1.f};
  content::objects::BuildBowTarget({22, 5.f, 0}, target);
  AddGoalManager<sh::LevelGoalManager>(7);
}

}  // namespace content::levels
