// Level 14, "Yacht": the field ends at the shore; a yacht rides on the sea where bodies float.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"

namespace content::levels {
namespace {
constexpr float kShore = 12.f, kSeaDepth = 8.f;
}

void BuildLevel14(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 200.f;
  layout.groundEnd = kShore;
  layout.scenery = styles::Coast();
  layout.cameraStates = {{{36, 3, 0}, 14}};
  BuildLevelCore(scene, layout);
  BuildGround(kShore, layout.fieldLength + 40, layout.scenery, -kSeaDepth);
}

}  // namespace content::levels
