// The ramp's shape for the saved height, the level goals decided at the end of the run, and
// the start distance that changes nothing.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/RaceStats.h"
#include "levels/LevelGoalManager.h"
#include "levels/MapEditorManager.h"
#include "levels/Ramp.h"
#include "tests/levels/LevelScene.h"

namespace {

using sh::GoalProgress;

// Tests sizes on a ramp assembled by hand with slope heights from 1 to 5, so the expected values
// follow from the numbers set in Load; the saved-height test instead loads level 0 and reads that
// level's own ramp.
class RampShape : public leveltest::LevelScene {
 protected:
  // A ramp whose barrier hangs under a node scaled 2 in y, as a scaled level part would.
  sh::Ramp& Load() {
    // The callback must have run before Load returns, because it is what fills ramp_, which is
    // dereferenced below.
    engine_->scenes().LoadSceneNow("Ramp", [this](eng::Scene&) {
      auto& rampObject = eng::CreateObject("Ramp");
      auto& ramp = rampObject.AddComponent<sh::Ramp>();
      ramp.minSlopeHeight = 1;
      ramp.maxSlopeHeight = 5;
      ramp.barrierRelativeHeight = 0.7f;
      auto& slope = eng::CreateObject("RampSlope", &rampObject.transform());
      // The x scale of 3 differs from y so the test can tell that shaping the slope leaves the
      // width alone.
      slope.transform().SetLocalScale({3, 1, 1});
      auto& holder = eng::CreateObject("BarrierHolder", &rampObject.transform());
      holder.transform().SetLocalScale({1, 2, 1});
      auto& barrier = eng::CreateObject("RampBarrier", &holder.transform());
      auto& sprite = barrier.AddComponent<eng::SpriteRenderer>();
      sprite.drawMode = eng::SpriteDrawMode::Tiled;
      sprite.size = {0.6f, 1};
      auto& box = barrier.AddComponent<eng::BoxCollider>();
      box.SetSize({0.6f, 1, 0.8f});
      ramp.rampSlope = &slope;
      ramp.rampBarrier = &barrier;
      ramp.rampBarrierSprite = &sprite;
      ramp.rampBarrierCollider = &box;
      ramp_ = &ramp;
    });
    engine_->Frame();
    return *ramp_;
  }
  // Not owned: it points at the component in the scene Load built last, and is null before the
  // first Load.
  sh::Ramp* ramp_ = nullptr;
};

TEST_F(RampShape, HeightPercentShapesSlopeAndBarrierAndIsClamped) {
  struct Case {
    float percent, slopeHeight;
  };
  // The percent runs linearly from the minimum to the maximum: 0.5 gives 1 + 0.5 * (5 - 1) = 3.
  // Values outside 0 to 1 shape the ramp like the nearest end, yet currentHeight keeps the raw
  // number, so 1.5 is stored while the slope is 5 high.
  const Case cases[] = {{0, 1}, {0.5f, 3}, {1, 5}, {1.5f, 5}, {-0.2f, 1}};
  sh::Ramp& ramp = Load();
  for (const Case& c : cases) {
    ramp.SetHeightPercent(c.percent);
    EXPECT_FLOAT_EQ(ramp.currentHeight, c.percent) << "stored as given";
    const eng::Vec3 scale = ramp.rampSlope->transform().localScale();
    EXPECT_FLOAT_EQ(scale.y, 0.4229065f * c.slopeHeight) << c.percent;
    EXPECT_FLOAT_EQ(scale.x, 3) << "only the height changes";
    // The barrier's world height is 0.7 plus the slope's, and its parent's scale is divided out to
    // get the local size: a slope of 3 gives 3.7 in the world and 1.85 locally.
    const float b = (0.7f + c.slopeHeight) / 2;  // the barrier's world scale y is 2
    EXPECT_FLOAT_EQ(ramp.rampBarrierSprite->size.x, 0.6f);
    EXPECT_FLOAT_EQ(ramp.rampBarrierSprite->size.y, b) << c.percent;
    const eng::Vec3 size = ramp.rampBarrierCollider->size();
    EXPECT_FLOAT_EQ(size.x, 0.6f);
    EXPECT_FLOAT_EQ(size.y, b);
    EXPECT_FLOAT_EQ(size.z, 0.8f);
    const eng::Vec3 centre = ramp.rampBarrierCollider->center();
    // With the centre at half the height, the box's lower edge stays at local y 0 whatever the
    // height; for 1.85 the centre is 0.925.
    EXPECT_FLOAT_EQ(centre.y, b / 2) << "grows upward from its base";
    EXPECT_FLOAT_EQ(centre.x, 0);
  }
}

TEST_F(RampShape, TheLevelAppliesTheSavedHeightOnItsFirstFrame) {
  // Must be saved before LoadLevel0, which also runs the first frame, where the height is applied.
  eng::Preferences::SetFloat("ramp-height", 1.f);
  LoadLevel0();
  sh::Ramp& ramp = *sh::MapEditorManager::instance->ramp;
  EXPECT_FLOAT_EQ(ramp.currentHeight, 1.f);
  EXPECT_FLOAT_EQ(ramp.rampSlope->transform().localScale().y, 0.4229065f * ramp.maxSlopeHeight);
}

class StartDistance : public leveltest::LevelScene {};

TEST_F(StartDistance, TheStartDistanceIsStoredButTheVehicleStartsAtTheSpawnPoint) {
  float startX[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    // The preference is set before the load and the setter is called after it, so both ways of
    // giving the distance are covered in each pass.
    eng::Preferences::SetFloat("distance-percent", i == 0 ? 0.f : 1.f);
    LoadLevel0();
    sh::MapEditorManager::instance->SetVehicleDistancePercent(i == 0 ? 0.f : 1.f);
    engine_->Frame();
    startX[i] = Vehicle().transform().position().x;
    EXPECT_NEAR(startX[i], sh::MapEditorManager::instance->GetVehicleSpawnPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(eng::Preferences::GetFloat("distance-percent"), i == 0 ? 0.f : 1.f);
  }
  // The check above would let the two starts differ by up to 1; this one holds them to a
  // thousandth.
  EXPECT_NEAR(startX[0], startX[1], 1e-3f);
}

class Goals : public leveltest::LevelScene {
 protected:
  // Builds a scene with a single manager of type T and returns it through the shared instance. The
  // static_cast is unchecked, so it relies on that instance being the manager just created, not
  // one from an earlier load.
  template <class T> T& Load(GoalProgress initial) {
    engine_->scenes().LoadSceneNow("Goal", [initial](eng::Scene&) {
      auto& g = eng::CreateObject("Goal").AddComponent<T>();
      g.goal.goalName = "Goal";
      g.goal.goalReward = 250;
      g.goal.progress = initial;
    });
    engine_->Frame();
    return *static_cast<T*>(sh::LevelGoalManager::instance.get());
  }
};

TEST_F(Goals, Level0NeedsMoreThanTheTargetDistance) {
  struct Case {
    float distance;
    GoalProgress result;
  };
  // The comparison is strict: exactly 150 fails and 150.01 completes.
  const Case cases[] = {{150, GoalProgress::failed}, {150.01f, GoalProgress::completed}, {0, GoalProgress::failed},
                        {400, GoalProgress::completed}};
  for (const Case& c : cases) {
    // Loaded anew for each case, since GetGoal writes its verdict into the manager's own goal and
    // the next case should start from none.
    auto& manager = Load<sh::Level0GoalManager>(GoalProgress::none);
    EXPECT_FLOAT_EQ(manager.targetDistance, 150) << "the default";
    sh::RaceStats stats;
    stats.maxDistance = c.distance;
    const sh::LevelGoal goal = manager.GetGoal(stats);
    EXPECT_EQ(goal.progress, c.result) << c.distance;
    EXPECT_EQ(manager.goal.progress, c.result);
    EXPECT_EQ(goal.goalReward, 250);
  }
}

// The base class ignores the run: even 1000 m leaves the progress as it was set.
TEST_F(Goals, TheBaseManagerReportsWhatTheLevelSet) {
  for (GoalProgress initial : {GoalProgress::none, GoalProgress::failed, GoalProgress::completed}) {
    auto& manager = Load<sh::LevelGoalManager>(initial);
    sh::RaceStats farRun;
    farRun.maxDistance = 1000;
    EXPECT_EQ(manager.GetGoal(farRun).progress, initial);
  }
  auto& manager = Load<sh::LevelGoalManager>(GoalProgress::none);
  // Changed after loading, to show GetGoal reads the progress at the time of the call; the default
  // stats have no say in it.
  manager.goal.progress = GoalProgress::completed;  // a target of the level was hit
  EXPECT_EQ(manager.GetGoal(sh::RaceStats{}).progress, GoalProgress::completed);
}

TEST_F(Goals, Level0AsksForAHundredMetresAndPays250) {
  LoadLevel0();
  // The checked cast yields null if the level installs another kind of manager, so the test stops
  // at the assertion.
  auto* manager = dynamic_cast<sh::Level0GoalManager*>(sh::LevelGoalManager::instance.get());
  ASSERT_NE(manager, nullptr);
  // The level sets its own target here, below the class default of 150.
  EXPECT_FLOAT_EQ(manager->targetDistance, 100);
  EXPECT_EQ(manager->goal.goalReward, 250);
  EXPECT_EQ(manager->goal.goalName, "Level0Goal");
}

}  // namespace
