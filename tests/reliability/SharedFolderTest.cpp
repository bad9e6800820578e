// Games that share one data folder: every payout counts, and a game killed at any moment leaves
// preferences that read whole, holding the balance from before or after its payout.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/PreferencesFile.h"
#include "tests/reliability/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using gametest::GameRun;

std::vector<std::string> Level0Run(const fs::path& data, const fs::path& stats) {
  return {"--headless", "--scene", "1", "--seed", "7", "--autoplay", "ramp=0.5,press=1.5,release=1.8",
          "--max-seconds", "60", "--data-dir", data.string(), "--stats-json", stats.string()};
}

int Earned(const fs::path& stats) {
  auto doc = nlohmann::json::parse(gametest::ReadText(stats), nullptr, false);
  if (!doc.is_object() || doc["runs"].size() != 1) return -1;
  return doc["runs"][0]["totalMoneyEarned"].get<int>();
}

// The saved balance, failing the test when the file does not read whole.
int SavedBalance(const fs::path& data) {
  const std::string text = gametest::ReadText(data / "preferences.json");
  const eng::Preferences::ParsedFile parsed = eng::Preferences::ParseFile(text);
  EXPECT_TRUE(parsed.ok()) << parsed.error << "\n" << text;
  EXPECT_TRUE(parsed.rejected.empty()) << text;
  auto it = parsed.values.find("money");
  if (it == parsed.values.end()) return 0;
  const int* money = std::get_if<int>(&it->second);
  EXPECT_TRUE(money) << text;
  return money ? *money : -1;
}

TEST(SharedFolder, ThreeGamesAtOnceLoseNoPayout) {
  const fs::path dir = gametest::FreshDir("shared-folder");
  const fs::path data = dir / "data";
  std::vector<pid_t> games;
  for (int i = 0; i < 3; ++i)
    games.push_back(gametest::StartGame(Level0Run(data, dir / ("stats" + std::to_string(i) + ".json")),
                                        dir / ("log" + std::to_string(i) + ".txt")));
  int earned = 0;
  for (int i = 0; i < 3; ++i) {
    GameRun run = gametest::Finish(games[i], dir / ("log" + std::to_string(i) + ".txt"));
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const int e = Earned(dir / ("stats" + std::to_string(i) + ".json"));
    EXPECT_GT(e, 0) << run.log;
    earned += e;
  }
  EXPECT_EQ(SavedBalance(data), earned);
  fs::remove_all(dir);
}

TEST(SharedFolder, AGameKilledAtAnyMomentLeavesTheOldOrTheNewBalance) {
  const fs::path dir = gametest::FreshDir("kill-nine");
  const fs::path data = dir / "data", stats = dir / "stats.json", log = dir / "log.txt";
  // One whole run shows what a run pays and how long it takes here.
  const auto start = std::chrono::steady_clock::now();
  GameRun whole = gametest::RunGame(Level0Run(data, stats), log);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(whole.exitCode, 0) << whole.log;
  const int pay = Earned(stats);
  ASSERT_GT(pay, 0);
  int balance = SavedBalance(data);
  ASSERT_EQ(balance, pay);

  // Kills at random moments over the whole run, each followed by a check of the saved file.
  std::mt19937 random(24);
  std::uniform_real_distribution<double> moment(0.0, seconds * 1.1);
  constexpr int kKills = 30;
  int killed = 0, paid = 0;
  for (int i = 0; i < kKills; ++i) {
    GameRun run = gametest::KillAfter(gametest::StartGame(Level0Run(data, stats), log), moment(random), log);
    killed += run.signal == SIGKILL;
    const int now = SavedBalance(data);
    EXPECT_TRUE(now == balance || now == balance + pay) << "before " << balance << ", after " << now;
    paid += now != balance;
    balance = now;
  }
  std::cout << "kill -9: " << killed << " of " << kKills << " runs killed, " << paid << " paid before the kill, one run "
            << seconds << " s\n";
  EXPECT_GT(killed, 0);
  // The next game to open the folder clears what interrupted saves left behind.
  GameRun after = gametest::RunGame(Level0Run(data, stats), log);
  EXPECT_EQ(after.exitCode, 0) << after.log;
  EXPECT_EQ(SavedBalance(data), balance + pay);
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_EQ(e.path().filename().string().find("preferences.json.tmp"), std::string::npos) << e.path();
  fs::remove_all(dir);
}

}  // namespace
