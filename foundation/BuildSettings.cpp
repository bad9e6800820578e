/*
 * Loads the settings on the first Get and keeps them in an engine-local slot, which Override fills
 * directly.
 */
#include "foundation/BuildSettings.h"

#include <optional>

#include "engine/core/EngineLocal.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace sh {
namespace {
// Empty until first use. A failed read fills it too, with defaults, so the warning is not
// repeated.
struct Slot {
  std::optional<BuildSettings> settings;
};

BuildSettings Read() {
  auto file = eng::Resources::FindFile("Config/BuildSettings");
  if (!file) {
    eng::LogWarning("Build settings: no Config/BuildSettings in the resource folder; every address is empty");
    return {};
  }
  if (auto s = eng::json::LoadFile<BuildSettings>(*file)) return *s;
  eng::LogWarning("Build settings: ", file->string(), " is unreadable; every address is empty");
  return {};
}
}  // namespace

const BuildSettings& BuildSettings::Get() {
  Slot& slot = eng::EngineLocal<Slot>();
  if (!slot.settings) slot.settings = Read();
  return *slot.settings;
}

// Assigning to a filled slot changes the object in place, so references from earlier Get calls see
// the new values.
void BuildSettings::Override(const BuildSettings& settings) { eng::EngineLocal<Slot>().settings = settings; }

}  // namespace sh
