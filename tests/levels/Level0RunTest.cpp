// Level 0 played end to end by the game itself: the app drives, dismounts and ends the run on
// its own, writes the run's statistics, and pays the earnings into the saved balance.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/levels/LevelScene.h"

namespace {

namespace fs = std::filesystem;

struct AppRun {
  int exitCode = -1;
  std::string log;
  nlohmann::json stats;
};

// Runs the game binary headless on level 0 with the given autoplay into `dataDir`.
AppRun RunLevel0(const fs::path& dataDir, const std::string& autoplay, const std::string& tag) {
  const fs::path out = dataDir / (tag + ".json");
  const fs::path log = dataDir / (tag + ".log");
  const std::string command = std::string("'") + SH_GAME_BINARY + "' --headless --scene 1 --seed 7 --autoplay " +
                              autoplay + " --max-seconds 60 --data-dir '" + dataDir.string() + "' --stats-json '" +
                              out.string() + "' > '" + log.string() + "' 2>&1";
  AppRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream logIn(log);
  std::stringstream text;
  text << logIn.rdbuf();
  run.log = text.str();
  std::ifstream statsIn(out);
  if (statsIn.good()) run.stats = nlohmann::json::parse(statsIn, nullptr, false);
  return run;
}

int SavedBalance(const fs::path& dataDir) {
  std::ifstream in(dataDir / "preferences.json");
  const auto prefs = nlohmann::json::parse(in, nullptr, false);
  if (!prefs.is_object() || !prefs.contains("money")) return -1;
  return prefs["money"]["value"].get<int>();
}

TEST(Level0Run, TheAutoplayedRunEndsByItselfAndPaysIntoTheSavedBalance) {
  const fs::path dataDir = leveltest::FreshDir("level0-run");

  AppRun first = RunLevel0(dataDir, "ramp=0.5,press=1.5,release=1.8", "first");
  ASSERT_EQ(first.exitCode, 0) << first.log;
  EXPECT_NE(first.log.find("Autoplay: run finished, quitting"), std::string::npos) << "ended by itself";
  ASSERT_TRUE(first.stats.is_object()) << first.log;
  ASSERT_EQ(first.stats["runs"].size(), 1u);
  const auto& run = first.stats["runs"][0];
  EXPECT_GT(run["airTime"].get<float>(), 1.f) << run.dump();
  EXPECT_GT(run["maxDistance"].get<float>(), 20.f) << run.dump();
  EXPECT_GT(run["totalMoneyEarned"].get<int>(), 0) << run.dump();
  EXPECT_EQ(run["goal"]["name"], "Level0Goal");
  const int firstEarned = run["totalMoneyEarned"].get<int>();
  EXPECT_EQ(SavedBalance(dataDir), firstEarned);
  EXPECT_EQ(first.stats["balance"].get<int>(), firstEarned);

  // A second run on the same saved data, without a press: the thrown run adds to the balance.
  AppRun second = RunLevel0(dataDir, "ramp=0.5", "second");
  ASSERT_EQ(second.exitCode, 0) << second.log;
  EXPECT_NE(second.log.find("Autoplay: run finished, quitting"), std::string::npos);
  ASSERT_TRUE(second.stats.is_object()) << second.log;
  ASSERT_EQ(second.stats["runs"].size(), 1u);
  const int secondEarned = second.stats["runs"][0]["totalMoneyEarned"].get<int>();
  EXPECT_EQ(SavedBalance(dataDir), firstEarned + secondEarned);
  EXPECT_EQ(second.stats["balance"].get<int>(), firstEarned + secondEarned);

  std::error_code ec;
  fs::remove_all(dataDir, ec);
}

}  // namespace
