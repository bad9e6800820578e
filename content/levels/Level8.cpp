// Level 8, "Rings": rings across the sky; fly through all of them.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel8(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 200.f;
  layout.scenery = styles::Coast();
  layout.cameraStates = {{{30, 9, 0}, 14}};
  BuildLevelCore(scene, layout);
  AddGoalManager<sh::LevelGoalManager>(8);
}

}  // namespace content::levels
