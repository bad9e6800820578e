/*
 * Pins down the names and defaults of saved values and the loading of the level reward table. Keys
 * are compared as finished text, and defaults are read through Preferences from an empty data
 * folder. The table tests write a JSON file into a temporary resource folder, then build the
 * Engine on it and let the first instance() call load the file. Lookups that match nothing give a
 * zeroed record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "game/SavedKeys.h"
#include "game/SerializedGameData.h"

using namespace eng;
using sh::LevelData;
using sh::SerializedGameData;

TEST(SavedKeys, ComposedKeysAreJoinedWithoutSeparatorsOrPadding) {
  struct Case {
    std::string key, expected;
  };
  // Values are stored under these exact strings, so a changed spelling or separator would cut
  // players off from what they saved. Some keys do contain underscores, as in "state_Head_12"; 10
  // next to 7 shows that numbers are not padded.
  for (const Case& c : {Case{sh::keys::level_progress(7), "level_progress7"},
                        Case{sh::keys::level_progress(10), "level_progress10"},
                        Case{sh::keys::level_progress(0), "level_progress0"},
                        Case{sh::keys::use_nitro_of(3), "use-nitro3"},
                        Case{sh::keys::vehicle_nitro_purchased(2), "vehicle_nitro_purchased2"},
                        Case{sh::keys::vehicle_purchase("Bicycle"), "vehicle_purchase_Bicycle"},
                        Case{sh::keys::equiped("Head"), "equipedHead"},
                        Case{sh::keys::item_state("Head", 12), "state_Head_12"}}) {
    EXPECT_EQ(c.key, c.expected);
  }
  EXPECT_STREQ(sh::keys::sound_on, "sound-on");
  EXPECT_STREQ(sh::keys::bgm_volume_type, "BGM_VOLUME_TYPE");
}

TEST(SavedKeys, MissingKeysReadAsTheTablesDefaults) {
  // The process id keeps test runs in parallel processes apart.
  auto dir = std::filesystem::temp_directory_path() / ("sh_saved_keys_test-" + std::to_string(::getpid()));
  // Leftovers of an earlier run under the same id would be read in place of the defaults.
  std::filesystem::remove_all(dir);
  EngineConfig config;
  config.dataDir = dir.string();
  Engine engine(config);
  using namespace sh::keys;
  EXPECT_EQ(Preferences::GetInt(money, defaults::money), 0);
  EXPECT_EQ(Preferences::GetInt(sound_on, defaults::sound_on), 1);
  EXPECT_FLOAT_EQ(Preferences::GetFloat(camera_size, defaults::camera_size), 10.f);
  EXPECT_FLOAT_EQ(Preferences::GetFloat(ramp_height, defaults::ramp_height), 0.5f);
  EXPECT_EQ(Preferences::GetInt(bgm_volume_type, defaults::bgm_volume_type), 6);
  // Every level shares one default, whatever its number.
  EXPECT_EQ(Preferences::GetInt(level_progress(4), defaults::level_progress), 0);
  std::filesystem::remove_all(dir);
}

namespace {

// Prepares the folder and the config only. Each test writes its table first and builds the Engine
// itself, since the engine takes the config when it is constructed.
class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("sh_game_data_test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // An output file stream does not create folders, so GameData must exist before Write.
    std::filesystem::create_directories(dir / "GameData");
    config.resourceDir = dir.string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the engine reads it.
  void Write(const std::string& text) { std::ofstream(dir / "GameData" / "SerializedGameData.json") << text; }
  std::filesystem::path dir;
  EngineConfig config;
};

}  // namespace

TEST_F(GameDataTest, TableIsLoadedOnceKeptAcrossScenesAndLookedUpByTypeAndId) {
  // Id 3 appears twice among the parkour levels and once among the killer levels, so a lookup must
  // respect the type and settle on the first match.
  Write(R"({"parkourLevelsData": [{"id": 3, "type": 0, "firstReward": 400, "susequentReward": 100},
                                  {"id": 3, "type": 0, "firstReward": 1, "susequentReward": 1}],
            "killerLevelsData": [{"id": 3, "type": 1, "firstReward": 900, "susequentReward": 50}]})");
  Engine engine(config);
  SerializedGameData* data = SerializedGameData::instance();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(engine.IsPersistent(data->gameObject()));
  EXPECT_EQ(SerializedGameData::instance(), data);

  LevelData parkour = data->GetLevelData(SerializedGameData::parkourLevelType, 3);
  EXPECT_EQ(parkour.firstReward, 400) << "the first match";
  EXPECT_EQ(parkour.susequentReward, 100);
  EXPECT_EQ(data->GetLevelData(SerializedGameData::killerLevelType, 3).firstReward, 900);
  // An unknown id under a known type, then a known id under types above and below the valid ones.
  for (auto [type, id] : {std::pair{0, 4}, std::pair{2, 3}, std::pair{-1, 3}}) {
    LevelData none = data->GetLevelData(type, id);
    EXPECT_EQ(none.id + none.type + none.firstReward + none.susequentReward, 0) << type << " " << id;
  }
  engine.scenes().LoadSceneNow("next", [](Scene&) {});
  EXPECT_EQ(SerializedGameData::instance(), data);
  EXPECT_EQ(SerializedGameData::GetParkourFormat(12), "parkour_level_12");
  EXPECT_EQ(SerializedGameData::GetKillerFormat(0), "killer_level_0");
}

TEST_F(GameDataTest, UnreadableTableGivesEmptyListsAndOneLine) {
  Write("{ not json");
  Engine engine(config);
  // The capture starts after the Engine but before instance(), because the table is read, and the
  // failure logged, in that first call.
  LogCapture log;
  SerializedGameData* data = SerializedGameData::instance();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->parkourLevelsData.empty());
  EXPECT_EQ(log.Count("could not be read"), 1);
  EXPECT_EQ(data->GetLevelData(0, 0).firstReward, 0);
}
