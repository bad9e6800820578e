// Level 11, "Ignite!": a ring of fire and, behind it, a crowd that catches fire body by body.
#include "content/levels/LevelKit.h"
#include "content/objects/ObjectPrefabs.h"
#include "stickman/StickmanPlayer.h"
#include "stickman/StickmanPyramidUnit.h"

namespace content::levels {

void BuildLevel11(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery = styles::Night();
  layout.cameraStates = {{{22, 6, 0}, 12}};
  BuildLevelCore(scene, layout);
  content::objects::FiredRingOptions ring;
  ring.ring.height = 5.f;
  content::objects::BuildFiredRing({10, 7, 0}, ring);
  // The crowd: two loose rows of frozen stickmen, each able to catch fire from a burning one.
  for (int i = 0; i < 10; ++i) {
    const float x = 20.f + 1.1f * static_cast<float>(i) + (i % 2 ? 0.3f : 0.f);
    sh::StickmanPyramidUnit& unit = content::objects::BuildPyramidStickman({x, 0, 0});
    if (unit.player) content::objects::AddFireSpreading(*unit.player);
  }
}

}  // namespace content::levels
