/*
 * Moves the settings that shape a run between the preferences and a replay file.
 * CaptureRunSettings reads them into a new file; for playback, UnusableSettings checks a file's
 * names and values, and ApplyRunSettings writes them back. The two key tests decide which settings
 * are known and whether each is stored as a float or an int. The outfit catalogue supplies the
 * slot names, so the accepted keys follow it.
 */
#include "content/replay/RunSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "content/outfits/OutfitItems.h"
#include "engine/core/Preferences.h"
#include "game/SavedKeys.h"

namespace sh::content {
namespace {

namespace keys = sh::keys;
using eng::Preferences::GetFloat;
using eng::Preferences::GetInt;

std::vector<std::string> OutfitUnitNames() {
  std::vector<std::string> names;
  for (const sh::OutfitItemsUnit& unit : OutfitUnits()) names.push_back(unit.unitName);
  return names;
}

// The settings a file may carry as fractional numbers; every other one is a whole number.
bool IsFloatSetting(const std::string& key) { return key == keys::camera_size || key == keys::distance_percent; }

// The whole-number settings a file may carry.
bool IsIntSetting(const std::string& key) {
  static const std::set<std::string> plain = {keys::money, keys::use_nitro, keys::blood_enabled};
  if (plain.count(key)) return true;
  // Accepts the prefix followed by one or more digits and nothing else: prefix + "12" passes,
  // while the bare prefix, prefix + "1a" and prefix + "-1" do not.
  auto numbered = [&](const std::string& prefix) {
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return false;
    return key.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
  };
  if (numbered(keys::use_nitro) || numbered(keys::vehicle_nitro_purchased_prefix)) return true;
  for (const std::string& unit : OutfitUnitNames())
    if (numbered(std::string(keys::state_prefix) + unit + "_")) return true;
  return false;
}

}  // namespace

sh::replay::ReplayFile CaptureRunSettings(int scene, const std::string& level, uint64_t seed) {
  sh::replay::ReplayFile f;
  f.gameVersion = sh::replay::ReplayFile::thisGameVersion;
  f.scene = scene;
  f.level = level;
  f.seed = seed;
  f.vehicle = GetInt(keys::composition_id, keys::defaults::composition_id);
  f.ramp = GetFloat(keys::ramp_height, keys::defaults::ramp_height);
  f.settings[keys::camera_size] = GetFloat(keys::camera_size, keys::defaults::camera_size);
  f.settings[keys::distance_percent] = GetFloat(keys::distance_percent, keys::defaults::distance_percent);
  for (const char* key : {keys::money, keys::use_nitro, keys::blood_enabled}) f.settings[key] = GetInt(key, 0);
  // Nitro is kept per vehicle, and only the chosen vehicle's two entries are recorded.
  f.settings[keys::use_nitro_of(f.vehicle)] = GetInt(keys::use_nitro_of(f.vehicle), 0);
  f.settings[keys::vehicle_nitro_purchased(f.vehicle)] = GetInt(keys::vehicle_nitro_purchased(f.vehicle), 0);
  for (const std::string& unit : OutfitUnitNames()) {
    const int worn = GetInt(keys::equiped(unit), keys::defaults::equiped);
    f.outfit[unit] = worn;
    f.settings[keys::item_state(unit, worn)] = GetInt(keys::item_state(unit, worn), 0);
  }
  return f;
}

// Returns the first problem found, outfit parts before settings.
std::string UnusableSettings(const sh::replay::ReplayFile& file) {
  const std::vector<std::string> units = OutfitUnitNames();
  for (const auto& [unit, item] : file.outfit)
    if (std::find(units.begin(), units.end(), unit) == units.end()) return "it names an unknown outfit part '" + unit + "'";
  for (const auto& [key, value] : file.settings) {
    if (IsFloatSetting(key)) continue;
    if (!IsIntSetting(key)) return "it carries an unknown setting '" + key + "'";
    // The range test is negated so that a NaN, which fails every comparison, is refused as well.
    // 2.5 fails the floor test and 3000000000 the range test.
    if (!(value >= INT_MIN && value <= INT_MAX) || value != std::floor(value)) return "the setting '" + key + "' is not a whole number";
  }
  return {};
}

// Expects a file for which UnusableSettings returned an empty string: a key that is not a float
// setting is cast to int, and that cast is undefined for values outside int's range.
void ApplyRunSettings(const sh::replay::ReplayFile& file) {
  eng::Preferences::SetInt(keys::composition_id, file.vehicle);
  eng::Preferences::SetFloat(keys::ramp_height, file.ramp);
  for (const auto& [unit, item] : file.outfit) eng::Preferences::SetInt(keys::equiped(unit), item);
  for (const auto& [key, value] : file.settings) {
    if (IsFloatSetting(key))
      eng::Preferences::SetFloat(key, static_cast<float>(value));
    else
      eng::Preferences::SetInt(key, static_cast<int>(value));
  }
}

}  // namespace sh::content
