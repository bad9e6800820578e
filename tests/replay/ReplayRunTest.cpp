// Replay files through the game binary: a real level-0 run is recorded and played again to the
// same statistics and poses; a tampered outcome is reported as a mismatch; files that cannot be
// played are refused with exit code 2 and change nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/reliability/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using gametest::FreshDir;
using gametest::GameRun;
using gametest::ReadText;

// Binary mode keeps the line ends as given, so the text can be compared with the file later. The
// temporary stream closes at the end of the statement, which puts the content on disk before a
// game process is started to read it.
void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// One recorded run, shared by the tests (a level-0 run takes a while under the sanitizers).
struct Recorded {
  fs::path dir, replay;
  GameRun run;
  nlohmann::json stats;
};

// The first caller records the run and later callers in the same process get the same result. A
// failed game run is stored too, so each test checks the exit code before using the rest. The
// folder is left in place because other tests still read the replay in it.
const Recorded& RecordedRun() {
  static const Recorded r = [] {
    Recorded rec;
    rec.dir = FreshDir("replay-run");
    rec.replay = rec.dir / "run.replay";
    // Seed and autoplay are fixed so that the run is the same each time the tests run. The data
    // folder is kept apart from the statistics and the replay, so that the first test can compare
    // the saved progress in it.
    rec.run = gametest::RunGame({"--headless", "--scene", "1", "--seed", "11", "--autoplay", "ramp=0.7,press=1.4,release=1.7",
                                 "--max-seconds", "60", "--data-dir", (rec.dir / "data").string(), "--stats-json",
                                 (rec.dir / "recorded.json").string(), "--save-replay", rec.replay.string()},
                                rec.dir / "record.log");
    // With exceptions turned off, unreadable statistics give a discarded value instead of throwing
    // inside the static's initialiser. The is_object check in the test then reports it.
    rec.stats = nlohmann::json::parse(ReadText(rec.dir / "recorded.json"), nullptr, false);
    return rec;
  }();
  return r;
}

// Plays the recorded file in a second process on the same data folder, then compares the
// statistics of both processes and the saved progress before and after.
TEST(ReplayRun, ARecordedLevel0RunReplaysToTheSameStatistics) {
  const Recorded& rec = RecordedRun();
  ASSERT_EQ(rec.run.exitCode, 0) << rec.run.log;
  ASSERT_TRUE(fs::exists(rec.replay)) << rec.run.log;
  EXPECT_LT(fs::file_size(rec.replay), 4096u) << "a few KiB";
  ASSERT_TRUE(rec.stats.is_object());
  ASSERT_EQ(rec.stats["runs"].size(), 1u);
  // Read after the recording and before the replay, so it holds the best scores which the recorded
  // run has just set.
  const std::string prefsBefore = ReadText(rec.dir / "data" / "preferences.json");

  const fs::path replayed = rec.dir / "replayed.json";
  // No scene, seed or autoplay is passed: the replay file supplies them, and combining them with
  // --replay is refused. The data folder is the recorded run's own, so that any write to its
  // progress would be noticed.
  GameRun run = gametest::RunGame({"--headless", "--replay", rec.replay.string(), "--data-dir",
                                   (rec.dir / "data").string(), "--stats-json", replayed.string()},
                                  rec.dir / "replay.log");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_NE(run.log.find("Replay matches the recorded run"), std::string::npos) << run.log;
  const auto stats = nlohmann::json::parse(ReadText(replayed), nullptr, false);
  ASSERT_TRUE(stats.is_object()) << run.log;
  ASSERT_EQ(stats["runs"].size(), 1u);
  const auto& a = rec.stats["runs"][0];
  const auto& b = stats["runs"][0];
  // Compares the JSON values exactly, with no tolerance. Both sides are const, where [] needs the
  // key to be there, so a name added to this list must be one that the game writes.
  for (const char* key : {"airTime", "maxHeight", "maxDistance", "fracturesCount", "totalMoneyEarned", "scene"})
    EXPECT_EQ(a[key], b[key]) << key;
  // Keeps the comparison from passing on two runs in which nothing happened: the vehicle must have
  // covered more than 10.
  EXPECT_GT(b["maxDistance"].get<float>(), 10.f);
  // The replay played in a scratch folder: the player's saved progress is as it was, the best
  // scores the recorded run set included, and the replayed run counted as no new best.
  EXPECT_EQ(ReadText(rec.dir / "data" / "preferences.json"), prefsBefore);
  // Equal preferences prove little if no best was saved, so this checks that the recorded run did
  // set one. The two log checks below make the same contrast: the recorded run announces a new
  // best, the replayed one does not.
  EXPECT_NE(prefsBefore.find("best_distance0"), std::string::npos) << prefsBefore;
  EXPECT_NE(rec.run.log.find("new best"), std::string::npos) << rec.run.log;
  EXPECT_EQ(run.log.find("new best"), std::string::npos) << run.log;
}

// Adds 1.5 to the recorded distance and leaves the inputs alone, so the file still plays to its
// end and the difference shows in the comparison there. Exit code 1 means a mismatch, as against 0
// for a match and 2 for a file that is refused.
TEST(ReplayRun, AnOutcomeThatDiffersIsReportedNotHidden) {
  const Recorded& rec = RecordedRun();
  ASSERT_EQ(rec.run.exitCode, 0) << rec.run.log;
  auto doc = nlohmann::json::parse(ReadText(rec.replay));
  doc["outcome"]["maxDistance"] = doc["outcome"]["maxDistance"].get<double>() + 1.5;
  // Written beside the original under its own name, because the other tests share the recorded
  // replay.
  const fs::path tampered = rec.dir / "tampered.replay";
  WriteText(tampered, doc.dump());
  GameRun run = gametest::RunGame({"--headless", "--replay", tampered.string()}, rec.dir / "tampered.log");
  EXPECT_EQ(run.exitCode, 1) << run.log;
  EXPECT_NE(run.log.find("Replay does not match the recorded run"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("distance"), std::string::npos) << run.log;
}

// Runs the game on spoilt copies of the real recording. Besides the exit code and message, it
// checks that the refusal came early enough to leave no data folder and no statistics behind.
TEST(ReplayRun, FilesThatCannotBePlayedAreRefusedAndChangeNothing) {
  const Recorded& rec = RecordedRun();
  ASSERT_EQ(rec.run.exitCode, 0) << rec.run.log;
  const std::string text = ReadText(rec.replay);
  auto doc = nlohmann::json::parse(text);
  // Applies one change to a copy of the recorded document and returns it as text, so that the
  // cases stay independent.
  auto changed = [&](auto change) {
    auto j = doc;
    change(j);
    return j.dump();
  };
  struct Case {
    const char* what;
    std::string content;
    const char* message;
  };
  // The level's name and scene number must belong together: one case changes both to a level that
  // does not exist, another changes the name alone and keeps the recorded scene number, and both
  // are refused.
  const std::vector<Case> cases = {
      {"truncated", text.substr(0, text.size() * 2 / 3), "not complete JSON"},
      {"another version", changed([](auto& j) { j["version"] = 99; }), "version 99"},
      {"unknown level", changed([](auto& j) { j["level"] = "Level404"; j["scene"] = 404; }),
       "'Level404' (scene 404), which this build does not have"},
      {"another level's scene", changed([](auto& j) { j["level"] = "Level404"; }), "which this build does not have"},
      {"unknown setting", changed([](auto& j) { j["settings"]["level_progress3"] = 1; }), "unknown setting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty folder for each case, so a data folder or statistics file found below can only come
    // from this run.
    const fs::path dir = FreshDir("replay-refused");
    const fs::path file = dir / "bad.replay";
    WriteText(file, c.content);
    GameRun run = gametest::RunGame({"--headless", "--replay", file.string(), "--data-dir", (dir / "data").string(),
                                     "--stats-json", (dir / "stats.json").string()},
                                    dir / "log.txt");
    EXPECT_EQ(run.exitCode, 2) << run.log;
    EXPECT_NE(run.log.find("cannot play --replay " + file.string()), std::string::npos) << run.log;
    EXPECT_NE(run.log.find(c.message), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("usage: stickman-hurtle"), std::string::npos);
    EXPECT_EQ(ReadText(file), c.content) << "the file is left as it was";
    EXPECT_FALSE(fs::exists(dir / "data")) << "no data folder made";
    EXPECT_FALSE(fs::exists(dir / "stats.json")) << "no statistics claimed";
    fs::remove_all(dir);
  }
}

// Refusals that depend on the command line: a replay that is missing or is a folder, --replay
// together with options that would set up a run of their own, --save-replay without a scene, and
// save paths that cannot be written.
TEST(ReplayRun, TheReplayOptionsAreCheckedBeforeAnythingRuns) {
  const fs::path dir = FreshDir("replay-options");
  const std::vector<std::vector<std::string>> refused = {
      {"--replay", (dir / "missing.replay").string()},
      {"--replay", dir.string()},
      {"--replay", "x.replay", "--scene", "1"},
      {"--replay", "x.replay", "--seed", "3"},
      {"--replay", "x.replay", "--autoplay", "ramp=1"},
      {"--replay", "x.replay", "--save-replay", (dir / "y.replay").string()},
      {"--save-replay", (dir / "run.replay").string()},
      {"--scene", "1", "--save-replay", (dir / "missing" / "run.replay").string()},
      {"--scene", "1", "--save-replay", dir.string()},
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(args[1] + (args.size() > 2 ? " " + args[2] : ""));
    // Shared by all rows. The three-frame limit ends the game soon if it accepts a row by mistake,
    // so the test fails on the exit code instead of playing on.
    std::vector<std::string> all = {"--headless", "--frames", "3", "--data-dir", (dir / "data").string()};
    all.insert(all.end(), args.begin(), args.end());
    GameRun run = gametest::RunGame(all, dir / "log.txt");
    EXPECT_EQ(run.exitCode, 2) << run.log;
    EXPECT_NE(run.log.find("usage: stickman-hurtle"), std::string::npos) << run.log;
  }
  // Checked after all rows: the refused --save-replay without a scene must not have created its
  // file.
  EXPECT_FALSE(fs::exists(dir / "run.replay"));
  fs::remove_all(dir);
}

}  // namespace
