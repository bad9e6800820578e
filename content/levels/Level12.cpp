// Level 12, "Slam dunk": a small hoop behind a wall, a bar and a stack of crates.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "content/objects/ObjectPrefabs.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel12(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery = styles::Night();
  layout.cameraStates = {{{26, 7, 0}, 12}};
  BuildLevelCore(scene, layout);
  StaticBlock("LowWall", {14, 2}, {0.8f, 4}, eng::Color::Hex(0x6C757D));
  StaticBlock("HighBar", {21, 13}, {5, 0.6f}, eng::Color::Hex(0x6C757D));
  CrateStack(19.f, 2, 2, 1.f, false);
  content::objects::BuildBasketballRing({30, 6, 0}, 1.8f);
  AddGoalManager<sh::LevelGoalManager>(12);
}

}  // namespace content::levels
