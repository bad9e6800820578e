// The game binary's exit code and what it writes tell the truth: refused options and unusable
// paths exit 2 with the usage line, outputs that could not be written exit 1 and claim nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/reliability/GameProcess.h"

namespace {

using gametest::FreshDir;
using gametest::GameRun;
using gametest::ReadText;
namespace fs = std::filesystem;

// Puts the common options first and the test's own after them. The fixed seed makes runs
// comparable, and the data directory keeps saved progress inside the test's own folder.
std::vector<std::string> Headless(const fs::path& dataDir, std::vector<std::string> more) {
  std::vector<std::string> args = {"--headless", "--seed", "7", "--data-dir", dataDir.string()};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(GameRun, RefusedValuesAndUnusablePathsExit2WithTheUsageLine) {
  const fs::path dir = FreshDir("game-refusals");
  { std::ofstream(dir / "plain-file") << "x"; }
  // The paths fail in different ways: a folder below a plain file cannot be created, "missing"
  // does not exist, and the directory itself cannot be opened as an output file.
  const std::vector<std::vector<std::string>> refused = {
      {"--scene", "99"},
      {"--lang", "xx"},
      {"--data-dir", (dir / "plain-file" / "data").string()},
      {"--scene", "1", "--stats-json", (dir / "missing" / "stats.json").string()},
      {"--scene", "1", "--stats-json", dir.string()},
      {"--scene", "1", "--screenshot", (dir / "missing" / "shot.png").string()},
      {"--scene", "1", "--screenshot", dir.string() + "@1"},
      {"--max-seconds", " 5"},
  };
  for (const auto& extra : refused) {
    // The trace shows the second element, so each entry needs an option and a value.
    SCOPED_TRACE(extra[1]);
    // Three frames keep the run short should a value be accepted by mistake. The case's options
    // come last, so the entry with its own --data-dir gives that option twice, the unusable path
    // second.
    std::vector<std::string> args = {"--headless", "--frames", "3", "--data-dir", (dir / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    GameRun run = gametest::RunGame(args, dir / "log.txt");
    EXPECT_EQ(run.exitCode, 2) << run.log;
    EXPECT_NE(run.log.find("usage: stickman-hurtle"), std::string::npos) << run.log;
  }
  // A refused run must not create the missing folder on its way to the refusal.
  EXPECT_FALSE(fs::exists(dir / "missing"));
  fs::remove_all(dir);
}

TEST(GameRun, ListsTheScenesOfTheBuild) {
  const fs::path dir = FreshDir("game-scenes");
  GameRun run = gametest::RunGame(Headless(dir, {"--list-scenes"}), dir / "log.txt");
  EXPECT_EQ(run.exitCode, 0);
  // The newline in the searched text makes the scene's name end there, so a longer name such as
  // "Level01" would not match.
  EXPECT_NE(run.log.find("1 Level0\n"), std::string::npos) << run.log;
  fs::remove_all(dir);
}

TEST(GameRun, AScreenshotThatCannotBeWrittenFailsTheRun) {
  const fs::path dir = FreshDir("game-full-disk");
  const fs::path shot = dir / "end.png";
  // Files may not grow past 4 KB: the picture does not fit, as on a full disk.
  GameRun run = gametest::RunGame(Headless(dir / "data", {"--scene", "1", "--frames", "5", "--screenshot", shot.string()}),
                                  dir / "log.txt", {4096});
  EXPECT_EQ(run.exitCode, 1) << run.log;
  EXPECT_NE(run.log.find("Screenshot " + shot.string() + " failed"), std::string::npos) << run.log;
  // The "(last frame)" line is the report of a picture that was written, so it must be absent when
  // the write failed.
  EXPECT_EQ(run.log.find("Screenshot " + shot.string() + " (last frame)"), std::string::npos) << run.log;
  // No cut-off picture may stay behind, since a later reader could take it for a finished one.
  EXPECT_FALSE(fs::exists(shot));
  // Without the limit the same run succeeds.
  GameRun free = gametest::RunGame(Headless(dir / "data", {"--scene", "1", "--frames", "5", "--screenshot", shot.string()}),
                                   dir / "log.txt");
  EXPECT_EQ(free.exitCode, 0) << free.log;
  // The picture is larger than the 4096 bytes allowed before, which proves that the limit was what
  // made the first run fail.
  EXPECT_GT(fs::file_size(shot), 4096u);
  fs::remove_all(dir);
}

TEST(GameRun, StatisticsNeverClaimABalanceThatWasNotSaved) {
  const fs::path dir = FreshDir("game-unsaved");
  const fs::path data = dir / "data", stats = dir / "stats.json";
  fs::create_directories(data);
  // A stale file of an earlier run is replaced at the start, before any run ends.
  { std::ofstream(stats) << R"({"balance": 999999, "runs": [{"totalMoneyEarned": 5}]})"; }
  // Three frames without autoplay end before any run of the game is over, so whatever the file
  // holds afterwards was written at the start and not by a payout.
  GameRun early = gametest::RunGame(Headless(data, {"--scene", "1", "--frames", "3", "--stats-json", stats.string()}),
                                    dir / "log.txt");
  EXPECT_EQ(early.exitCode, 0) << early.log;
  // With exceptions turned off, a broken file gives a discarded value instead of a throw.
  auto doc = nlohmann::json::parse(ReadText(stats), nullptr, false);
  EXPECT_EQ(doc["runs"].size(), 0u) << doc.dump();
  EXPECT_EQ(doc["balance"], 0) << doc.dump();

  // Preferences that outgrow what the disk takes: the payout cannot be saved.
  { std::ofstream(data / "preferences.json") << R"({"note": {"type": "string", "value": ")" << std::string(6000, 'n') << "\"}}"; }
  // The note alone is 6000 characters, so saving the preferences again passes the 4096-byte limit,
  // while the small statistics file still fits. Autoplay brings one run to its end and so to a
  // payout.
  GameRun run = gametest::RunGame(
      Headless(data, {"--scene", "1", "--autoplay", "ramp=0.5,press=1.5,release=1.8", "--max-seconds", "60",
                      "--stats-json", stats.string()}),
      dir / "log.txt", {4096});
  EXPECT_EQ(run.exitCode, 1) << run.log;
  EXPECT_NE(run.log.find("Not written: saved progress"), std::string::npos) << run.log;
  doc = nlohmann::json::parse(ReadText(stats), nullptr, false);
  ASSERT_EQ(doc["runs"].size(), 1u) << doc.dump();
  EXPECT_GT(doc["runs"][0]["totalMoneyEarned"].get<int>(), 0);
  // The "balance" key is left out altogether when saving fails, so a reader cannot mistake the sum
  // for one that is on disk.
  EXPECT_FALSE(doc.contains("balance")) << doc.dump();
  // The stored preferences hold only the note and no money, so the unsaved balance equals what
  // this single run earned.
  EXPECT_EQ(doc["unsavedBalance"], doc["runs"][0]["totalMoneyEarned"]) << doc.dump();
  fs::remove_all(dir);
}

}  // namespace
