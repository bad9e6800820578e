// Level 15, "Knockdown": pistons with boxing gloves punch whatever flies past.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"

namespace content::levels {

void BuildLevel15(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery = styles::Dusk();
  layout.cameraStates = {{{30, 7, 0}, 14}};
  BuildLevelCore(scene, layout);
  StaticBlock("PistonTower", {44, 9}, {3, 18}, eng::Color::Hex(0x5C677D));
}

}  // namespace content::levels
