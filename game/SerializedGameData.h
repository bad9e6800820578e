#pragma once
// The read-only level reward table, stored as the game data resource
// "GameData/SerializedGameData" (GameData/SerializedGameData.json in the resource folder).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sh {

struct LevelData {
  int id = 0;
  int type = 0;
  int firstReward = 0;
  int susequentReward = 0;
  int price = 0;  // what the level costs on the level menu
};

class SerializedGameData : public eng::Component {
 public:
  static constexpr const char* kResourcePath = "GameData/SerializedGameData";
  static constexpr int parkourLevelType = 0;
  static constexpr int killerLevelType = 1;
  static constexpr int lockedLevel = 0;
  static constexpr int unlockedLevel = 1;
  static constexpr int completedLevel = 2;

  std::vector<LevelData> parkourLevelsData;
  std::vector<LevelData> killerLevelsData;

  // The loaded table: on first use the resource is cloned and kept across scene loads. Null when
  // the resource does not hold the table.
  static SerializedGameData* instance();

  // The first entry of the type's list with this id; zeros for another type or no match.
  LevelData GetLevelData(int levelType, int levelID) const;

  static std::string GetParkourFormat(int id) { return "parkour_level_" + std::to_string(id); }
  static std::string GetKillerFormat(int id) { return "killer_level_" + std::to_string(id); }

  // Fills the lists from the table's JSON text; false (lists left empty, one log line) when the
  // text cannot be read.
  bool LoadFromJson(const std::string& text);

  // Registers the resource that builds the table from its file, unless the content registered
  // one of its own.
  static void RegisterDefaultResource();

 private:
  static eng::Ref<SerializedGameData> _instance;
};

}  // namespace sh
