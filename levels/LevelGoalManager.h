#pragma once
// The level's goal: objects of the level complete it, or a derived manager decides at the end
// of the run from the run's statistics.
#include "engine/core/Component.h"
#include "game/RaceStats.h"
#include "levels/LevelGoal.h"

namespace sh {

class LevelGoalManager : public eng::Component {
 public:
  static LevelGoalManager* instance;
  LevelGoal goal;

  void Awake() override { Register(); }
  void OnDestroy() override;
  // The goal with its outcome for this run.
  virtual LevelGoal GetGoal(const RaceStats& raceStats);

 protected:
  virtual void Register() { instance = this; }
};

// Level 0: fly farther than targetDistance beyond the barrier.
class Level0GoalManager : public LevelGoalManager {
 public:
  float targetDistance = 150;
  LevelGoal GetGoal(const RaceStats& raceStats) override;
};

}  // namespace sh
