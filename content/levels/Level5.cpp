// Level 5, "Football": a ball on a plinth in front of a goal; score.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel5(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery.groundTop = eng::Color::Hex(0x5FA052);
  layout.cameraStates = {{{30, 5, 0}, 12}};
  BuildLevelCore(scene, layout);
  StaticBlock("Plinth", {18, 1.5f}, {1.6f, 3}, eng::Color::Hex(0xADB5BD));
  AddGoalManager<sh::LevelGoalManager>(5);
}

}  // namespace content::levels
