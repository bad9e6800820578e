// XML records and downloaded documents: reading and re-indenting never crash, never let an
// exception out and stay within their size bounds; a record that reads writes a document that
// reads again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/XmlRecord.h"
#include "fuzz/FuzzCheck.h"

namespace fuzzed {
// An enum member takes the reader through names as well as numbers and text.
enum class Kind { interstitial = 0, video = 1 };
ENG_XML_ENUM(Kind, interstitial, video)

struct Attribute {
  std::string name;
  std::string value;
};
ENG_XML_RECORD(Attribute, name, value)

struct App {
  std::string bundleID;
  // The members from here on differ in type on purpose of coverage: signed, unsigned, wide,
  // floating, boolean, enum, then lists of records, of text and of numbers.
  int showRate = 0;
  unsigned views = 0;
  long long big = 0;
  float closeDelay = 0;
  double ratio = 0;
  bool enabled = false;
  Kind kind = Kind::interstitial;
  std::vector<Attribute> attributes;
  std::vector<std::string> tags;
  std::vector<int> counts;
};
ENG_XML_RECORD(App, bundleID, showRate, views, big, closeDelay, ratio, enabled, kind, attributes, tags, counts)

struct Package {
  std::vector<App> apps;
  // The same record as a single member, beside the list of them above.
  App featured;
};
ENG_XML_RECORD(Package, apps, featured)
}  // namespace fuzzed

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  // A view of the fuzzer's buffer without a terminating zero, so readers must go by its length.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (std::optional<fuzzed::Package> p = eng::xml::FromXml<fuzzed::Package>(text)) {
    const std::string written = eng::xml::ToXml(*p);
    std::optional<fuzzed::Package> back = eng::xml::FromXml<fuzzed::Package>(written);
    fuzz::Check(back.has_value(), "a record's document reads back");
    // Compares only the number of apps, not what each one holds.
    if (back) fuzz::Check(back->apps.size() == p->apps.size(), "lists read back whole");
  }
  // Runs on the raw input whether or not it read as a Package above.
  if (std::optional<std::string> formatted = eng::xml::Reformat(text)) {
    fuzz::Check(formatted->size() <= eng::xml::kMaxFormattedBytes + 64, "re-indenting stays within its bound");
    fuzz::Check(eng::xml::Reformat(*formatted).has_value(), "a re-indented document is a document");
  }
  return 0;
}
