// Level 2, "Basketball": a hoop high over the landing; dunk the ball, that is, yourself.
#include "content/levels/LevelKit.h"
#include "content/objects/ObjectPrefabs.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel2(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery = styles::Dusk();
  layout.cameraStates = {{{24, 7, 0}, 12}};
  BuildLevelCore(scene, layout);
  content::objects::BuildBasketballRing({24, 6.5f, 0}, 2.2f);
  AddGoalManager<sh::LevelGoalManager>(2);
}

}  // namespace content::levels
