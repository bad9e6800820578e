// The end panel beyond the results: the level's best scores (kept in the preferences, marked
// "New best!" or shown as the best so far), the run's controls leaving, and a panel without a
// goal row closing up.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/ui/HudPrefab.h"
#include "engine/core/Preferences.h"
#include "engine/core/PreferencesFile.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/SavedKeys.h"
#include "tests/hud/HudFixture.h"
#include "ui/BestScores.h"
#include "ui/InGameCanvas.h"

namespace hudtest {
namespace {

using sh::InGameCanvas;

// The scene index is one above the level number, which is why the tests load kLevel + 1 while the
// stored keys end in 3.
constexpr int kLevel = 3;  // scene 4

// EndRun is the common path: it loads the level anew, feeds the figures to the canvas, ends the
// game and waits for the fades. The preferences outlive such a load, so successive calls act as
// successive runs of one player. The canvas belongs to the loaded scene, so a reference returned
// by one EndRun must not be used after the next.
class EndPanel : public HudFixture {
 protected:
  // The base comes first because it provides the engine, and the scene registry belongs to the
  // engine that is running.
  void SetUp() override {
    HudFixture::SetUp();
    eng::SceneRegistry::Register(kLevel + 1, "Level3", [](eng::Scene&) {
      eng::GameObject& level = eng::CreateObject("Level");
      level.AddComponent<sh::GameController>();
      sh::content::BuildHud(level);
    });
  }
  void TearDown() override {
    // Whether bests are kept is a static setting that one test turns off; left off, it would carry
    // over into the tests that follow.
    sh::BestScores::SetKept(true);
    eng::SceneRegistry::Clear();
    HudFixture::TearDown();
  }
  // Plays the end of a run of level 3 with these figures and shows the end panel.
  InGameCanvas& EndRun(float airTime, float distance, int money, bool goal = false) {
    EXPECT_TRUE(engine_->scenes().LoadSceneNow(kLevel + 1));
    engine_->Frame();
    InGameCanvas& hud = *InGameCanvas::instance;
    sh::RaceStats stats;
    stats.airTime = airTime;
    stats.maxDistance = distance;
    stats.maxHeight = 3;
    stats.totalMoneyEarned = money;
    // Without this the optional goal stays empty, and the panel has no goal row to show.
    if (goal) stats.goal = sh::LevelGoal{"Level0Goal", 250, "Reach 100 m", sh::GoalProgress::completed};
    sh::GameController::instance->SetGameState(sh::GameState::after_gameplay);
    hud.ShowRaceStats(stats);
    hud.GameEnd();
    // Visibility and screen corners are read only after the fades, so the tests see the settled
    // panel and not a stage in between.
    SettleFades();
    return hud;
  }
  // An empty reference counts as hidden, and so does an object whose parent is inactive.
  static bool Shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); }
  // What a mark shows: "New best!", the best so far, or "" when nothing.
  static std::string MarkOf(const InGameCanvas::BestMark& m) {
    // The fixed English words stand for the visible tag, whatever text it holds, so the language
    // test has to read the tag itself. The tag is checked first and wins if both parts are
    // visible.
    if (Shown(m.newBest)) return "New best!";
    if (m.best && m.best->gameObject().activeInHierarchy()) return m.best->text;
    return "";
  }
  static eng::Vec2 Rect(const eng::Ref<eng::GameObject>& o, bool top) {
    // Corners 0 and 2 are diagonal opposites, so between them they give both the bottom and the
    // top edge.
    auto c = eng::ui::RectTransform::Of(*o).GetScreenCorners();
    return top ? c[2] : c[0];
  }
};

TEST_F(EndPanel, RunsAgainstTheStoredBestOfTheLevel) {
  // One level's runs in order: each compares with what the runs before it stored.
  struct Run {
    const char* what;
    float airTime, distance;
    int money;
    // stored after the run
    float bestAir, bestDistance;
    int bestMoney;
    // shown beside air time, distance and money
    const char *airMark, *distanceMark, *moneyMark;
  };
  // The order matters: each row starts from what the rows above stored, so adding or moving one
  // changes the expectations below it. Figures are stored and compared as they are shown, air time
  // to one decimal and distance to two. So 2.34 s is kept as 2.3, and 3.04 s against a stored 3.0
  // is a tie, which is no new best. Each figure is judged alone: 401 $ beats 400 $ although that
  // run had no air time or distance.
  const Run runs[] = {
      {"first run", 2.34f, 50.f, 300, 2.3f, 50.f, 300, "New best!", "New best!", "New best!"},
      {"better in all", 3.01f, 60.504f, 400, 3.f, 60.5f, 400, "New best!", "New best!", "New best!"},
      {"worse in all", 1.f, 10.f, 100, 3.f, 60.5f, 400, "best 3.0 s", "best 60.50 m", "best 400 $"},
      {"equal as shown", 3.04f, 60.503f, 400, 3.f, 60.5f, 400, "best 3.0 s", "best 60.50 m", "best 400 $"},
      {"only the distance better", 2.f, 70.25f, 50, 3.f, 70.25f, 400, "best 3.0 s", "New best!", "best 400 $"},
      {"only the money better", 0.f, 0.f, 401, 3.f, 70.25f, 401, "best 3.0 s", "best 70.25 m", "New best!"},
  };
  for (const Run& r : runs) {
    InGameCanvas& hud = EndRun(r.airTime, r.distance, r.money);
    EXPECT_FLOAT_EQ(eng::Preferences::GetFloat(sh::keys::best_air_time(kLevel)), r.bestAir) << r.what;
    EXPECT_FLOAT_EQ(eng::Preferences::GetFloat(sh::keys::best_distance(kLevel)), r.bestDistance) << r.what;
    EXPECT_EQ(eng::Preferences::GetInt(sh::keys::best_money(kLevel)), r.bestMoney) << r.what;
    EXPECT_EQ(MarkOf(hud.airTimeBest), r.airMark) << r.what;
    EXPECT_EQ(MarkOf(hud.maxDistanceBest), r.distanceMark) << r.what;
    EXPECT_EQ(MarkOf(hud.moneyBest), r.moneyMark) << r.what;
  }
  // Other levels keep their own bests.
  EXPECT_FALSE(sh::BestScores::Get(kLevel + 1).any());
  EXPECT_FALSE(eng::Preferences::HasKey(sh::keys::best_money(kLevel + 1)));
}

TEST_F(EndPanel, TheBestIsSavedInThePreferencesFileAndReadBackAfterARestart) {
  EndRun(4.56f, 104.75f, 865);
  std::ifstream in(eng::Preferences::FilePath());
  std::stringstream text;
  text << in.rdbuf();
  const eng::Preferences::ParsedFile file = eng::Preferences::ParseFile(text.str());
  ASSERT_TRUE(file.ok()) << file.error;
  // A missing key yields a default value, so the comparison fails with a readable message instead
  // of at() throwing.
  auto value = [&](const std::string& key) {
    return file.values.count(key) ? file.values.at(key) : eng::Preferences::Value{};
  };
  EXPECT_EQ(value("best_money3"), eng::Preferences::Value{865});
  EXPECT_EQ(value("best_distance3"), eng::Preferences::Value{104.75f});
  // 4.56 s is rounded to one decimal before it is saved.
  EXPECT_EQ(value("best_air_time3"), eng::Preferences::Value{4.6f});

  eng::Preferences::Detach();  // a new program start reads the file again
  const sh::LevelBest best = sh::BestScores::Get(kLevel);
  EXPECT_EQ(best.money, 865);
  EXPECT_FLOAT_EQ(best.distance, 104.75f);
  EXPECT_FLOAT_EQ(best.airTime, 4.6f);
  // This run is worse than the stored one in all three figures, so its mark shows the best that
  // was read back from the file.
  InGameCanvas& hud = EndRun(4.5f, 100.f, 800);
  EXPECT_EQ(MarkOf(hud.airTimeBest), "best 4.6 s");
}

TEST_F(EndPanel, DamagedBestsReadWithinTheirLimitsAndABrokenRunBeatsNothing) {
  eng::Preferences::SetInt(sh::keys::best_money(kLevel), -50);
  eng::Preferences::SetFloat(sh::keys::best_distance(kLevel), 1e9f);
  eng::Preferences::SetFloat(sh::keys::best_air_time(kLevel), -3.f);
  // The limits are applied on reading: -50 and -3 come back as 0, and 1e9 as the largest distance
  // allowed.
  const sh::LevelBest best = sh::BestScores::Get(kLevel);
  EXPECT_EQ(best.money, 0);
  EXPECT_FLOAT_EQ(best.distance, sh::keys::limits::best_distance_max);
  EXPECT_FLOAT_EQ(best.airTime, 0.f);

  sh::RaceStats broken;
  // NaN and infinity are not usable results, so neither may count as a new best, even against a
  // stored air time that reads as 0.
  broken.airTime = std::numeric_limits<float>::quiet_NaN();
  broken.maxDistance = std::numeric_limits<float>::infinity();
  const sh::NewBests beat = sh::BestScores::Record(kLevel, broken);
  EXPECT_FALSE(beat.any());
  // Levels run from 0 to kMaxLevel; one step outside at either end must report no new best.
  EXPECT_FALSE(sh::BestScores::Record(-1, broken).any());
  EXPECT_FALSE(sh::BestScores::Record(sh::BestScores::kMaxLevel + 1, broken).any());
}

TEST_F(EndPanel, AReplayedRunNeitherSetsNorShowsABest) {
  EndRun(2.f, 20.f, 200);
  // From here on runs are neither recorded nor marked. The second run is better in all three
  // figures, so a stored 900 or 90 m would give a leak away.
  sh::BestScores::SetKept(false);
  InGameCanvas& hud = EndRun(9.f, 90.f, 900);
  EXPECT_EQ(eng::Preferences::GetInt(sh::keys::best_money(kLevel)), 200);
  EXPECT_FLOAT_EQ(eng::Preferences::GetFloat(sh::keys::best_distance(kLevel)), 20.f);
  EXPECT_EQ(MarkOf(hud.airTimeBest), "");
  EXPECT_EQ(MarkOf(hud.maxDistanceBest), "");
  EXPECT_EQ(MarkOf(hud.moneyBest), "");
}

TEST_F(EndPanel, NewBestAndTheBestSoFarInTheSystemLanguage) {
  struct Case {
    const char* lang;
    const char* newBest;
    const char* best;
  };
  const Case cases[] = {
      {"en", "New best!", "best 2.0 s"}, {"ru", "Новый рекорд!", "рекорд 2,0 с"}, {"zh", "新纪录！", "最佳 2.0 秒"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(eng::SystemInfo::SetLanguageOverride(c.lang));
    // Every language must start without bests. Otherwise the 30 m stored by the case before would
    // tie with this case's second run, and no tag would show.
    eng::Preferences::DeleteAll();
    EndRun(2.f, 20.f, 200);
    // Shorter in the air but farther than the run before, so a single panel shows both kinds of
    // mark: the tag beside the distance and the best so far beside the air time.
    InGameCanvas& hud = EndRun(1.f, 30.f, 100);
    auto* tag = hud.maxDistanceBest.newBest->GetComponentInChildren<eng::ui::Text>(true);
    EXPECT_TRUE(Shown(hud.maxDistanceBest.newBest)) << c.lang;
    EXPECT_EQ(tag->text, c.newBest) << c.lang;
    EXPECT_EQ(hud.airTimeBest.best->text, c.best) << c.lang;
    // For Russian and Chinese a font must be set, and the tag and the best must share it; English
    // is left unchecked.
    if (std::string(c.lang) != "en") {
      ASSERT_NE(hud.airTimeBest.best->font, nullptr) << c.lang;
      EXPECT_EQ(hud.airTimeBest.best->font, tag->font) << c.lang;
    }
  }
}

TEST_F(EndPanel, TheRunsControlsLeaveAndAPanelWithoutAGoalClosesUp) {
  // The run ended with the jump still up (the rider never crossed the play-zone line).
  EXPECT_TRUE(engine_->scenes().LoadSceneNow(kLevel + 1));
  engine_->Frame();
  InGameCanvas& hud = *InGameCanvas::instance;
  // Starting play brings up the dismount button. EndRun skips this step, so the test goes through
  // the end of the run by hand.
  hud.OnStartGamePlay();
  SettleFades();
  ASSERT_TRUE(Shown(hud.dismountButton));
  sh::GameController::instance->SetGameState(sh::GameState::after_gameplay);
  hud.ShowRaceStats({});
  hud.GameEnd();
  SettleFades();
  EXPECT_TRUE(Shown(hud.gameEndGroup));
  EXPECT_FALSE(Shown(hud.dismountButton));
  EXPECT_FALSE(Shown(hud.preplayGroup));

  // Between the money and the buttons: the goal row, or a gap no wider than the panel's others.
  auto gapUnderMoney = [&](InGameCanvas& h) {
    eng::GameObject* restart = nullptr;
    // Inactive objects are included in the search, and the button is known only by its object
    // name, so renaming it in the HUD breaks this lookup.
    for (auto* t : h.gameEndGroup->GetComponentsInChildren<eng::ui::RectTransform>(true))
      if (t->gameObject().name() == "Restart Button") restart = &t->gameObject();
    const float moneyBottom = Rect(&h.totalMoneyEarnedText->gameObject(), false).y;
    const float buttonsTop = Rect(restart, true).y;
    return std::abs(moneyBottom - buttonsTop);  // screen rows, whichever way they count
  };
  InGameCanvas& withGoal = EndRun(1.f, 10.f, 10, true);
  // Both measurements are taken now because the next EndRun loads the scene again and replaces
  // this canvas.
  const float goalGap = gapUnderMoney(withGoal);
  const float goalRow = std::abs(Rect(withGoal.goalGroup, true).y - Rect(withGoal.goalGroup, false).y);
  InGameCanvas& without = EndRun(1.f, 10.f, 10, false);
  const float plainGap = gapUnderMoney(without);
  EXPECT_FALSE(Shown(without.goalGroup));
  // The gap has to shrink by at least 90 % of the goal row's height. With a gap of 60 and a row of
  // 40, for example, the panel without a goal must stay below 24.
  EXPECT_LT(plainGap, goalGap - goalRow * 0.9f) << "the goal row's place stays empty";
  // The lower bound catches the opposite mistake, a panel that closes up too far.
  EXPECT_GT(plainGap, 4.f) << "the buttons run into the money";
}

}  // namespace
}  // namespace hudtest

namespace hudtest {
namespace {

TEST_F(EndPanel, NoPrePlayTextShowsUnderAnotherPanelsButtonWhenThePrePlayPanelGoes) {
  // Gives the smallest and the largest corner of an object's screen rectangle. Taking the minimum
  // and maximum makes the result independent of which way the screen's rows count.
  auto box = [](eng::GameObject& o) {
    auto c = eng::ui::RectTransform::Of(o).GetScreenCorners();
    return std::pair{eng::Vec2{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y)},
                     eng::Vec2{std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)}};
  };
  // Two boxes overlap when their ranges cross on both axes. The comparison is strict, so edges
  // that only touch, such as 0 to 10 and 10 to 20, do not count.
  auto overlap = [](const auto& a, const auto& b) {
    return a.first.x < b.second.x && b.first.x < a.second.x && a.first.y < b.second.y && b.first.y < a.second.y;
  };
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below cannot capture anything and get the canvas as
    // their argument.
    void (*leave)(InGameCanvas&);
  } cases[] = {
      {"the run ends before the play zone",
       [](InGameCanvas& hud) {
         sh::GameController::instance->SetGameState(sh::GameState::after_gameplay);
         hud.ShowRaceStats({});
         hud.GameEnd();
       }},
      {"the rider crosses the play-zone line",
       [](InGameCanvas& hud) {
         sh::GameController::instance->SetGameState(sh::GameState::gameplay);
         hud.OnEnterPlayZone();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(engine_->scenes().LoadSceneNow(kLevel + 1));
    engine_->Frame();
    InGameCanvas& hud = *InGameCanvas::instance;
    // The pre-play panel must be fully in view before it is told to leave, or its texts might
    // already be too faint to be checked.
    SettleFades();
    ASSERT_TRUE(Shown(hud.preplayGroup));
    c.leave(hud);
    int framesWithButtons = 0;
    // Every frame of the change is examined, since an overlap may last only while one panel fades
    // out and the other fades in. Frame 0 looks at the state right after leave, before the engine
    // has moved on.
    for (int frame = 0; frame < 30; ++frame) {
      SCOPED_TRACE(frame);
      // Every button on screen that is not the pre-play panel's own: the end panel's, the flight's.
      std::vector<eng::GameObject*> buttons;
      for (auto* b : hud.gameObject().GetComponentsInChildren<eng::ui::Button>(false)) {
        eng::GameObject& o = b->gameObject();
        if (!o.activeInHierarchy() || o.transform().IsChildOf(hud.preplayGroup->transform())) continue;
        // A button whose own graphic is practically transparent is skipped; one without a graphic
        // still counts.
        if (auto* look = o.GetComponent<eng::ui::Graphic>(); look && look->alpha() <= 0.01f) continue;
        buttons.push_back(&o);
      }
      if (!buttons.empty()) ++framesWithButtons;
      for (auto* text : hud.preplayGroup->GetComponentsInChildren<eng::ui::Text>(false)) {
        // Only text that can be seen matters: inactive, faded and empty ones cannot show under a
        // button.
        if (!text->gameObject().activeInHierarchy() || text->alpha() <= 0.01f || text->text.empty()) continue;
        for (eng::GameObject* b : buttons)
          EXPECT_FALSE(overlap(box(text->gameObject()), box(*b)))
              << "\"" << text->text << "\" shows under " << b->name();
      }
      engine_->Frame();
    }
    // Without a single frame that had a button on screen, the overlap checks would have passed
    // without testing anything.
    EXPECT_GT(framesWithButtons, 0);
    // The 30 frames, half a second, must also be enough for the pre-play panel to go completely.
    EXPECT_FALSE(Shown(hud.preplayGroup));
  }
}

}  // namespace
}  // namespace hudtest
