// Replay files: written and read back the same, and anything that is not exactly a replay of
// this version refused with a reason.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "replay/ReplayFile.h"
#include "tests/support/TempDir.h"

namespace {

using sh::replay::InputEvent;
using sh::replay::ReplayFile;
using sh::replay::RunOutcome;

// Builds a touch event whose down flag follows from its phase: down and move give true, up gives
// false. Callers pass the phase and leave the flag alone, so the two cannot disagree.
InputEvent Touch(int64_t frame, int finger, float x, float y, InputEvent::TouchPhase phase) {
  InputEvent e;
  e.frame = frame;
  e.kind = InputEvent::Kind::touch;
  e.finger = finger;
  e.x = x;
  e.y = y;
  e.touch = phase;
  e.down = phase != InputEvent::TouchPhase::up;
  return e;
}

// One replay that the tests below write, damage or shorten. Several of them count on its exact
// shape: the order of the inputs, the 502 frames and the outcome at frame 480. Check their indices
// and expected numbers before changing a value here.
ReplayFile Sample() {
  ReplayFile f;
  f.gameVersion = "0.1.0";
  f.scene = 1;
  f.level = "Level0";
  f.seed = 18446744073709551557ull;  // the largest 64-bit prime: all 64 bits survive
  f.vehicle = 3;
  f.outfit = {{"head", 2}, {"body", 0}, {"legs", 1}};
  f.ramp = 0.3f;
  f.settings = {{"money", 1234}, {"camera-size", 11.5}};
  // A level loaded late in a session: every clock bit must come back.
  f.clock = {1234.5678901234567, 1300.0166666666666, 1234.56, 0.0123456789, 0.25f, 81234};
  f.screenWidth = 1920;
  f.screenHeight = 1080;
  // Three runs of frame lengths: 500 of 1/60 s, one of 0.1f, then one of 1/60 s again. The last
  // has the same length as the first run but does not follow it directly, so it needs an entry of
  // its own: 502 frames in 3 entries.
  for (int i = 0; i < 500; ++i) f.AddFrame(1.0 / 60);
  f.AddFrame(0.1f);
  f.AddFrame(1.0 / 60);
  // Sorted by frame, with two events allowed on the same frame (98). The four key and pointer
  // events come first and the touches start at index 4, which the version 1 test and the refusal
  // cases rely on.
  f.inputs = {{0, InputEvent::Kind::key, 5, 0, 0, true},
              {90, InputEvent::Kind::key, 3, 0, 0, true},
              {95, InputEvent::Kind::pointer, 0, 640.25f, 360.5f, true},
              {96, InputEvent::Kind::pointer, 0, 641.f, 362.f, false},
              Touch(97, 1, 300.5f, 40.25f, InputEvent::TouchPhase::down),
              Touch(98, 1, 310.f, 44.f, InputEvent::TouchPhase::move),
              Touch(98, 2, 1100.f, 60.f, InputEvent::TouchPhase::down),
              Touch(99, 1, 312.f, 45.f, InputEvent::TouchPhase::up)};
  // The outcome's frame must lie within the 502 recorded ones. The floats have fractions that
  // binary cannot hold exactly, and the hash has its top bit set, so a loss of precision or a
  // signed 64-bit reading would show in the comparison.
  RunOutcome o;
  o.frame = 480;
  o.finished = true;
  o.airTime = 2.3456789f;
  o.maxHeight = 7.1f;
  o.maxDistance = 61.0123f;
  o.fracturesCount = 4;
  o.totalMoneyEarned = 380;
  o.bodies = 31;
  o.poseHash = 0xfedcba9876543210ull;
  o.playerX = 55.5f;
  o.playerY = 0.125f;
  f.outcome = o;
  return f;
}

// Goes through text and back, then compares with exact equality and no tolerance, because a replay
// fed a slightly different time or position could drift from its run.
TEST(ReplayFile, ReadsBackWhatItWrote) {
  const ReplayFile f = Sample();
  std::string error;
  const auto back = ReplayFile::Parse(f.ToJson(), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->seed, f.seed);
  EXPECT_EQ(back->vehicle, 3);
  EXPECT_EQ(back->outfit, f.outfit);
  EXPECT_EQ(back->ramp, f.ramp);
  EXPECT_EQ(back->settings, f.settings);
  EXPECT_EQ(back->clock, f.clock);
  EXPECT_EQ(back->screenWidth, 1920);
  EXPECT_EQ(back->screenHeight, 1080);
  EXPECT_EQ(back->frameTimes, f.frameTimes);
  EXPECT_EQ(back->frameTimes.size(), 3u) << "equal frame lengths share one entry";
  EXPECT_EQ(back->frameCount(), 502);
  // Frames 499 and 500 stand on either side of the border between the first two entries: 499 is
  // the last of the 500 equal frames, 500 the single long one. The expected 0.1f is widened to
  // double, since that value differs from the double 0.1.
  EXPECT_EQ(back->FrameSeconds(499), 1.0 / 60);
  EXPECT_EQ(back->FrameSeconds(500), static_cast<double>(0.1f));
  EXPECT_EQ(back->inputs, f.inputs);
  ASSERT_TRUE(back->outcome);
  EXPECT_EQ(*back->outcome, *f.outcome) << "every float and the hash come back exactly";
  EXPECT_TRUE(sh::replay::Differences(*f.outcome, *back->outcome).empty());
  EXPECT_LT(f.ToJson().size(), 4096u) << "a few KiB at most";
}

// Covers the way through the disk: a save and load that work, then a missing file, a folder given
// as the file, and a target that cannot be created. The two failed loads must give their exact
// reasons.
TEST(ReplayFile, SavesAtomicallyAndLoads) {
  const auto dir = testsupport::ScratchDir("replay-file");
  std::string error;
  ASSERT_TRUE(Sample().Save(dir / "run.replay", error)) << error;
  const auto back = ReplayFile::Load(dir / "run.replay", error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->level, "Level0");
  EXPECT_FALSE(ReplayFile::Load(dir / "missing.replay", error));
  EXPECT_EQ(error, "it cannot be read");
  EXPECT_FALSE(ReplayFile::Load(dir, error));
  EXPECT_EQ(error, "it is a folder");
  // A plain file where the folder should be: the write fails and says so.
  std::ofstream(dir / "plain") << "x";
  // The failed load above left its message in error. Without clearing it, the last check would
  // pass even if Save reported nothing.
  error.clear();
  EXPECT_FALSE(Sample().Save(dir / "plain" / "run.replay", error));
  EXPECT_FALSE(error.empty());
}

// Cuts the text at lengths 0, 7, 14 and so on, so the empty text is tried as well. Steps of 7 keep
// the test short while the cuts still fall inside names, numbers and brackets.
TEST(ReplayFile, ATruncatedFileIsRefusedAtEveryLength) {
  const std::string text = Sample().ToJson();
  for (size_t length = 0; length + 1 < text.size(); length += 7) {
    std::string error;
    EXPECT_FALSE(ReplayFile::Parse(text.substr(0, length), error)) << length;
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  ReplayFile::Parse(text.substr(0, text.size() / 2), error);
  EXPECT_EQ(error, "it is not complete JSON (cut short or damaged)");
}

// Table test: each case spoils one thing in a good document and expects Parse to refuse it with a
// message containing the given part. To cover a new rule of the format, add a row.
TEST(ReplayFile, RefusesWhatIsNotAReplayOfThisVersion) {
  const nlohmann::json good = nlohmann::json::parse(Sample().ToJson());
  // The change edits a parsed document in place, and what names the case in a failure's trace.
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;
    const char* reason;  // a part of the message
  };
  // An input is a list: frame, kind, then the kind's own values. For a touch these are finger, x,
  // y and phase, so inputs[4][2] is the first touch's finger and inputs[4][5] its phase. Moving
  // inputs[1] to frame 200 breaks the order because inputs[2] is at frame 95.
  const std::vector<Case> cases = {
      {"a newer version", [](auto& j) { j["version"] = 4; }, "version 4; this game plays versions 1 to 3"},
      {"an older version", [](auto& j) { j["version"] = 0; }, "version 0; this game plays versions 1 to 3"},
      {"no clock", [](auto& j) { j.erase("clock"); }, "\"clock\" is missing"},
      {"a clock before the start", [](auto& j) { j["clock"]["time"] = -1; }, "clock's time is out of range"},
      {"a clock's frame count as text", [](auto& j) { j["clock"]["frameCount"] = "9"; }, "frame count"},
      {"a negative time scale", [](auto& j) { j["clock"]["timeScale"] = -0.5; }, "time scale"},
      {"a screen of one number", [](auto& j) { j["screen"] = {1280}; }, "[width, height]"},
      {"a touch in a version 1 file", [](auto& j) { j["version"] = 1; }, "\"touch\" is not understood"},
      {"a touch without its phase", [](auto& j) { j["inputs"][4].erase(5); }, "\"touch\" is not understood"},
      {"a touch of no phase", [](auto& j) { j["inputs"][4][5] = "hover"; }, "phase \"hover\""},
      {"a negative finger", [](auto& j) { j["inputs"][4][2] = -1; }, "touch's finger"},
      {"no version", [](auto& j) { j.erase("version"); }, "\"version\" is missing"},
      {"not a replay", [](auto& j) { j["format"] = "something-else"; }, "not a replay file"},
      {"a list", [](auto& j) { j = nlohmann::json::array(); }, "not an object"},
      {"negative seed", [](auto& j) { j["seed"] = -1; }, "seed"},
      {"ramp above 1", [](auto& j) { j["ramp"] = 1.5; }, "ramp"},
      {"no frames", [](auto& j) { j["frameTimes"] = nlohmann::json::array(); }, "no frames"},
      {"zero-count frames", [](auto& j) { j["frameTimes"][0][0] = 0; }, "frame count is out of range"},
      {"negative frame length", [](auto& j) { j["frameTimes"][0][1] = -0.1; }, "frame length"},
      {"input past the end", [](auto& j) { j["inputs"][3][0] = 99999; }, "input's frame"},
      {"inputs out of order", [](auto& j) { j["inputs"][1][0] = 200; }, "input's frame"},
      {"unknown key", [](auto& j) { j["inputs"][0][2] = 100000; }, "input's key"},
      {"unknown input kind", [](auto& j) { j["inputs"][0][1] = "joystick"; }, "joystick"},
      {"outcome past the end", [](auto& j) { j["outcome"]["frame"] = 1000; }, "after the last frame"},
      {"bad hash", [](auto& j) { j["outcome"]["poseHash"] = "xyz"; }, "hash"},
      {"outfit as text", [](auto& j) { j["outfit"]["head"] = "cap"; }, "outfit's head"},
      {"setting as text", [](auto& j) { j["settings"]["money"] = "lots"; }, "money"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that one case's damage does not carry over and cause the next
    // refusal.
    nlohmann::json j = good;
    c.change(j);
    std::string error;
    EXPECT_FALSE(ReplayFile::Parse(j.dump(), error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // The unchanged document must still be accepted after the same dump and parse. This shows that
  // the refusals above come from the changes and not from the round trip.
  std::string error;
  EXPECT_TRUE(ReplayFile::Parse(good.dump(), error)) << error;
}

// Turns a current file into a version 1 file by lowering its number and dropping the touches,
// which that version refuses. The clock and screen stay in, so a version 1 file that has them must
// still be read.
TEST(ReplayFile, AVersion1FileStillPlaysAndIsWrittenAgainAsTheNewVersion) {
  nlohmann::json j = nlohmann::json::parse(Sample().ToJson());
  EXPECT_EQ(j["version"], sh::replay::kReplayFormatVersion);
  j["version"] = 1;
  // A reference into j, so the erase changes the document that is dumped below. It removes index 4
  // and up, leaving the two key and two pointer events.
  auto& inputs = j["inputs"];
  inputs.erase(inputs.begin() + 4, inputs.end());  // version 1 had no touches
  std::string error;
  const auto old = ReplayFile::Parse(j.dump(), error);
  ASSERT_TRUE(old) << error;
  // The parsed replay keeps the number it was read with, while ToJson writes the current one.
  // Writing an old file again therefore upgrades it.
  EXPECT_EQ(old->version, 1);
  EXPECT_EQ(old->inputs.size(), 4u);
  EXPECT_EQ(nlohmann::json::parse(old->ToJson())["version"], sh::replay::kReplayFormatVersion);
}

// Before version 3 a replayed level was always the first one loaded: a file without clocks or
// screen reads as a level loaded at start-up, on a screen of unknown size.
TEST(ReplayFile, AVersion2FileReadsAsALevelLoadedAtStartUp) {
  // Taking out the clock is allowed because the version is lowered to 2. The same gap in a current
  // file is refused, as the "no clock" case shows.
  nlohmann::json j = nlohmann::json::parse(Sample().ToJson());
  j["version"] = 2;
  j.erase("clock");
  j.erase("screen");
  std::string error;
  const auto old = ReplayFile::Parse(j.dump(), error);
  ASSERT_TRUE(old) << error;
  EXPECT_EQ(old->clock, sh::replay::ClockAtLoad{});
  EXPECT_EQ(old->screenWidth, 0);
  EXPECT_EQ(old->inputs.size(), Sample().inputs.size()) << "touches are kept";
}

// Two fields are changed and two messages must come back, the distance before the poses. Numbers
// are printed with nine significant digits, enough to tell any two floats apart: 61.0123f shows as
// 61.0122986, and half a metre more as 61.5122986.
TEST(ReplayFile, DifferencesNameWhatChanged) {
  const RunOutcome a = *Sample().outcome;
  RunOutcome b = a;
  b.maxDistance += 0.5f;
  // Flips the lowest bit of the hash, the smallest change there is. The message gives no values,
  // since two hashes say nothing about how far apart the poses are.
  b.poseHash ^= 1;
  const auto d = sh::replay::Differences(a, b);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NE(d[0].find("distance 61.0122986 recorded, 61.5122986 replayed"), std::string::npos) << d[0];
  EXPECT_EQ(d[1], "the bodies' poses differ");
}

}  // namespace
