// Level 3, "Pyramid": a human pyramid of frozen stickmen on a stage beyond the ramp; each one
// falls as a ragdoll once something hits it.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "content/objects/ObjectPrefabs.h"

namespace content::levels {

void BuildLevel3(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery = styles::Desert();
  layout.cameraStates = {{{20, 6, 0}, 12}};
  BuildLevelCore(scene, layout);
  StaticBlock("Stage", {20, 0.25f}, {9, 0.5f}, eng::Color::Hex(0xA0522D));
  content::objects::PyramidOptions pyramid;
  pyramid.baseCount = 5;
  content::objects::BuildStickmanPyramid({20, 0.5f, 0}, pyramid);
}

}  // namespace content::levels
