// Level 15, "Knockdown": a tower of pistons with boxing gloves that punch back at whatever
// hits them, and two more on the ground.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "content/objects/ObjectPrefabs.h"

namespace content::levels {

void BuildLevel15(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery = styles::Dusk();
  layout.cameraStates = {{{24, 7, 0}, 14}};
  BuildLevelCore(scene, layout);
  StaticBlock("PistonTower", {32, 9}, {2, 18}, eng::Color::Hex(0x5C677D));
  // Gloves facing the run-up up the tower's side, one every 3 m.
  for (int i = 0; i < 5; ++i) content::objects::BuildPiston({31, 2.f + 3.f * static_cast<float>(i), 0}, 180);
  // Two on the ground, punching upward.
  content::objects::BuildPiston({16, 0, 0}, 90);
  content::objects::BuildPiston({23, 0, 0}, 90);
}

}  // namespace content::levels
