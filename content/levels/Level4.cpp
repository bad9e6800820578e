// Level 4, "Stickman wall": a wall of frozen stickmen standing on each other's shoulders.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"

namespace content::levels {

void BuildLevel4(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.cameraStates = {{{28, 6, 0}, 12}};
  BuildLevelCore(scene, layout);
  StaticBlock("WallFooting", {28, 0.2f}, {8, 0.4f}, eng::Color::Hex(0x6C757D));
}

}  // namespace content::levels
