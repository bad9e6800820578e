// Level 3, "Pyramid": a human pyramid of frozen stickmen waits beyond the ramp.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"

namespace content::levels {

void BuildLevel3(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery = styles::Desert();
  layout.cameraStates = {{{30, 6, 0}, 12}};
  BuildLevelCore(scene, layout);
  StaticBlock("Stage", {30, 0.25f}, {14, 0.5f}, eng::Color::Hex(0xA0522D));
}

}  // namespace content::levels
