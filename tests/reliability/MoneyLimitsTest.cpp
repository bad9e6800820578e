// The money account keeps its balance within 0 and the largest int, in memory and on disk.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "camera_fx/CameraFollow.h"
#include "game/Economy.h"
#include "game/SavedKeys.h"
#include "levels/MapEditorManager.h"
#include "levels/Ramp.h"
#include "tests/levels/LevelScene.h"

namespace {

namespace fs = std::filesystem;

// Three engines open the same folder one after another, and the scopes end each before the next
// starts. The first saturates the balance, the second finds it on disk and plants a negative one,
// and the third has to repair that on reading.
TEST(MoneyLimits, PayoutsSaturateAndTheBalanceNeverTurnsNegative) {
  const fs::path dir = leveltest::FreshDir("money-limits");
  eng::EngineConfig config;
  config.dataDir = dir.string();
  {
    eng::Engine engine(config);
    sh::Economy& account = sh::Economy::instance();
    // In 32 bits 2147483600 + 2147483600 would wrap to -96, so the sum has to be limited before it
    // is stored. INT_MIN is the row where negating the amount would overflow.
    const struct {
      int start, add, expected;
    } cases[] = {
        {INT_MAX, 1, INT_MAX},           {INT_MAX - 10, 100, INT_MAX}, {2147483600, 2147483600, INT_MAX},
        {100, -250, 0},                  {0, INT_MIN, 0},              {5, -5, 0},
        {INT_MAX, INT_MIN, 0},           {1000, 500, 1500},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add));
      account.SetMoney(c.start);
      account.AddMoney(c.add);
      EXPECT_EQ(account.money(), c.expected);
      // The default of -1 tells a missing key from a saved 0.
      EXPECT_EQ(eng::Preferences::GetInt("money", -1), c.expected);
    }
    account.SetMoney(INT_MAX);
    account.AddMoney(41);
    eng::LogCapture log;
    account.SetMoney(-7);
    EXPECT_EQ(account.money(), 0);
    EXPECT_TRUE(log.Contains("below 0"));
    account.SetMoney(INT_MAX);
  }
  {
    eng::Engine engine(config);
    EXPECT_EQ(sh::Economy::instance().money(), INT_MAX);
    // Written straight to the preferences, past the account's own limits. INT_MAX + 43 wraps to
    // exactly this number.
    eng::Preferences::SetInt("money", -2147483606);  // as a build that wrapped around saved it
    ASSERT_TRUE(eng::Preferences::Save());
  }
  eng::Engine engine(config);
  // Capturing starts once the engine is up, so the complaint has to come from reaching the account
  // on the next line.
  eng::LogCapture log;
  EXPECT_EQ(sh::Economy::instance().money(), 0);
  EXPECT_TRUE(log.Contains("is outside"));
  fs::remove_all(dir);
}

}  // namespace

namespace {

class SavedLimits : public leveltest::LevelScene {};

TEST_F(SavedLimits, LevelsClampSavedFloatsToWhatTheyCanUse) {
  const struct {
    float cameraSize, rampHeight;
    float expectedCamera, expectedRampPercent;
  } cases[] = {
      {-3.f, -5.f, sh::keys::limits::camera_size_min, 0.f},
      {1e30f, 7.f, sh::keys::limits::camera_size_max, 1.f},
      {12.f, 0.25f, 12.f, 0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cameraSize);
    // Both values must be stored before the level loads, since loading is what reads and clamps
    // them.
    eng::Preferences::SetFloat(sh::keys::camera_size, c.cameraSize);
    eng::Preferences::SetFloat(sh::keys::ramp_height, c.rampHeight);
    eng::LogCapture log;
    LoadLevel0();
    ASSERT_TRUE(sh::CameraFollow::instance);
    EXPECT_FLOAT_EQ(sh::CameraFollow::instance->cameraSize(), c.expectedCamera);
    ASSERT_TRUE(sh::MapEditorManager::instance && sh::MapEditorManager::instance->ramp);
    const sh::Ramp& ramp = *sh::MapEditorManager::instance->ramp;
    EXPECT_FLOAT_EQ(ramp.currentHeight, c.expectedRampPercent);
    // One line is expected for the camera and one for the ramp. The camera alone picks between 0
    // and 2, so a new row needs both values in range or both out of it.
    EXPECT_EQ(log.Count("is outside"), c.cameraSize == c.expectedCamera ? 0 : 2);
  }
}

TEST_F(SavedLimits, ASavedVehiclePastThePresetsStillDrives) {
  // One id above the presets and one below zero, so both ends of the range are tried.
  for (int id : {99, -4}) {
    SCOPED_TRACE(id);
    eng::Preferences::SetInt(sh::keys::composition_id, id);
    eng::LogCapture log;
    LoadLevel0();  // asserts that a vehicle and its rider are there
    EXPECT_TRUE(log.Contains("composition-id"));
  }
}

}  // namespace
