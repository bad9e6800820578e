// Level 0, "First blood": a long flat field with distance marks; the goal is to fly beyond 100 m.
#include "content/levels/LevelKit.h"
#include "content/levels/Levels.h"
#include "engine/core/Engine.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel0(eng::Scene& scene) {
  LevelLayout layout;
  BuildLevelCore(scene, layout);
  BuildDistanceMarks(10.f, 250.f, 100.f);

  auto& goalObject = eng::CreateObject("Level0GoalManager");
  auto& goal = goalObject.AddComponent<sh::Level0GoalManager>();
  goal.targetDistance = 100;
  goal.goal.goalName = "Level0Goal";
  goal.goal.goalDisplayName = "Fly beyond 100 m";
  goal.goal.goalReward = 250;
  goal.goal.progress = sh::GoalProgress::none;
}

}  // namespace content::levels
