// Run statistics into money: the formula, the rounding, the goal's reward, and the account.
#include <gtest/gtest.h>

#include <vector>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Preferences.h"
#include "game/Economy.h"
#include "game/RaceStatsManager.h"
#include "levels/LevelGoalManager.h"
#include "levels/MapEditorManager.h"
#include "levels/Ramp.h"
#include "tests/levels/LevelScene.h"
#include "tests/gameflow/MoneyCases.h"

namespace {

using sh::GoalProgress;
using sh::RaceStats;
using sh::RaceStatsManager;

TEST(MoneyFormula, TurnsTheRunIntoMoneyInStepsOfFive) {
  for (const auto& c : moneytest::kMoneyCases) {
    RaceStats s;
    s.airTime = c.airTime;
    s.fracturesCount = c.fractures;
    s.maxDistance = c.distance;
    s.maxHeight = c.height;
    // The modifier of 1 leaves the formula unscaled, and no goal takes part, so the table's money
    // is compared before any reward.
    EXPECT_EQ(RaceStatsManager::DefaultMoney(s, 1.f), c.money) << c.note;
  }
}

TEST(MoneyFormula, RoundToPercistenceCutsTowardZero) {
  struct Case {
    float value, step;
    int result;
  };
  // The value is divided by the step, cut to a whole number and multiplied back: 47.63 / 5 = 9.5
  // becomes 9 and gives 45. The case of -7.5 tells cutting from flooring: -1.5 becomes -1 and
  // gives -5, where a floor would give -10.
  const Case cases[] = {{47.63f, 5, 45}, {140.99f, 5, 140}, {4.99f, 5, 0}, {45.f, 5, 45}, {-7.5f, 5, -5}, {0.f, 5, 0}};
  for (const Case& c : cases) EXPECT_EQ(RaceStatsManager::RoundToPercistence(c.value, c.step), c.result) << c.value;
}

// A level's measuring parts: the ramp barrier away from the origin, the statistics manager and
// optionally a goal manager. Each call loads a fresh scene.
class RunStats : public leveltest::LevelScene {
 protected:
  // Off the origin on both axes, so a distance or height measured from the world's zero would
  // fail: a run of 50 m ends at x = 80, and a height of 10 m at y = 12.
  static constexpr eng::Vec3 kBarrier{30, 2, 0};
  using AddGoal = std::function<void(eng::GameObject&)>;

  RaceStatsManager& Load(AddGoal addGoal, float modifier = 1) {
    engine_->scenes().LoadSceneNow("Stats", [addGoal, modifier](eng::Scene&) {
      auto& rampObject = eng::CreateObject("Ramp");
      auto& ramp = rampObject.AddComponent<sh::Ramp>();
      auto& barrier = eng::CreateObject("RampBarrier", &rampObject.transform());
      barrier.transform().SetPosition(kBarrier);
      ramp.rampBarrier = &barrier;
      auto& editor = eng::CreateObject("MapEditorManager").AddComponent<sh::MapEditorManager>();
      editor.ramp = &ramp;
      auto& managers = eng::CreateObject("Managers");
      managers.AddComponent<RaceStatsManager>().levelMoneyModifier = modifier;
      // An empty addGoal gives a level without a goal manager.
      if (addGoal) addGoal(managers);
    });
    engine_->Frame();
    // EXPECT and not ASSERT, because gtest's fatal assertions cannot be used in a function that
    // returns a value.
    EXPECT_NE(RaceStatsManager::instance, nullptr);
    // This comes after the frame, with the scene's parts in place, and before a test writes its
    // fracture count into currentRaceStats.
    RaceStatsManager::instance->Initialize();
    return *RaceStatsManager::instance;
  }
  // The target of 100 must agree with the limit in CompletesLevel0Goal, which decides the expected
  // outcome of the shared runs.
  static void Level0Goal(eng::GameObject& o) {
    auto& g = o.AddComponent<sh::Level0GoalManager>();
    g.targetDistance = 100;
    g.goal.goalName = "Level0Goal";
    g.goal.goalReward = 300;
  }
};

TEST_F(RunStats, MeasuresFromTheBarrierAndAddsTheRewardOnlyWhenCompleted) {
  struct Case {
    float airTime, beyond, above;
    int fractures;
    GoalProgress goal;
    int money;
  };
  // The shared runs (a failed goal is shown and adds nothing; a completed one adds its 300) and
  // a run that ended behind and below the barrier.
  std::vector<Case> cases;
  for (const auto& m : moneytest::kMoneyCases) {
    const bool done = moneytest::CompletesLevel0Goal(m);
    cases.push_back({m.airTime, m.distance, m.height, m.fractures, done ? GoalProgress::completed : GoalProgress::failed,
                     m.money + (done ? 300 : 0)});
  }
  // This run ends at x = 18 and y = 0.5. Both differences from the barrier are negative and must
  // count as 0, not lower the money.
  cases.push_back({0, -12, -1.5f, 0, GoalProgress::failed, 0});
  for (const Case& c : cases) {
    RaceStatsManager& stats = Load(Level0Goal);
    stats.currentRaceStats.fracturesCount = c.fractures;  // as the player counts them
    // The positions are absolute, so the barrier's are added back. The 999 is a decoy: the money
    // and the count checked below must come from the fractures stored in the line above.
    stats.CalculateStats(c.airTime, kBarrier.x + c.beyond, kBarrier.y + c.above, 999);
    const RaceStats& r = stats.currentRaceStats;
    EXPECT_FLOAT_EQ(r.airTime, c.airTime);
    EXPECT_NEAR(r.maxDistance, std::max(c.beyond, 0.f), 1e-4f);
    EXPECT_NEAR(r.maxHeight, std::max(c.above, 0.f), 1e-4f);
    EXPECT_EQ(r.fracturesCount, c.fractures) << "the count argument is not stored";
    // Fatal, since the next lines read through the optional.
    ASSERT_TRUE(r.goal.has_value());
    EXPECT_EQ(r.goal->progress, c.goal);
    EXPECT_EQ(r.goal->goalName, "Level0Goal");
    EXPECT_EQ(r.totalMoneyEarned, c.money) << c.beyond << " m";
  }
}

TEST_F(RunStats, AGoalCompletedByALevelObjectAddsItsRewardAndNoManagerMeansNoGoal) {
  RaceStatsManager& stats = Load([](eng::GameObject& o) { o.AddComponent<sh::LevelGoalManager>().goal.goalReward = 300; });
  // This goal manager is the plain base type, so the test marks the goal completed itself, before
  // the statistics are calculated: 45 + 300 = 345.
  sh::LevelGoalManager::instance->goal.progress = GoalProgress::completed;  // a target was hit
  stats.currentRaceStats.fracturesCount = 2;
  stats.CalculateStats(3, kBarrier.x + 50, kBarrier.y + 10, 2);
  EXPECT_EQ(stats.currentRaceStats.totalMoneyEarned, 345);

  RaceStatsManager& plain = Load(nullptr);
  // The instance of the scene before must not linger, or this level would be paid for a goal it
  // does not have.
  EXPECT_EQ(sh::LevelGoalManager::instance, nullptr);
  plain.currentRaceStats.fracturesCount = 2;
  plain.CalculateStats(3, kBarrier.x + 50, kBarrier.y + 10, 2);
  EXPECT_FALSE(plain.currentRaceStats.goal.has_value());
  EXPECT_EQ(plain.currentRaceStats.totalMoneyEarned, 45);
}

TEST_F(RunStats, TheLevelsModifierScalesTheFormula) {
  RaceStatsManager& stats = Load(nullptr, 2);
  stats.currentRaceStats.fracturesCount = 2;
  stats.CalculateStats(3, kBarrier.x + 50, kBarrier.y + 10, 2);
  // The modifier applies before the rounding: rounding first would give 2 x 45 = 90.
  EXPECT_EQ(stats.currentRaceStats.totalMoneyEarned, 95);  // 2 x 47.63 = 95.26
}

// Adds nothing to LevelScene, whose engine and data directory the tests use; it only gives the
// account tests their own suite name.
class Account : public leveltest::LevelScene {};

TEST_F(Account, EconomyShowsAndSavesTheBalanceAtOnce) {
  sh::Economy& account = sh::Economy::instance();
  EXPECT_EQ(account.GetMoneyFormated(), "0 $");
  account.SetMoney(1250);
  EXPECT_EQ(account.GetMoneyFormated(), "1250 $");
  account.AddMoney(45);

  // On disk without any further save: a crash right after the payout keeps the money.
  std::ifstream in(dataDir_ / "preferences.json");
  // Fatal, because parsing a file that did not open would throw and hide the cause.
  ASSERT_TRUE(in.good());
  const auto saved = nlohmann::json::parse(in);
  // 1250 + 45. Each preference is stored as an object holding its value and its type.
  EXPECT_EQ(saved.at("money").at("value").get<int>(), 1295);
  EXPECT_EQ(saved.at("money").at("type").get<std::string>(), "int");
  EXPECT_EQ(&sh::Economy::instance(), &account);
  EXPECT_TRUE(engine_->IsPersistent(account.gameObject()));
  EXPECT_EQ(account.gameObject().name(), "Economy");
}

TEST_F(Account, EconomyReadsTheSavedBalanceOnFirstUse) {
  // This must be written before the first call of Economy::instance() in the test, because the
  // balance is read once and then kept in memory.
  eng::Preferences::SetInt("money", 700);
  EXPECT_EQ(sh::Economy::instance().money(), 700);
  eng::Preferences::SetInt("money", 5);  // written behind the account's back: the cache wins
  EXPECT_EQ(sh::Economy::instance().GetMoneyFormated(), "700 $");
}

}  // namespace
