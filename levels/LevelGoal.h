#pragma once
// A level's goal and its outcome.
#include <string>

namespace sh {

enum class GoalProgress { failed = 0, none = 1, completed = 2 };

struct LevelGoal {
  std::string goalName;         // localization key, e.g. "Level0Goal"
  int goalReward = 0;           // money added when completed
  std::string goalDisplayName;  // shown when the language has no text for goalName
  GoalProgress progress = GoalProgress::none;
};

}  // namespace sh
