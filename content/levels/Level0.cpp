// Level 0, "First blood": a long flat field with distance marks; the goal is to fly beyond 100 m.
#include "content/levels/LevelKit.h"
#include "content/levels/Levels.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel0(eng::Scene& scene) {
  LevelLayout layout;
  // The bicycle a new player owns must fly the 100 m: a longer run-up than the other levels
  // (130 m, about 47 m/s at the barrier), and a lower barrier, half a metre above the slope.
  // Its top then stays below the rider's feet at the throw, so an aimed throw leaves cleanly:
  // at the usual 0.7 m the feet catch the barrier's back and the legs drag the body down to
  // half its distance. Half a metre still stops every vehicle's wheels.
  layout.spawnX = -130.f;
  layout.barrierRelativeHeight = 0.5f;
  BuildLevelCore(scene, layout);
  BuildDistanceMarks(10.f, 250.f, 100.f);

  auto& goal = AddGoalManager<sh::Level0GoalManager>(0);
  goal.targetDistance = 100;
}

}  // namespace content::levels
