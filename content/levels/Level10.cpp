// Level 10, "Burning rings": rings of fire over a pool; fly through all of them.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {
namespace {
constexpr float kPoolFrom = 14.f, kPoolTo = 54.f, kPoolDepth = 4.f;
}

void BuildLevel10(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.groundEnd = kPoolFrom;
  layout.scenery = styles::Dusk();
  layout.cameraStates = {{{34, 7, 0}, 14}};
  BuildLevelCore(scene, layout);
  BuildGround(kPoolFrom, kPoolTo, layout.scenery, -kPoolDepth);
  BuildGround(kPoolTo, layout.fieldLength + 40, layout.scenery);
  AddGoalManager<sh::LevelGoalManager>(10);
}

}  // namespace content::levels
