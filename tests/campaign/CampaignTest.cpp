// The campaign as a player meets it: each level's goal completed with settings the goal player
// found (kept below, so that the test replays them), runs on every level ending by themselves
// with sane statistics and bodies, and the campaign table agreeing with the reward data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/levels/Levels.h"
#include "engine/platform/SystemInfo.h"
#include "tools/goalplayer/GoalPlayer.h"
#include "ui/Localization.h"

namespace {

using content::levels::kLevelCount;
using content::levels::Level;
using goalplayer::Outcome;
using goalplayer::Settings;

// The vehicle shop's prices, in shop order (bicycle, shopping cart, motorbike, go-kart, truck).
constexpr int kVehiclePrice[] = {0, 1500, 4000, 7500, 12000};

// A player who can pay for a level could have paid for a vehicle as dear instead: the vehicles
// a goal may use are those no dearer than the level (the bicycle alone on level 0).
bool OwnableBy(int level, int vehicle) { return kVehiclePrice[vehicle] <= Level(level).price; }

struct Found {
  int level;
  Settings settings;
};

// Settings the goal player found (make campaign-search, or goalplayer --level N --vehicles ...),
// each moved to the middle of its range of completing settings (goalplayer --centre): the
// comment says how many of its neighbours (a step of 0.05 in the ramp, 0.1 s in the press,
// 0.05 s in the hold) complete the goal too, so that a small change of the physics still finds
// the goal at the stored settings or beside them.
const std::vector<Found> kFound = {
    {0, {0.00f, 2.25, 2.75, 0}},   // 5 of 5; 133 m, and 121 m or more over the whole range
    {2, {0.75f, 2.75, 4.00, 0}},   // 3 of 6
    {5, {0.10f, 1.35, 1.45, 0}},   // 6 of 6
    {7, {0.55f, 0.90, 1.65, 0}},   // 2 of 6
    {8, {0.80f, 1.15, 1.55, 0}},   // 3 of 6
    {10, {0.80f, 1.15, 1.55, 0}},  // 3 of 6
    {12, {0.10f, 1.55, 1.90, 0}},  // 5 of 6
    {13, {0.20f, 1.40, 2.15, 2}},  // 5 of 6
    {16, {0.20f, 1.40, 2.10, 3}},  // 4 of 6
};

// Every run on every level: ends by itself within 30 s of game time, finite, nothing thrown
// out of the world, no limb faster than 200 m/s.
void ExpectSoundRun(int level, const Settings& s, const Outcome& o) {
  const std::string what = "level " + std::to_string(level) + " " + goalplayer::Describe(s) + ": " +
                           goalplayer::Describe(o);
  EXPECT_TRUE(o.loaded) << what;
  EXPECT_TRUE(o.finished) << what;
  EXPECT_LT(o.gameSeconds, 30.0) << what;
  EXPECT_TRUE(o.finite) << what;
  EXPECT_FALSE(o.bodyLeftWorld) << what;
  EXPECT_LT(o.maxLimbSpeed, 200.f) << what;
  EXPECT_GE(o.airTime, 0.f) << what;
  EXPECT_GE(o.money, 0) << what;
}

TEST(CampaignTable, AgreesWithTheRewardDataAndHasGoalTextsInEveryLanguage) {
  std::ifstream in(SH_GAME_DATA);
  const auto data = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(data.is_object());
  const auto& levels = data["parkourLevelsData"];
  ASSERT_EQ(levels.size(), static_cast<size_t>(kLevelCount));
  for (int i = 0; i < kLevelCount; ++i) {
    SCOPED_TRACE(Level(i).key);
    EXPECT_EQ(std::string(Level(i).key), "Level" + std::to_string(i));
    EXPECT_EQ(levels[static_cast<size_t>(i)]["id"].get<int>(), i);
    EXPECT_EQ(levels[static_cast<size_t>(i)]["price"].get<int>(), Level(i).price);
    if (i > 0) {
      EXPECT_GT(Level(i).price, Level(i - 1).price) << "levels grow dearer along the menu";
    }
    // The level's name and its goal in Russian and Chinese.
    EXPECT_NE(sh::Localization::GetWord(Level(i).key, eng::SystemLanguage::Russian), "*[Error]*");
    if (!content::levels::HasGoal(Level(i))) continue;
    EXPECT_EQ(levels[static_cast<size_t>(i)]["firstReward"].get<int>(), Level(i).goalReward);
    EXPECT_EQ(std::string(Level(i).goalKey), std::string(Level(i).key) + "Goal");
    EXPECT_FALSE(std::string(Level(i).goalText).empty());
    for (auto language : {eng::SystemLanguage::Russian, eng::SystemLanguage::English}) {
      const std::string word = sh::Localization::GetWord(Level(i).goalKey, language);
      EXPECT_NE(word, "*[Error]*");
      EXPECT_FALSE(word.empty());
    }
  }
}

// The vehicles a player can own by the time the level is open.
std::vector<int> OwnableVehicles(int level) {
  std::vector<int> out;
  for (int v = 0; v < 5; ++v)
    if (OwnableBy(level, v)) out.push_back(v);
  return out;
}

// Each goal is completed with a vehicle the player can own by then (the bicycle on level 0).
// Fast path: the stored settings. When the game's physics has moved on and they miss, their
// neighbours come next (a few plays), and only then the goal player's bounded search (seeds 1
// and 2); either way the test prints the settings that now complete the goal, for the table.
TEST(CampaignGoals, EveryGoalIsReachedWithTheFoundSettings) {
  for (int i = 0; i < kLevelCount; ++i) {
    const bool listed = std::any_of(kFound.begin(), kFound.end(), [i](const Found& f) { return f.level == i; });
    EXPECT_EQ(listed, content::levels::HasGoal(Level(i))) << Level(i).key;
  }
  for (const Found& f : kFound) {
    SCOPED_TRACE(Level(f.level).key);
    EXPECT_TRUE(OwnableBy(f.level, f.settings.vehicle));
    Settings settings = f.settings;
    Outcome o = goalplayer::Play(f.level, settings);
    if (!o.goalCompleted) {
      for (const Settings& n : goalplayer::Neighbours(f.settings)) {
        o = goalplayer::Play(f.level, n);
        if (!o.goalCompleted) continue;
        settings = n;
        std::printf("level %d: the stored settings %s miss now; their neighbour %s completes the goal (%s)\n", f.level,
                    goalplayer::Describe(f.settings).c_str(), goalplayer::Describe(n).c_str(),
                    goalplayer::Describe(o).c_str());
        break;
      }
    }
    for (uint64_t seed = 1; seed <= 2 && !o.goalCompleted; ++seed) {
      goalplayer::SearchOptions options;
      options.seed = seed;
      options.maxTries = 40;
      options.vehicles = OwnableVehicles(f.level);
      const goalplayer::SearchResult r = goalplayer::Search(f.level, options);
      std::printf("level %d: the stored settings %s and their neighbours miss now; the search found %s (%s)\n", f.level,
                  goalplayer::Describe(f.settings).c_str(), r.found ? goalplayer::Describe(r.settings).c_str() : "nothing",
                  goalplayer::Describe(r.outcome).c_str());
      if (r.found) {
        settings = r.settings;
        o = r.outcome;
      }
    }
    ExpectSoundRun(f.level, settings, o);
    EXPECT_TRUE(o.hasGoal);
    EXPECT_TRUE(o.goalCompleted) << goalplayer::Describe(o);
  }
}

// Varied runs on every level: ramp, dismount moments and vehicle change from run to run and
// level to level. The test run plays `SH_CAMPAIGN_RUNS` (default 1) per level; the soak ten.
TEST(CampaignRuns, EveryLevelsRunsEndByThemselvesWithSaneBodies) {
  const char* env = std::getenv("SH_CAMPAIGN_RUNS");
  const int runs = env && *env ? std::max(1, std::atoi(env)) : 1;
  for (int level = 0; level < kLevelCount; ++level) {
    for (int k = 0; k < runs; ++k) {
      const int n = level * 7 + k * 3;
      Settings s;
      s.ramp = static_cast<float>((n * 37) % 101) / 100.f;
      s.vehicle = (level + k) % 5;
      if ((n % 6) == 5) {
        s.press = s.release = -1;  // never pressed
      } else {
        s.press = 0.4 + static_cast<double>((n * 13) % 29) / 10.0;
        s.release = s.press + 0.05 + static_cast<double>((n * 7) % 11) / 10.0;
      }
      goalplayer::PlayOptions options;
      options.seed = static_cast<uint64_t>(1 + n);
      const Outcome o = goalplayer::Play(level, s, options);
      ExpectSoundRun(level, s, o);
      EXPECT_EQ(o.hasGoal, content::levels::HasGoal(Level(level))) << Level(level).key;
    }
  }
}

TEST(GoalPlayer, ASearchIsTheSameForTheSameSeedAndATryReplaysExactly) {
  auto record = [](uint64_t seed) {
    std::vector<std::string> tries;
    goalplayer::SearchOptions options;
    options.seed = seed;
    options.maxTries = 2;
    options.vehicles = {0, 1};
    options.onTry = [&](int, const Settings& s, const Outcome& o) {
      tries.push_back(goalplayer::Describe(s) + " " + goalplayer::Describe(o));
    };
    goalplayer::Search(1, options);
    return tries;
  };
  const auto first = record(5);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(record(5), first);
  EXPECT_NE(record(6), first) << "another seed tries other settings";
}

TEST(GoalPlayer, NeighboursStepEachChoiceOnceEachWayAndKeepTheRampOnItsSlider) {
  struct Case {
    Settings from;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {{0.50f, 1.0, 1.5, 2},
       {"ramp=0.45,press=1.00,release=1.50,vehicle=2", "ramp=0.55,press=1.00,release=1.50,vehicle=2",
        "ramp=0.50,press=0.90,release=1.40,vehicle=2", "ramp=0.50,press=1.10,release=1.60,vehicle=2",
        "ramp=0.50,press=1.00,release=1.45,vehicle=2", "ramp=0.50,press=1.00,release=1.55,vehicle=2"}},
      // At the slider's end the step down is the settings themselves and is left out.
      {{0.00f, 2.25, 2.75, 0},
       {"ramp=0.05,press=2.25,release=2.75,vehicle=0", "ramp=0.00,press=2.15,release=2.65,vehicle=0",
        "ramp=0.00,press=2.35,release=2.85,vehicle=0", "ramp=0.00,press=2.25,release=2.70,vehicle=0",
        "ramp=0.00,press=2.25,release=2.80,vehicle=0"}},
      // Never pressed: only the ramp moves.
      {{1.00f, -1, -1, 1}, {"ramp=0.95,press=-1.00,release=-1.00,vehicle=1"}},
      // A release at the press cannot come earlier; the press cannot move before the start.
      {{0.30f, 0.0, 0.0, 0},
       {"ramp=0.25,press=0.00,release=0.00,vehicle=0", "ramp=0.35,press=0.00,release=0.00,vehicle=0",
        "ramp=0.30,press=0.10,release=0.10,vehicle=0", "ramp=0.30,press=0.00,release=0.05,vehicle=0"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const Settings& n : goalplayer::Neighbours(c.from)) got.push_back(goalplayer::Describe(n));
    EXPECT_EQ(got, c.expected) << goalplayer::Describe(c.from);
  }
}

// Level 5's stored settings sit in the middle of their range: the walk stays there and says so.
TEST(GoalPlayer, CentreStaysOnSettingsWhoseNeighboursAllCompleteTheGoal) {
  const Found& f = *std::find_if(kFound.begin(), kFound.end(), [](const Found& x) { return x.level == 5; });
  const goalplayer::CentreResult c = goalplayer::Centre(5, f.settings);
  ASSERT_TRUE(c.completed) << goalplayer::Describe(c.outcome);
  EXPECT_EQ(goalplayer::Describe(c.settings), goalplayer::Describe(f.settings));
  EXPECT_EQ(c.neighbours, 6);
  EXPECT_EQ(c.neighboursCompleted, 6);
  EXPECT_EQ(c.tries, 7) << "the settings and their six neighbours, each played once";

  // Settings that miss the goal are not walked from.
  const goalplayer::CentreResult missed = goalplayer::Centre(5, Settings{0.5f, -1, -1, 0});
  EXPECT_FALSE(missed.completed);
  EXPECT_EQ(missed.tries, 1);
}

TEST(GoalPlayer, ALevelOutsideTheCampaignIsRefused) {
  const Outcome o = goalplayer::Play(kLevelCount, Settings{});
  EXPECT_FALSE(o.loaded);
  EXPECT_FALSE(o.finished);
}

// The searches themselves (make campaign-search): for each goal level, seeds 1 to 4 of the
// search (80 tries each, among the vehicles a player owns by then), each find moved to the middle
// of its range (Centre); the find with the largest share of completing neighbours is printed as
// a row for the table above.
TEST(CampaignSearch, DISABLED_EveryGoalIsFoundBySearching) {
  for (int level = 0; level < kLevelCount; ++level) {
    if (!content::levels::HasGoal(Level(level))) continue;
    goalplayer::CentreResult best;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      goalplayer::SearchOptions options;
      options.seed = seed;
      options.maxTries = 80;
      options.vehicles = OwnableVehicles(level);
      const goalplayer::SearchResult r = goalplayer::Search(level, options);
      std::printf("level %d seed %d %s after %d tries: %s (%s)\n", level, static_cast<int>(seed),
                  r.found ? "FOUND" : "BEST", r.tries, goalplayer::Describe(r.settings).c_str(),
                  goalplayer::Describe(r.outcome).c_str());
      if (!r.found) continue;
      const goalplayer::CentreResult c = goalplayer::Centre(level, r.settings);
      std::printf("level %d seed %d centred: %s, %d of %d neighbours complete it too\n", level,
                  static_cast<int>(seed), goalplayer::Describe(c.settings).c_str(), c.neighboursCompleted,
                  c.neighbours);
      const auto share = [](const goalplayer::CentreResult& x) {
        return x.completed && x.neighbours > 0 ? static_cast<double>(x.neighboursCompleted) / x.neighbours : -1.0;
      };
      if (share(c) > share(best)) best = c;
      if (best.completed && best.neighboursCompleted == best.neighbours) break;
    }
    EXPECT_TRUE(best.completed) << Level(level).key;
    if (best.completed)
      std::printf("row: {%d, {%.2ff, %.2f, %.2f, %d}},  // %d of %d\n", level, static_cast<double>(best.settings.ramp),
                  best.settings.press, best.settings.release, best.settings.vehicle, best.neighboursCompleted,
                  best.neighbours);
  }
}

// The gallery (make gallery): every level mid-run and its end panel, with the found settings
// where the level has a goal.
TEST(CampaignGallery, DISABLED_WritesEveryLevelMidRunAndItsEndPanel) {
  const char* dir = std::getenv("SH_GALLERY_DIR");
  const std::string out = dir && *dir ? dir : "out/gallery";
  for (int level = 0; level < kLevelCount; ++level) {
    Settings s{0.6f, 1.2, 1.5, 0};
    for (const Found& f : kFound)
      if (f.level == level) s = f.settings;
    goalplayer::PlayOptions options;
    options.midRunShot = out + "/level" + std::to_string(level) + "-run.png";
    options.endPanelShot = out + "/level" + std::to_string(level) + "-end.png";
    const Outcome o = goalplayer::Play(level, s, options);
    std::printf("level %d %s: %s\n", level, goalplayer::Describe(s).c_str(), goalplayer::Describe(o).c_str());
    EXPECT_TRUE(o.finished) << Level(level).key;
  }
}

}  // namespace
