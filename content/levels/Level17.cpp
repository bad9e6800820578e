// Level 17, "Devil's face": a huge face of hazards and boosters.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"

namespace content::levels {

void BuildLevel17(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery = styles::Hell();
  layout.cameraStates = {{{36, 10, 0}, 18}};
  BuildLevelCore(scene, layout);
  StaticBlock("Chin", {40, 1.5f}, {16, 3}, eng::Color::Hex(0x8E2C2C));
}

}  // namespace content::levels
