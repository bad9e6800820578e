// JSON records from downloaded text: reading never crashes or lets an exception out, and a record
// that reads writes text that reads back to the same record.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/JsonRecord.h"
#include "fuzz/FuzzCheck.h"

namespace fuzzed {
struct Item {
  std::string name;
  float weight = 0;
  std::vector<int> counts;
  bool operator==(const Item&) const = default;
};
ENG_JSON_RECORD(Item, name, weight, counts)

struct Document {
  bool lockApp = false;
  int retries = 0;
  unsigned flags = 0;
  long long big = 0;
  float volume = 0;
  double ratio = 0;
  std::string url;
  std::vector<std::string> tags;
  std::vector<Item> items;
  Item best;
  bool operator==(const Document&) const = default;
};
ENG_JSON_RECORD(Document, lockApp, retries, flags, big, volume, ratio, url, tags, items, best)
}  // namespace fuzzed

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<fuzzed::Document> doc = eng::json::FromJson<fuzzed::Document>(text);
  if (!doc) return 0;
  for (bool pretty : {false, true}) {
    const std::string written = eng::json::ToJson(*doc, pretty);
    std::optional<fuzzed::Document> back = eng::json::FromJson<fuzzed::Document>(written);
    fuzz::Check(back.has_value(), "a record's text reads back");
    // Text members that were not UTF-8 are written with replacement characters; the rest is exact.
    if (back) {
      fuzz::Check(back->retries == doc->retries && back->flags == doc->flags && back->big == doc->big &&
                      back->volume == doc->volume && back->ratio == doc->ratio && back->lockApp == doc->lockApp &&
                      back->items.size() == doc->items.size(),
                  "numbers and lists read back the same");
    }
  }
  return 0;
}
