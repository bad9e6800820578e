// Every vehicle on level 0, thrown twice: with the default throw (the dismount button never
// pressed: 35 % of the arrow's swing) and aimed at 45 degrees. Each throw must carry the stickman
// well past the barrier; the table of distances is printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "content/vehicles/VehiclePrefabs.h"
#include "content/vehicles/VehicleTuning.h"
#include "engine/core/Preferences.h"
#include "game/RaceStatsManager.h"
#include "game/SavedKeys.h"
#include "tests/levels/LevelScene.h"

namespace {

using leveltest::LevelScene;

struct Throw {
  float angle = -1;  // the direction thrown, degrees
  float distance = 0, height = 0, airTime = 0;
  bool ended = false;
};

class EveryVehicleThrow : public LevelScene, public ::testing::WithParamInterface<int> {
 protected:
  // One run on a freshly loaded level 0 with the gas held from the start; `aimAt` 0 or more
  // holds the dismount button from 1 s for as long as the arrow takes to swing to that angle.
  Throw Play(float aimAt) {
    eng::Preferences::SetInt(sh::keys::composition_id, GetParam());
    eng::Preferences::SetFloat(sh::keys::ramp_height, 0.5f);
    Throw t;
    LoadLevel0();
    if (HasFatalFailure()) return t;
    const double start = eng::Time::time();
    // The arrow's progress is (sin(3pi/2 + speed x held) + 1) / 2 of its swing from min to max.
    double holdFor = -1;
    if (aimAt >= 0) {
      const sh::DismountArrow& a = Arrow();
      const float p = (aimAt - a.minAngle) / (a.maxAngle - a.minAngle);
      holdFor = std::acos(1 - 2 * p) / a.progressSpeed;
    }
    eng::Input::ScriptKey(eng::Input::KeyCode::Space, true);
    bool pressed = false, released = false;
    while (eng::Time::time() - start < 60 && Game().finishedRuns() == 0) {
      const double now = eng::Time::time() - start;
      if (holdFor >= 0 && !pressed && now >= 1.0) {
        eng::Input::ScriptKey(eng::Input::KeyCode::Return, true);
        pressed = true;
      }
      if (pressed && !released && now >= 1.0 + holdFor) {
        eng::Input::ScriptKey(eng::Input::KeyCode::Return, false);
        released = true;
      }
      const bool before = Game().gameState() == sh::GameState::gameplay && AnyWheelDetached();
      engine_->Frame();
      if (!before && AnyWheelDetached() && t.angle < 0) t.angle = Arrow().chosenAngle;
    }
    eng::Input::ClearScript();
    const sh::RaceStats& s = sh::RaceStatsManager::instance->currentRaceStats;
    t.ended = Game().finishedRuns() > 0;
    t.distance = s.maxDistance;
    t.height = s.maxHeight;
    t.airTime = s.airTime;
    return t;
  }
};

TEST_P(EveryVehicleThrow, DefaultAndAimedThrowsClearTheBarrier) {
  const char* name = content::vehicles::kVehicleTuning[static_cast<size_t>(GetParam())].displayName;
  const Throw byDefault = Play(-1);
  const Throw aimed = Play(45);
  std::printf("| %-13s | default %5.1f deg: %6.1f m, %4.1f m high, %4.2f s air | aimed %5.1f deg: %6.1f m, %4.1f m high, %4.2f s air |\n",
              name, byDefault.angle, byDefault.distance, byDefault.height, byDefault.airTime, aimed.angle,
              aimed.distance, aimed.height, aimed.airTime);
  for (const Throw* t : {&byDefault, &aimed}) {
    SCOPED_TRACE(t == &byDefault ? "default throw" : "aimed throw");
    EXPECT_TRUE(t->ended) << "the run ends by itself";
    EXPECT_GT(t->distance, 10.f) << "well past the barrier";
    EXPECT_GT(t->airTime, 0.5f);
  }
  EXPECT_NEAR(byDefault.angle, 31.5f, 0.5f) << "35 % of the swing from 0 to 90";
  EXPECT_NEAR(aimed.angle, 45, 3.f);
}

INSTANTIATE_TEST_SUITE_P(Level0, EveryVehicleThrow, ::testing::Range(0, content::vehicles::kVehicleCount),
                         [](const auto& info) { return std::string(content::vehicles::kVehicleTuning[static_cast<size_t>(info.param)].name); });

}  // namespace
