/*
 * Turns the measures of a run into a record and a sum of money. CalculateStats measures from the
 * ramp barrier, runs the money formula over the record and then adds the reward of a completed
 * goal. Fractures, collected money and the goal flag must already be in the record, since the
 * formula reads them from there.
 */
#include "game/RaceStatsManager.h"

#include <cfloat>
#include <cmath>

#include "levels/LevelGoalManager.h"
#include "levels/MapEditorManager.h"

namespace sh {

eng::Ref<RaceStatsManager> RaceStatsManager::instance;

void RaceStatsManager::Awake() {
  instance = this;
  defaultStatsSumizer = [this](const RaceStats& s) { return DefaultMoney(s, levelMoneyModifier); };
}

void RaceStatsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

int RaceStatsManager::RoundToPercistence(float value, float percistance) {
  float r = std::fmod(value, percistance);
  return static_cast<int>(std::nearbyint(value - r));  // default rounding: halves to even
}

int RaceStatsManager::DefaultMoney(const RaceStats& s, float modifier) {
  float sum = 50.f * s.airTime + 0.f;
  sum += static_cast<float>(150 * s.fracturesCount);
  sum = 10.f * s.maxDistance + sum;
  sum = 20.f * s.maxHeight + sum;
  sum += s.reachedLevelGoal ? 1500.f : 0.f;
  sum += static_cast<float>(s.additionalMoneyCollected);
  // The exponent makes large sums pay more than in proportion. Air time 2, 2 fractures, distance
  // 50 and height 5 sum to 1000, which gives about 39.7 at modifier 1 and pays 35.
  float v = modifier * (std::pow(sum, 1.3f) / 200.f);
  return RoundToPercistence(v, 5.f);
}

void RaceStatsManager::CalculateStats(float airTime, float maxXPos, float maxYPos, int /*fracturesCount*/) {
  eng::Vec3 p;
  if (MapEditorManager::instance && MapEditorManager::instance->ramp && MapEditorManager::instance->ramp->rampBarrier)
    p = MapEditorManager::instance->ramp->rampBarrier->transform().position();
  currentRaceStats.airTime = airTime;
  // A highest point below the barrier counts as 0: with the barrier at 3, a height of 8 gives 5
  // and 2 gives 0.
  currentRaceStats.maxHeight = std::clamp(maxYPos - p.y, 0.f, FLT_MAX);
  currentRaceStats.maxDistance = std::clamp(maxXPos - p.x, 0.f, FLT_MAX);
  // The fracture count passed in is the one already accumulated in the record.
  currentRaceStats.totalMoneyEarned = defaultStatsSumizer ? defaultStatsSumizer(currentRaceStats)
                                                          : DefaultMoney(currentRaceStats, levelMoneyModifier);
  if (LevelGoalManager::instance) {
    // The goal is judged on a record that already holds the money; its reward is then added
    // without the modifier.
    currentRaceStats.goal = LevelGoalManager::instance->GetGoal(currentRaceStats);
    if (currentRaceStats.goal->progress == GoalProgress::completed)
      currentRaceStats.totalMoneyEarned += currentRaceStats.goal->goalReward;
  } else {
    currentRaceStats.goal.reset();
  }
}

}  // namespace sh
