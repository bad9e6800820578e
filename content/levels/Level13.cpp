// Level 13, "Bowling": a lane of pins; knock every one of them over.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel13(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.cameraStates = {{{32, 4, 0}, 10}};
  BuildLevelCore(scene, layout);
  StaticBlock("Lane", {32, 0.15f}, {30, 0.3f}, eng::Color::Hex(0xE9C46A));
  AddGoalManager<sh::LevelGoalManager>(13);
}

}  // namespace content::levels
