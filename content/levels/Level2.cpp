// Level 2, "Basketball": a hoop high over the landing; dunk the ball.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel2(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery = styles::Dusk();
  layout.cameraStates = {{{30, 8, 0}, 12}};
  BuildLevelCore(scene, layout);
  // The hoop's pole and backboard.
  StaticBlock("HoopPole", {36, 5}, {0.5f, 10}, eng::Color::Hex(0x8D99AE));
  StaticBlock("Backboard", {35.6f, 11}, {0.3f, 3.2f}, eng::Color::Hex(0xF1FAEE));
  AddGoalManager<sh::LevelGoalManager>(2);
}

}  // namespace content::levels
