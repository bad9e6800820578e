// Level 0, "First blood": a long flat field with distance marks; the goal is to fly beyond 100 m.
#include "content/levels/LevelKit.h"
#include "content/levels/Levels.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel0(eng::Scene& scene) {
  LevelLayout layout;
  BuildLevelCore(scene, layout);
  BuildDistanceMarks(10.f, 250.f, 100.f);

  auto& goal = AddGoalManager<sh::Level0GoalManager>(0);
  goal.targetDistance = 100;
}

}  // namespace content::levels
