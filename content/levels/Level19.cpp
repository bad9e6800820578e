// Level 19, "Head on": a second vehicle drives at the player from the far end of the field.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"

namespace content::levels {

void BuildLevel19(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 200.f;
  layout.scenery = styles::Desert();
  layout.cameraStates = {{{30, 5, 0}, 14}};
  BuildLevelCore(scene, layout);
}

}  // namespace content::levels
