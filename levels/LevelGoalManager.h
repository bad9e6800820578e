#pragma once
// The level's goal: objects of the level complete it, or a derived manager decides at the end
// of the run from the run's statistics.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/RaceStats.h"
#include "levels/LevelGoal.h"

namespace eng {
class GameObject;
}

namespace sh {

class SimpleRing;

class LevelGoalManager : public eng::Component {
 public:
  static eng::Ref<LevelGoalManager> instance;  // empty once the object is gone
  LevelGoal goal;

  void Awake() override { Register(); }
  void OnDestroy() override;
  // The goal with its outcome for this run.
  virtual LevelGoal GetGoal(const RaceStats& raceStats);
  // Level objects mark the level's goal completed through this; false (with a log line naming
  // `who`) in a level without a goal manager.
  static bool CompleteGoal(const char* who);

 protected:
  virtual void Register() { instance = this; }
};

// Level 0: fly farther than targetDistance beyond the barrier.
class Level0GoalManager : public LevelGoalManager {
 public:
  float targetDistance = 150;
  LevelGoal GetGoal(const RaceStats& raceStats) override;
};

// Rings: completed when every ring of the scene (collected on the first frame) is activated.
class Level5GoalManager : public LevelGoalManager {
 public:
  std::vector<eng::Ref<SimpleRing>> rings;
  void Start() override;
  LevelGoal GetGoal(const RaceStats& raceStats) override;
};

// Bowling: completed when every pin has moved at least 0.1 from where it stood on creation.
class Level13GoalManager : public LevelGoalManager {
 public:
  std::vector<eng::Ref<eng::GameObject>> pins;
  std::vector<eng::Vec3> startPositions;
  std::vector<eng::Ref<SimpleRing>> rings;  // collected, not consulted
  void Start() override;
  LevelGoal GetGoal(const RaceStats& raceStats) override;

 protected:
  void Register() override;
};

}  // namespace sh
