/*
 * Checks the mapping between JSON text and plain structs, and the data folder where such records
 * are kept as files. FromJson and LoadFile give an optional that is empty when the text is
 * malformed or a member can't hold its value; ToJson and SaveFile go the other way. Most cases
 * compare whole records through the defaulted operator==, so a change in a member the case doesn't
 * mention fails as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/data/DataFolder.h"
#include "tests/support/TempDir.h"
#include "engine/data/JsonRecord.h"

namespace startup {

// The defaults other than lockApp are neither zero nor empty, so a default that was kept can be
// told from a member that was cleared.
struct Settings {
  bool lockApp = false;
  std::string faceBookLink = "https://social.example/page";
  std::string lockURL = "https://store.example/dev";
  int retries = 2;
  float volume = 0.5f;
  bool operator==(const Settings&) const = default;
};
ENG_JSON_RECORD(Settings, lockApp, faceBookLink, lockURL, retries, volume)

struct Entry {
  std::string name;
  float value = 0;
  bool operator==(const Entry&) const = default;
};
ENG_JSON_RECORD(Entry, name, value)
struct Table {
  std::string title;
  std::vector<Entry> entries;
  Entry best;
  bool operator==(const Table&) const = default;
};
// Table holds Entry both in a list and as a single member, so both ways of nesting are covered.
ENG_JSON_RECORD(Table, title, entries, best)

}  // namespace startup

using namespace eng;
using startup::Settings;

// Unknown members are skipped and null counts as missing. Types are loose just where the cases
// show it: a string member accepts 42 or true as text, and a float accepts the integer 1.
TEST(JsonRecord, MembersMapByNameAndMissingOnesKeepDefaults) {
  const Settings d;
  const struct {
    const char* text;
    Settings expected;
  } cases[] = {
      {R"({"lockApp": true})", {true, d.faceBookLink, d.lockURL, 2, 0.5f}},
      {R"({"lockApp": false, "faceBookLink": "x"})", {false, "x", d.lockURL, 2, 0.5f}},
      {R"({"faceBookLink": "y", "unknown": {"deep": [1, 2]}, "retries": 5})", {false, "y", d.lockURL, 5, 0.5f}},
      {R"({"lockURL": null, "volume": 1})", {false, d.faceBookLink, d.lockURL, 2, 1.f}},
      {R"({"lockURL": 42, "faceBookLink": true})", {false, "true", "42", 2, 0.5f}},  // strings take their JSON text
      {"{}", d},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<Settings> s = json::FromJson<Settings>(c.text);
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, c.expected);
  }
}

TEST(JsonRecord, MalformedTextMapsToNothingWithALogLine) {
  // Besides broken text, this covers valid JSON that isn't an object and members of the wrong
  // type. One bad member refuses the whole record; it isn't left at its default.
  for (const char* text : {"", "{\"lockApp\": tru", "<html>502</html>", "[true]", "42", "{\"lockApp\": \"yes\"}",
                           "{\"retries\": [1]}"}) {
    SCOPED_TRACE(text);
    LogCapture log;
    // The second argument names the document in the log line: "JSON settings could not be read".
    EXPECT_FALSE(json::FromJson<Settings>(text, "settings"));
    EXPECT_EQ(log.Count("JSON settings could not be read"), 1);
  }
}

TEST(JsonRecord, WritingIsCompactOrIndented) {
  Settings s;
  s.lockApp = true;
  s.volume = 0.1f;
  // Keys come out in alphabetical order, not in order of declaration: faceBookLink precedes
  // lockApp, though the struct declares it second.
  EXPECT_EQ(json::ToJson(s),
            R"({"faceBookLink":"https://social.example/page","lockApp":true,"lockURL":"https://store.example/dev",)"
            R"("retries":2,"volume":0.1})");
  const std::string pretty = json::ToJson(s, true);
  EXPECT_NE(pretty.find("\n    \"lockApp\": true,\n"), std::string::npos) << pretty;
  EXPECT_EQ(json::FromJson<Settings>(pretty), s);

  // Text that is not valid UTF-8 is written with replacement characters, not dropped.
  s.lockURL = "bad \xC3 byte";
  // 0xC3 opens a two-byte sequence, but a space follows it. That one byte becomes U+FFFD, written
  // as EF BF BD, and the text around it stays.
  EXPECT_NE(json::ToJson(s).find("bad \xEF\xBF\xBD byte"), std::string::npos);
}

// A float member is written as its shortest text, read back as the same float.
TEST(JsonRecord, FloatMembersKeepTheirShortestText) {
  using F = std::numeric_limits<float>;
  // The text is the shortest that reads back as the same float, not the number in the source:
  // 123456789 isn't a float, and its nearest neighbour is 123456792. Whole values keep a ".0".
  const std::pair<float, const char*> cases[] = {
      {0.1f, "0.1"},          {-0.f, "-0.0"},          {F::max(), "3.4028235e+38"}, {F::min(), "1.1754944e-38"},
      {F::denorm_min(), "1e-45"}, {1e5f, "100000.0"}, {123456789.f, "123456792.0"}, {1.f / 3, "0.33333334"},
      {2.5e-7f, "2.5e-07"},
  };
  for (auto [value, text] : cases) {
    Settings s;
    s.volume = value;
    const std::string written = json::ToJson(s);
    // volume is the last key, so the closing brace pins the end of the number: 0.10000000149 would
    // not pass for 0.1.
    EXPECT_NE(written.find(std::string("\"volume\":") + text + "}"), std::string::npos) << written;
    std::optional<Settings> back = json::FromJson<Settings>(written);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(back->volume, value) << text;
    // -0.0 equals 0.0 in the comparison above, so the sign needs its own check.
    EXPECT_EQ(std::signbit(back->volume), std::signbit(value)) << text;
  }
  // Past the largest float's rounding range the member cannot hold the number.
  EXPECT_FALSE(json::FromJson<Settings>(R"({"volume": 3.4028236e+38})"));
  // The largest float is about 3.40282347e38, and numbers below about 3.40282357e38 still round to
  // it; 3.4028236e38 lies just beyond.
  EXPECT_FALSE(json::FromJson<Settings>(R"({"volume": -3.4028236e+38})"));
}

TEST(JsonRecord, NestedRecordsAndListsRoundTrip) {
  startup::Table t{"scores", {{"a", 1.5f}, {"b", -2.f}}, {"best", 9.f}};
  const std::string text = json::ToJson(t);
  EXPECT_EQ(json::FromJson<startup::Table>(text), t);
  // Defaults apply at each level: the table lacks title and best, and the entry lacks value.
  std::optional<startup::Table> partial = json::FromJson<startup::Table>(R"({"entries": [{"name": "z"}]})");
  ASSERT_TRUE(partial);
  ASSERT_EQ(partial->entries.size(), 1u);
  EXPECT_EQ(partial->entries[0], (startup::Entry{"z", 0}));
  // An element that isn't an object refuses the whole table, not just that element.
  EXPECT_FALSE(json::FromJson<startup::Table>(R"({"entries": [1, 2]})"));
}

TEST(DataFolder, FilesLiveInTheChosenFolder) {
  // A folder of this process's own: the suite also runs shuffled beside itself.
  const testsupport::TempDir scratch("sh-data-folder-test");
  const std::filesystem::path& dir = scratch.path();
  EngineConfig config;
  config.dataDir = dir.string();
  // The engine takes the folder from its config, so it must exist before the DataFolder calls
  // below. It is declared after scratch and so is destroyed before the folder's owner.
  Engine engine(config);

  EXPECT_EQ(DataFolder::PathWithSlash(), dir.string() + "/");
  const auto file = DataFolder::File("stickman-settings.json");
  EXPECT_EQ(file, dir / "stickman-settings.json");

  LogCapture log;
  EXPECT_FALSE(DataFolder::Exists(file));
  EXPECT_FALSE(json::LoadFile<Settings>(file));  // missing: none, quietly
  EXPECT_TRUE(log.lines().empty());

  Settings s;
  s.retries = 9;
  ASSERT_TRUE(json::SaveFile(file, s, true));
  EXPECT_TRUE(DataFolder::Exists(file));
  EXPECT_EQ(json::LoadFile<Settings>(file), s);

  ASSERT_TRUE(DataFolder::Replace(file, "{\"retries\": 3}"));
  EXPECT_EQ(json::LoadFile<Settings>(file)->retries, 3);
  // No temporary file may stay beside the replaced one.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

  // A file that is there but holds no record maps to nothing, with a log line.
  ASSERT_TRUE(DataFolder::Replace(file, "not json"));
  EXPECT_FALSE(json::LoadFile<Settings>(file));
  EXPECT_TRUE(log.Contains("could not be read"));

  EXPECT_TRUE(DataFolder::Remove(file));
  EXPECT_FALSE(DataFolder::Exists(file));
  EXPECT_TRUE(DataFolder::Remove(file));  // already gone

  // Names from downloaded documents never reach outside the folder.
  EXPECT_EQ(DataFolder::File("icons/a.png"), dir / "icons/a.png");
  // A refused name gives an empty path. "icons/../../x" enters a subfolder first but still climbs
  // one level above the data folder.
  for (const char* outside : {"../x", "/etc/passwd", "icons/../../x", "..", ""}) {
    SCOPED_TRACE(outside);
    EXPECT_TRUE(DataFolder::File(outside).empty());
  }
  // Replace must refuse the empty path that File returned, so a caller that doesn't check it still
  // writes nothing.
  EXPECT_FALSE(DataFolder::Replace(DataFolder::File("../escaped"), "x"));
  EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "escaped"));
  EXPECT_TRUE(log.Contains("must stay inside the data folder"));
}

// Wrapped to 32 bits, 4294967396 would read as 100 and 18446744073709551615 as -1, both plausible
// but wrong. A quoted "3" is refused too: string members take numbers, but not the other way
// round.
TEST(JsonRecord, NumbersItsMembersCannotHoldAreRefused) {
  // Nothing is wrapped, cut or converted out of range: the record maps to nothing.
  for (const char* text : {R"({"retries": 4294967396})", R"({"retries": 1e20})", R"({"retries": 12.9})",
                           R"({"retries": -2147483649})", R"({"retries": 18446744073709551615})",
                           R"({"volume": 1e39})", R"({"volume": -1e300})", R"({"retries": "3"})"}) {
    SCOPED_TRACE(text);
    LogCapture log;
    EXPECT_FALSE(json::FromJson<Settings>(text, "settings"));
    // The log line names the member that could not hold its value.
    EXPECT_TRUE(log.Contains("JSON settings could not be read: retries") || log.Contains("could not be read: volume"));
  }
  // Also inside lists and nested records.
  EXPECT_FALSE(json::FromJson<startup::Table>(R"({"entries": [{"name": "z", "value": 1e39}]})"));
  EXPECT_FALSE(json::FromJson<startup::Table>(R"({"best": {"value": 3e40}})"));
  // The edges of the ranges still read.
  std::optional<Settings> s = json::FromJson<Settings>(R"({"retries": 2147483647, "volume": 3.4e38})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->retries, 2147483647);
  EXPECT_FLOAT_EQ(s->volume, 3.4e38f);
  s = json::FromJson<Settings>(R"({"retries": -2147483648, "volume": 2})");
  ASSERT_TRUE(s);
  // Written as a subtraction because 2147483648 doesn't fit an int, so the literal would have a
  // wider type before the minus applied.
  EXPECT_EQ(s->retries, -2147483647 - 1);
}
