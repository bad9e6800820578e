// Level 8, "Rings": rings across the sky along the flight; fly through all of them.
#include "content/levels/LevelKit.h"
#include "content/objects/ObjectPrefabs.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel8(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 200.f;
  layout.scenery = styles::Coast();
  layout.cameraStates = {{{16, 7, 0}, 12}};
  BuildLevelCore(scene, layout);
  content::objects::RingOptions ring;
  ring.height = 4.5f;
  content::objects::BuildSimpleRing({9, 7.5f, 0}, ring);
  content::objects::BuildSimpleRing({19, 8.5f, 0}, ring);
  AddGoalManager<sh::Level5GoalManager>(8);
}

}  // namespace content::levels
