#include "levels/LevelGoalManager.h"

namespace sh {

LevelGoalManager* LevelGoalManager::instance = nullptr;

void LevelGoalManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

LevelGoal LevelGoalManager::GetGoal(const RaceStats&) { return goal; }

LevelGoal Level0GoalManager::GetGoal(const RaceStats& raceStats) {
  goal.progress = raceStats.maxDistance > targetDistance ? GoalProgress::completed : GoalProgress::failed;
  return goal;
}

}  // namespace sh
