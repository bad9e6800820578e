// Level 10, "Burning rings": rings of fire over a pool; fly through all of them. The pool puts
// out the flames of whatever falls in.
#include "content/levels/LevelKit.h"
#include "content/objects/ObjectPrefabs.h"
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
  layout.cameraStates = {{{18, 6, 0}, 12}};
  BuildLevelCore(scene, layout);
  BuildGround(kPoolFrom, kPoolTo, layout.scenery, -kPoolDepth);
  BuildGround(kPoolTo, layout.fieldLength + 40, layout.scenery);
  content::objects::WaterOptions pool;
  pool.width = kPoolTo - kPoolFrom;
  pool.depth = kPoolDepth - 0.4f;
  pool.putsOutFlames = true;
  content::objects::BuildWater({kPoolFrom, -0.4f, 0}, pool);
  content::objects::FiredRingOptions ring;
  ring.ring.height = 4.5f;
  content::objects::BuildFiredRing({10, 7.5f, 0}, ring);
  content::objects::BuildFiredRing({20, 8, 0}, ring);
  AddGoalManager<sh::Level5GoalManager>(10);
}

}  // namespace content::levels
