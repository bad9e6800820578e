// Level 9, "Puppets": stickmen hanging on strings from a long gallows arm beyond the ramp.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"

namespace content::levels {
namespace {
const eng::Color kTimber = eng::Color::Hex(0x6D4C41);
}

void BuildLevel9(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 200.f;
  layout.scenery = styles::Dusk();
  layout.cameraStates = {{{32, 7, 0}, 14}};
  BuildLevelCore(scene, layout);
  constexpr float beamY = 11.f, from = 16.f, to = 50.f;
  Gantry("Gallows", from, to, beamY, kTimber);
  const float drops[] = {4.2f, 5.5f, 3.6f, 5.0f, 4.4f};
  for (int i = 0; i < 5; ++i) Puppet(from + 4.f + 6.5f * static_cast<float>(i), beamY, drops[i]);
}

}  // namespace content::levels
