/*
 * Checks the command-line parser as a pure step from a list of strings to a result, with no game
 * started. Each call gets its arguments without a program name and returns a result whose ok()
 * says whether the options are to be read, while error holds the reason for a refusal. The tests
 * go from a full line of valid options to single bad values, then to the help and version texts,
 * and last to the spelling of numbers. They share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using app::ParseCommandLine;

TEST(CommandLine, ParsesEveryOption) {
  auto r = ParseCommandLine({"--headless", "--scene", "1", "--data-dir", "/tmp/x", "--lang", "ru", "--seed", "42",
                             "--frames", "600", "--max-seconds", "60", "--autoplay", "ramp=0.5,press=1.5,release=1.8",
                             "--screenshot", "a.png@2.5", "--screenshot", "b.png", "--stats-json", "out.json",
                             "--settings-url", "http://127.0.0.1:8080", "--host", "none"});
  ASSERT_TRUE(r.ok()) << r.error;
  const auto& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scene, 1);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.lang, "ru");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.frames, 600);
  EXPECT_DOUBLE_EQ(o.maxSeconds, 60);
  // Autoplay is optional in the options, so its presence is asserted before the fields are read
  // through it.
  ASSERT_TRUE(o.autoplay);
  EXPECT_FLOAT_EQ(o.autoplay->ramp, 0.5f);
  EXPECT_FLOAT_EQ(o.autoplay->press, 1.5f);
  EXPECT_FLOAT_EQ(o.autoplay->release, 1.8f);
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[0].file, "a.png");
  EXPECT_DOUBLE_EQ(o.screenshots[0].atSeconds, 2.5);
  // A screenshot given without "@seconds" carries a negative time, which keeps it apart from a
  // real request at second 0.
  EXPECT_LT(o.screenshots[1].atSeconds, 0);
  EXPECT_EQ(o.statsJson, "out.json");
  EXPECT_EQ(o.settingsUrl, "http://127.0.0.1:8080");
  EXPECT_EQ(o.host, "none");
}

TEST(CommandLine, AutoplayWithoutPressNeverPresses) {
  auto r = ParseCommandLine({"--autoplay", "ramp=0.3"});
  ASSERT_TRUE(r.ok());
  EXPECT_LT(r.options.autoplay->press, 0);
}

TEST(CommandLine, RefusesUnknownOptionsAndBadValues) {
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},          {"--scene"},           {"--scene", "x"},          {"--scene", "-1"},
      {"--seed", "-3"},     {"--frames", "1.5"},   {"--max-seconds", "nan"},  {"--host", "android"},
      {"--autoplay", "ramp=2"}, {"--autoplay", "press=2,release=1"}, {"--autoplay", "speed=1"},
      {"--screenshot", "a.png@x"}, {"--lang", "en;rm -rf"}, {"--data-dir", ""},
      {"--settings-url"}, {"--settings-url", "ftp://host"}, {"--settings-url", "file:///etc"}, {"--settings-url", "http://"},
  };
  // Each entry is parsed alone, so one refusal cannot hide another. The error text must be filled
  // as well, since it is what tells the user the reason.
  for (const auto& args : bad) {
    auto r = ParseCommandLine(args);
    EXPECT_FALSE(r.ok()) << args[0];
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(CommandLine, HelpSaysWhatEachOptionDoesAndVersionIsKnown) {
  auto help = ParseCommandLine({"--help"});
  ASSERT_TRUE(help.ok());
  EXPECT_TRUE(help.options.help);
  auto version = ParseCommandLine({"--version"});
  ASSERT_TRUE(version.ok()) << version.error;
  EXPECT_TRUE(version.options.version);

  const std::string text = app::HelpText();
  EXPECT_EQ(text.rfind(app::UsageLine(), 0), 0u) << "the help starts with the usage line";
  // Every option of the usage line has a line of its own that says something about it.
  for (const char* option : {"--headless", "--scene", "--data-dir", "--lang", "--seed", "--frames", "--max-seconds",
                             "--autoplay", "--screenshot", "--stats-json", "--settings-url", "--host", "--help", "--version"}) {
    // The newline and two spaces tie the match to the start of an option's own line, so the same
    // option named inside the usage line does not count.
    const std::string start = std::string("\n  ") + option;
    const size_t at = text.find(start);
    ASSERT_NE(at, std::string::npos) << option;
    const size_t end = text.find('\n', at + 1);
    const std::string line = text.substr(at + 1, end - at - 1);
    // The line must outgrow the searched prefix by more than 20 characters: for "--seed" the
    // prefix has 9, so the line needs at least 30.
    EXPECT_GT(line.size(), start.size() + 20) << line;
  }
  const std::string v = app::VersionLine();
  EXPECT_EQ(v.rfind("stickman-hurtle ", 0), 0u);
  EXPECT_NE(v.find_first_of("0123456789"), std::string::npos) << v;
}

TEST(CommandLine, TimesAreRefusedAsStrictlyAsCounts) {
  // --frames refuses blanks, hexadecimal and words; the times do the same.
  for (const char* bad : {" 5", "5 ", "0x10", "1e", "inf", "nan", "1e999", "", "+5", "5s", "1,5", "--1", "."}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseCommandLine({"--max-seconds", bad}).ok());
    EXPECT_FALSE(ParseCommandLine({"--frames", bad}).ok());
    // The same text goes in behind "a.png@" and "press=", so times inside a compound value are
    // held to the same rules. The empty text gives "a.png@", which is refused rather than read as
    // having no time.
    EXPECT_FALSE(ParseCommandLine({"--screenshot", std::string("a.png@") + bad}).ok());
    EXPECT_FALSE(ParseCommandLine({"--autoplay", std::string("press=") + bad}).ok());
  }
  const struct {
    const char* text;
    double value;
  } good[] = {{"5", 5}, {"0.25", 0.25}, {".5", 0.5}, {"5.", 5}, {"1.5e1", 15}, {"2E-1", 0.2}, {"0", 0}};
  for (const auto& g : good) {
    SCOPED_TRACE(g.text);
    auto r = ParseCommandLine({"--max-seconds", g.text});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_DOUBLE_EQ(r.options.maxSeconds, g.value);
  }
  EXPECT_TRUE(ParseCommandLine({"--list-scenes"}).options.listScenes);
}
