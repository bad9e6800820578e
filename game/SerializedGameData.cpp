/*
 * Loads two level tables from a JSON resource and looks up single levels in them. The first call
 * of instance() registers a prefab whose builder reads the file, instantiates it and keeps the
 * component for later calls. A file that is missing or cannot be parsed is logged and leaves both
 * tables empty, yet instance() still returns the object.
 */
#include "game/SerializedGameData.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"

namespace sh {

eng::Ref<SerializedGameData> SerializedGameData::_instance;

namespace {

// A missing key, or one that is not an array, gives an empty list rather than an error; elements
// that are not objects are skipped.
std::vector<LevelData> ReadLevels(const nlohmann::json& j, const char* key) {
  std::vector<LevelData> out;
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return out;
  for (const auto& e : *it) {
    if (!e.is_object()) continue;
    LevelData d;
    // An absent member reads as 0, but one of the wrong type, such as a text for a number, throws
    // and fails the whole load.
    d.id = e.value("id", 0);
    d.type = e.value("type", 0);
    d.firstReward = e.value("firstReward", 0);
    d.susequentReward = e.value("susequentReward", 0);
    d.price = e.value("price", 0);
    out.push_back(d);
  }
  return out;
}

}  // namespace

bool SerializedGameData::LoadFromJson(const std::string& text) {
  parkourLevelsData.clear();
  killerLevelsData.clear();
  try {
    nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("not an object");
    parkourLevelsData = ReadLevels(j, "parkourLevelsData");
    killerLevelsData = ReadLevels(j, "killerLevelsData");
    return true;
  } catch (const std::exception& e) {
    // The first list may already be filled when reading the second throws; clearing both keeps a
    // failed load from leaving half the data.
    parkourLevelsData.clear();
    killerLevelsData.clear();
    eng::LogError("Game data ", kResourcePath, " could not be read: ", e.what());
    return false;
  }
}

void SerializedGameData::RegisterDefaultResource() {
  if (eng::Resources::LoadPrefab(kResourcePath)) return;
  eng::Resources::RegisterPrefab(kResourcePath, eng::Prefab{"SerializedGameData", [](eng::GameObject& root) {
    auto& data = root.AddComponent<SerializedGameData>();
    auto file = eng::Resources::FindFile(kResourcePath);
    if (!file) {
      eng::LogError("Game data ", kResourcePath, " is missing");
      return;
    }
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    data.LoadFromJson(text.str());
  }});
}

SerializedGameData* SerializedGameData::instance() {
  if (SerializedGameData* live = _instance.get()) return live;
  RegisterDefaultResource();
  const eng::Prefab* prefab = eng::Resources::LoadPrefab(kResourcePath);
  if (!prefab || !*prefab) return nullptr;
  eng::GameObject& clone = eng::Instantiate(*prefab);
  auto* data = clone.GetComponent<SerializedGameData>();
  if (!data) {
    eng::LogError("Game data ", kResourcePath, " has no SerializedGameData");
    eng::Destroy(&clone);
    return nullptr;
  }
  // Without this the object would go with its scene, and the next call would read the file again.
  eng::DontDestroyOnLoad(clone);
  _instance = data;
  return data;
}

// Returns the first entry with the id, so a later duplicate is not seen; an unknown type or id
// gives a default LevelData.
LevelData SerializedGameData::GetLevelData(int levelType, int levelID) const {
  const std::vector<LevelData>* list = levelType == parkourLevelType  ? &parkourLevelsData
                                       : levelType == killerLevelType ? &killerLevelsData
                                                                      : nullptr;
  if (list)
    for (const LevelData& d : *list)
      if (d.id == levelID) return d;
  return LevelData{};
}

}  // namespace sh
