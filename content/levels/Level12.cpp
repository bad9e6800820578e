// Level 12, "Slam dunk": a small hoop hidden behind obstacles.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel12(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery = styles::Night();
  layout.cameraStates = {{{32, 8, 0}, 14}};
  BuildLevelCore(scene, layout);
  StaticBlock("LowWall", {20, 2.5f}, {1, 5}, eng::Color::Hex(0x6C757D));
  StaticBlock("HighBar", {30, 14}, {6, 0.6f}, eng::Color::Hex(0x6C757D));
  CrateStack(26.f, 2, 3, 1.1f, false);
  StaticBlock("HoopPole", {44, 5}, {0.5f, 10}, eng::Color::Hex(0x8D99AE));
  StaticBlock("Backboard", {43.6f, 10.5f}, {0.3f, 2.4f}, eng::Color::Hex(0xF1FAEE));
  AddGoalManager<sh::LevelGoalManager>(12);
}

}  // namespace content::levels
