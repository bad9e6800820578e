#pragma once
// One run's results and the money they earn.
#include <functional>
#include <optional>

#include "levels/LevelGoal.h"

namespace sh {

struct RaceStats {
  float airTime = 0;        // seconds off the ground
  float maxHeight = 0;      // highest pelvis point above the ramp barrier, >= 0
  float maxDistance = 0;    // farthest pelvis point beyond the ramp barrier, >= 0
  int fracturesCount = 0;   // heavy impacts counted by the player
  bool reachedLevelGoal = false;
  int additionalMoneyCollected = 0;
  int totalMoneyEarned = 0;
  std::optional<LevelGoal> goal;  // the level's goal with its outcome, if the level has one
};

using StatsSumizer = std::function<int(const RaceStats&)>;

}  // namespace sh
