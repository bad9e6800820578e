#pragma once
// The preferences a replay file carries besides vehicle, outfit and ramp: the ones that shape a
// run (nitro, blood, camera size, the balance the shops see, the worn items' states).
#include <cstdint>
#include <string>

#include "replay/ReplayFile.h"

namespace sh::content {

// The run's settings from the preferences, for a run of scene `scene` named `level` from `seed`.
sh::replay::ReplayFile CaptureRunSettings(int scene, const std::string& level, uint64_t seed);
// Why the file's settings cannot be used ("" when they can).
std::string UnusableSettings(const sh::replay::ReplayFile& file);
// Writes the file's settings into the (scratch) preferences.
void ApplyRunSettings(const sh::replay::ReplayFile& file);

}  // namespace sh::content
