#include "app/ReplaySession.h"

#include <algorithm>
#include <random>
#include <set>

#include "content/outfits/OutfitItems.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/GameController.h"
#include "game/SavedKeys.h"

namespace app {
namespace {

namespace keys = sh::keys;
using eng::Preferences::GetFloat;
using eng::Preferences::GetInt;

std::vector<std::string> OutfitUnitNames() {
  std::vector<std::string> names;
  for (const sh::OutfitItemsUnit& unit : sh::content::OutfitUnits()) names.push_back(unit.unitName);
  return names;
}

// The whole-number settings a file may carry (the float ones are camera size only).
bool IsIntSetting(const std::string& key) {
  static const std::set<std::string> plain = {keys::money, keys::use_nitro, keys::blood_enabled};
  if (plain.count(key)) return true;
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
  f.gameVersion = SH_VERSION;
  f.scene = scene;
  f.level = level;
  f.seed = seed;
  f.vehicle = GetInt(keys::composition_id, keys::defaults::composition_id);
  f.ramp = GetFloat(keys::ramp_height, keys::defaults::ramp_height);
  f.settings[keys::camera_size] = GetFloat(keys::camera_size, keys::defaults::camera_size);
  for (const char* key : {keys::money, keys::use_nitro, keys::blood_enabled}) f.settings[key] = GetInt(key, 0);
  f.settings[keys::use_nitro_of(f.vehicle)] = GetInt(keys::use_nitro_of(f.vehicle), 0);
  f.settings[keys::vehicle_nitro_purchased(f.vehicle)] = GetInt(keys::vehicle_nitro_purchased(f.vehicle), 0);
  for (const std::string& unit : OutfitUnitNames()) {
    const int worn = GetInt(keys::equiped(unit), keys::defaults::equiped);
    f.outfit[unit] = worn;
    f.settings[keys::item_state(unit, worn)] = GetInt(keys::item_state(unit, worn), 0);
  }
  return f;
}

std::string UnusableSettings(const sh::replay::ReplayFile& file) {
  const std::vector<std::string> units = OutfitUnitNames();
  for (const auto& [unit, item] : file.outfit)
    if (std::find(units.begin(), units.end(), unit) == units.end()) return "it names an unknown outfit part '" + unit + "'";
  for (const auto& [key, value] : file.settings) {
    if (key == keys::camera_size) continue;
    if (!IsIntSetting(key)) return "it carries an unknown setting '" + key + "'";
    if (value != static_cast<double>(static_cast<int>(value))) return "the setting '" + key + "' is not a whole number";
  }
  return {};
}

void ApplyRunSettings(const sh::replay::ReplayFile& file) {
  eng::Preferences::SetInt(keys::composition_id, file.vehicle);
  eng::Preferences::SetFloat(keys::ramp_height, file.ramp);
  for (const auto& [unit, item] : file.outfit) eng::Preferences::SetInt(keys::equiped(unit), item);
  for (const auto& [key, value] : file.settings) {
    if (key == keys::camera_size)
      eng::Preferences::SetFloat(key, static_cast<float>(value));
    else
      eng::Preferences::SetInt(key, static_cast<int>(value));
  }
}

void ReplayRecording::FrameDone(int64_t frame, double seconds) {
  file_.AddFrame(seconds);
  input_.Capture(frame, file_.inputs);
  lastFrame_ = frame;
  const sh::GameController* game = sh::GameController::instance.get();
  if (!file_.outcome && game && game->finishedRuns() > 0) {
    file_.outcome = sh::replay::CaptureOutcome(frame);
    eng::LogInfo("Replay: the run ended at frame ", frame, "; its outcome is recorded");
  }
}

bool ReplayRecording::Finish(std::string& error) {
  if (lastFrame_ < 0) {
    error = "no frame ran";
    return false;
  }
  if (!file_.outcome) file_.outcome = sh::replay::CaptureOutcome(lastFrame_);
  if (!file_.Save(path_, error)) return false;
  eng::LogInfo("Replay written to ", path_.string(), " (", file_.frameCount(), " frames, ", file_.inputs.size(),
               " input changes)");
  return true;
}

double ReplayPlayback::BeforeFrame(int64_t frame) {
  input_.Apply(frame);
  return file_.FrameSeconds(frame);
}

bool ReplayPlayback::AfterFrame(int64_t frame) {
  if (checked_) return true;
  const bool atOutcome = file_.outcome ? frame == file_.outcome->frame : frame + 1 >= file_.frameCount();
  if (!atOutcome) return false;
  checked_ = true;
  if (!file_.outcome) {
    eng::LogWarning("Replay: the file records no outcome; nothing to compare");
    matched_ = true;
    return true;
  }
  const sh::replay::RunOutcome now = sh::replay::CaptureOutcome(frame);
  const std::vector<std::string> differences = sh::replay::Differences(*file_.outcome, now);
  matched_ = differences.empty();
  if (matched_) {
    eng::LogInfo("Replay matches the recorded run at frame ", frame, " (", now.bodies, " bodies, distance ",
                 now.maxDistance, ", money ", now.totalMoneyEarned, ")");
  } else {
    std::string what;
    for (const std::string& d : differences) what += (what.empty() ? "" : "; ") + d;
    eng::LogError("Replay does not match the recorded run at frame ", frame, ": ", what);
  }
  return true;
}

ScratchFolder::ScratchFolder() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::random_device entropy;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::filesystem::path candidate = base / ("stickman-hurtle-replay-" + std::to_string(entropy()));
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  eng::LogError("Replay: no scratch folder could be made under ", base.string());
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  eng::Preferences::Detach();
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace app
