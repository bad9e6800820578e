// Level 7, "Darts": a bow target on a wall; hit the bullseye.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel7(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 120.f;
  layout.cameraStates = {{{30, 7, 0}, 12}};
  BuildLevelCore(scene, layout);
  StaticBlock("TargetWall", {40, 8}, {1.2f, 16}, eng::Color::Hex(0x9C6644));
  AddGoalManager<sh::LevelGoalManager>(7);
}

}  // namespace content::levels
