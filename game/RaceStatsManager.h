#pragma once
// Holds the current run's statistics and turns them into money at the end of the run.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/RaceStats.h"

namespace sh {

class RaceStatsManager : public eng::Component {
 public:
  static eng::Ref<RaceStatsManager> instance;  // empty once the object is gone

  RaceStats currentRaceStats;
  float levelMoneyModifier = 1;
  StatsSumizer defaultStatsSumizer;

  void Awake() override;
  void OnDestroy() override;

  void Initialize() { currentRaceStats = RaceStats{}; }
  // Fills the record from the run's measures (positions are the pelvis' largest x and y),
  // computes the money and asks the level's goal manager for the goal.
  void CalculateStats(float airTime, float maxXPos, float maxYPos, int fracturesCount);

  void SetAirTime(float v) { currentRaceStats.airTime = v; }
  void SetMaxHeight(float v) { currentRaceStats.maxHeight = v; }
  void SetMaxDistance(float v) { currentRaceStats.maxDistance = v; }
  void SetFracturesCount(int v) { currentRaceStats.fracturesCount = v; }
  void SetLevelGoal(bool reached) { currentRaceStats.reachedLevelGoal = reached; }
  void SetAdditionalMoneyCollected(int money) { currentRaceStats.additionalMoneyCollected = money; }
  void EditStats(const std::function<RaceStats(RaceStats)>& func) { currentRaceStats = func(currentRaceStats); }

  // The money formula: air time, fractures, distance and height, raised to 1.3 and scaled.
  static int DefaultMoney(const RaceStats& stats, float levelMoneyModifier);
  // Cuts value toward zero down to a multiple of percistance (47.63, 5 -> 45).
  static int RoundToPercistence(float value, float percistance);
};

}  // namespace sh
