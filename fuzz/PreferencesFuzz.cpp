// The preferences file as it may be found on disk after anything: every entry that reads is
// storable, and what the store writes reads back to the same values without a rejected entry.
#include <cstdint>
#include <string_view>

#include "engine/core/PreferencesFile.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const eng::Preferences::ParsedFile parsed = eng::Preferences::ParseFile(text);
  if (!parsed.ok()) {
    fuzz::Check(parsed.values.empty(), "an unreadable file gives no values");
    return 0;
  }
  for (const auto& [key, value] : parsed.values)
    fuzz::Check(eng::Preferences::Unstorable(key, value).empty(), "every value read can be stored");
  const eng::Preferences::ParsedFile again = eng::Preferences::ParseFile(eng::Preferences::FormatFile(parsed.values));
  fuzz::Check(again.ok() && again.rejected.empty(), "a written file reads without rejects");
  fuzz::Check(again.values == parsed.values, "a written file reads back the same values");
  return 0;
}
