// Level 11, "Ignite!": a ring of fire and a crowd behind it that catches fire.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"

namespace content::levels {

void BuildLevel11(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery = styles::Night();
  layout.cameraStates = {{{32, 6, 0}, 14}};
  BuildLevelCore(scene, layout);
  for (int i = 0; i < 6; ++i) Ragdoll({28.f + 2.2f * static_cast<float>(i), 0.05f, 0});
}

}  // namespace content::levels
