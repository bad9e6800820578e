// Level 16, "Cage": a giant swings a cage; get caught in it.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel16(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery = styles::Desert();
  layout.cameraStates = {{{32, 9, 0}, 16}};
  BuildLevelCore(scene, layout);
  AddGoalManager<sh::LevelGoalManager>(16);
}

}  // namespace content::levels
