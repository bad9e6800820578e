/*
 * Runs the HUD in a bare level, with no vehicle or road, and checks the panels, texts, stored
 * preferences and click sounds that follow from pointer input, scripted keys and direct calls. The
 * fixture registers the level as a scene, and loading it replaces the HUD that
 * InGameCanvas::instance points to, so a reference from an earlier load must not be used again.
 * Language and preferences are set before a load, because the HUD takes its labels and slider
 * positions from them. Panels fade, so most visibility checks wait for the fades to settle first.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/ui/HudPrefab.h"
#include "engine/core/Math.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/DismountArrow.h"
#include "game/Economy.h"
#include "game/GameController.h"
#include "tests/hud/HudFixture.h"
#include "ui/CanvasManager.h"
#include "ui/CustomButton.h"
#include "ui/DialogWindow.h"
#include "ui/InGameCanvas.h"

namespace hudtest {
namespace {

using sh::GameCanvasState;
using sh::GameState;
using sh::InGameCanvas;

// The level holds only a GameController and the HUD, so a run can start and end here by state
// alone, without physics.
class Hud : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    // Registered under an index, not built directly, so that a restart asked for by the HUD can
    // load the same level again. Load() uses the same index.
    eng::SceneRegistry::Register(1, "HudLevel", [](eng::Scene&) {
      eng::GameObject& level = eng::CreateObject("Level");
      level.AddComponent<sh::GameController>();
      sh::content::BuildHud(level);
    });
  }
  void TearDown() override {
    // The registry is static and outlives the fixture, so the scenes are taken out before the
    // engine is torn down.
    eng::SceneRegistry::Clear();
    HudFixture::TearDown();
  }
  // Can be called several times in one test, and each call gives a new HUD. The frame after the
  // load lets the new objects run once before a test reads them.
  InGameCanvas& Load() {
    EXPECT_TRUE(engine_->scenes().LoadSceneNow(1));
    engine_->Frame();
    return *InGameCanvas::instance;
  }
  static sh::GameController& Game() { return *sh::GameController::instance; }
  // Looks at the object's own flag only. A control whose own flag is on counts as shown even while
  // the panel around it is hidden, so the tests ask about the panel separately.
  static bool Shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeSelf(); }
  // The first object of that name under the HUD (a panel's own button when `under` is given).
  static eng::GameObject* FindIn(InGameCanvas& hud, const std::string& name, eng::GameObject* under = nullptr) {
    eng::GameObject& root = under ? *under : hud.gameObject();
    // Passing true takes in inactive objects as well, so buttons on hidden panels are found. Names
    // may repeat across panels, which is what `under` is for.
    for (auto* t : root.GetComponentsInChildren<eng::ui::RectTransform>(true))
      if (t->gameObject().name() == name) return &t->gameObject();
    // Callers that dereference the result straight away rely on the name being in the HUD.
    return nullptr;
  }
  // The key is down for one whole frame and up for the next, so the HUD sees both the press and
  // the release. Without the second frame, a following Tap of the same key could look like one
  // long hold.
  void Tap(eng::Input::KeyCode key) {
    eng::Input::ScriptKey(key, true);
    engine_->Frame();
    eng::Input::ScriptKey(key, false);
    engine_->Frame();
  }
};

// A plain TEST without the fixture: the three formatters are static and need neither an engine nor
// a scene, only the language.
TEST(HudFormats, ResultsAndMoney) {
  struct Case {
    const char* lang;
    float airTime, meters;
    int money;
    const char* air;
    const char* distance;
    const char* gain;
  };
  // The values sit on the edges of rounding. 2.25 is exact in binary and must go up to 2.3, where
  // rounding half to even would give 2.2; 9.96 carries into a second digit as 10.0; 0.006 becomes
  // 0.01 and not 0.00. Russian takes a decimal comma, Chinese keeps the point, and money has no
  // decimals.
  const Case cases[] = {
      {"en", 2.34f, 7.f, 250, "2.3 s", "7.00 m", "+250 $"},
      {"en", 0.f, 0.f, 0, "0.0 s", "0.00 m", "+0 $"},
      {"en", 2.25f, 123.456f, 1234, "2.3 s", "123.46 m", "+1234 $"},
      {"en", 9.96f, 0.006f, 7, "10.0 s", "0.01 m", "+7 $"},
      {"ru", 2.34f, 7.f, 250, "2,3 с", "7,00 м", "+250 $"},
      {"zh", 1.06f, 20.5f, 3, "1.1 秒", "20.50 米", "+3 $"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(eng::SystemInfo::SetLanguageOverride(c.lang));
    EXPECT_EQ(InGameCanvas::FormatAirTime(c.airTime), c.air) << c.lang << " " << c.airTime;
    EXPECT_EQ(InGameCanvas::FormatMeters(c.meters), c.distance) << c.lang << " " << c.meters;
    EXPECT_EQ(InGameCanvas::FormatMoneyGain(c.money), c.gain);
  }
  eng::SystemInfo::SetLanguageOverride("");
}

TEST_F(Hud, StartsInPrePlayWithTheBalanceAndTheSavedSliders) {
  // Stored before Load(), because the HUD reads the balance and both slider positions when it
  // comes up. The two sliders get different values so that swapped keys would be noticed.
  eng::Preferences::SetInt("money", 1250);
  eng::Preferences::SetFloat("ramp-height", 0.8f);
  eng::Preferences::SetFloat("distance-percent", 0.5f);
  InGameCanvas& hud = Load();
  EXPECT_EQ(hud.canvasState, GameCanvasState::before_gameplay);
  EXPECT_EQ(hud.moneyText->text, "1250 $");
  EXPECT_FLOAT_EQ(hud.rampHeightSlider->value(), 0.8f);
  EXPECT_FLOAT_EQ(hud.distanceSlider->value(), 0.5f);
  EXPECT_TRUE(Shown(hud.preplayGroup));
  // The list holds pointers to the HUD's references, so nothing is copied and each is read at the
  // time of its check.
  for (auto* hidden : {&hud.editMapGroup, &hud.playGroup, &hud.menuGroup, &hud.gameEndGroup, &hud.dismountButton})
    EXPECT_FALSE(Shown(*hidden));

  // Dragging a slider saves it.
  hud.rampHeightSlider->SetValue(0.25f);
  hud.distanceSlider->SetValue(0.9f);
  // Read back right after SetValue with no frame in between: the slider's change has to reach the
  // preferences at once.
  EXPECT_FLOAT_EQ(eng::Preferences::GetFloat("ramp-height"), 0.25f);
  EXPECT_FLOAT_EQ(eng::Preferences::GetFloat("distance-percent"), 0.9f);
}

TEST_F(Hud, HeldGasStartsTheRunOnce) {
  InGameCanvas& hud = Load();
  const eng::Vec2 gas = CentreOf(hud.gasButton->gameObject());
  // The press alone starts the run, without waiting for the release. The HUD's canvas state and
  // the controller's game state are separate values and have to change together.
  PointerTo(gas, true);
  EXPECT_TRUE(hud.gasButton->isPressed());
  EXPECT_EQ(hud.canvasState, GameCanvasState::gameplay);
  EXPECT_EQ(Game().gameState(), GameState::gameplay);
  // The two pre-play buttons and the jump button change places by fading, so their visibility is
  // final only after this.
  SettleFades();
  EXPECT_TRUE(Shown(hud.dismountButton));
  EXPECT_FALSE(Shown(hud.editMapButton));
  EXPECT_FALSE(Shown(hud.vehicleVariantButton));
  EXPECT_TRUE(Shown(hud.preplayGroup));  // the pre-play panel stays until the play zone
  PointerTo(gas, false);
  EXPECT_FALSE(hud.gasButton->isPressed());

  hud.OnEnterPlayZone();
  // The second call stands for the zone being reported twice; the panels must end up the same as
  // after one.
  hud.OnEnterPlayZone();
  SettleFades();
  EXPECT_FALSE(Shown(hud.preplayGroup));
  EXPECT_TRUE(Shown(hud.playGroup));
}

TEST_F(Hud, SpaceHoldsTheGas) {
  InGameCanvas& hud = Load();
  // The key is held, not tapped: the gas must read as pressed while Space is down and be let go in
  // the frame after its release.
  eng::Input::ScriptKey(eng::Input::KeyCode::Space, true);
  engine_->RunFrames(2);
  EXPECT_TRUE(hud.gasButton->isPressed());
  EXPECT_EQ(hud.canvasState, GameCanvasState::gameplay);
  eng::Input::ScriptKey(eng::Input::KeyCode::Space, false);
  engine_->Frame();
  EXPECT_FALSE(hud.gasButton->isPressed());
}

TEST_F(Hud, GasInMapEditDrivesWithoutStartingTheRun) {
  InGameCanvas& hud = Load();
  PassQuietSecond();
  // Clicks() counts all sounds played so far, so the checks below compare with this starting count
  // instead of expecting fixed totals.
  const int clicks = Clicks();
  Click(*hud.editMapButton);
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_EQ(hud.canvasState, GameCanvasState::map_edit);
  SettleFades();
  EXPECT_TRUE(Shown(hud.editMapGroup));
  EXPECT_FALSE(Shown(hud.preplayGroup));

  // The gas button is hidden with the pre-play panel; Space reaches it only there, so press the
  // button's state directly as a finger still on it would.
  eng::ui::PointerEventData finger;
  // There is no matching OnPointerUp in this test. The gas stays held through the return to
  // pre-play, and that hold is what starts the run there.
  hud.gasButton->OnPointerDown(finger);
  engine_->RunFrames(3);
  EXPECT_EQ(hud.canvasState, GameCanvasState::map_edit);
  EXPECT_EQ(Game().gameState(), GameState::before_gameplay);

  // The switch itself only restores the pre-play state. The run starts from the HUD's update,
  // which is why the state is checked once before the next frame and once after it.
  hud.SwitchBackToPrePlayMode();
  EXPECT_EQ(hud.canvasState, GameCanvasState::before_gameplay);
  engine_->Frame();  // the first held frame back in pre-play starts the run
  EXPECT_EQ(hud.canvasState, GameCanvasState::gameplay);
  EXPECT_EQ(Game().gameState(), GameState::gameplay);

  hud.SwitchToMapEditMode();  // refused once the run started, but still clicks
  EXPECT_EQ(hud.canvasState, GameCanvasState::gameplay);
  // One click came from the edit button and two more since then, the refused switch among them.
  // The frame run in between keeps those two at different moments, so that both are counted.
  EXPECT_EQ(Clicks(), clicks + 3);
}

TEST_F(Hud, PauseAndContinueInEachState) {
  struct Case {
    GameState state;
    bool preplayWhilePaused, playWhilePaused, preplayAfter, playAfter;
  };
  // The flight panel is up in the middle of the run, as it is after the play zone.
  const Case cases[] = {
      {GameState::before_gameplay, false, false, true, false},
      {GameState::gameplay, false, false, false, true},
      {GameState::after_gameplay, false, false, false, false},
  };
  // A fresh level for each case, so that an open menu or a finished run cannot leak into the next
  // one.
  for (const Case& c : cases) {
    InGameCanvas& hud = Load();
    if (c.state != GameState::before_gameplay) {
      // Entering the play zone swaps the pre-play panel for the flight panel, so from here on the
      // pre-play panel must not return when the menu closes.
      hud.OnEnterPlayZone();
      Game().SetGameState(c.state);
    }
    // The end panel replaces the flight panel, which is why this case expects neither of the two
    // after the pause.
    if (c.state == GameState::after_gameplay) hud.GameEnd();
    SettleFades();

    // The pause button opens the menu (over the end panel too, where Escape is the panel's back).
    Click(*FindIn(hud, "Pause Button"));
    SettleFades();
    // The enum has no text form for the failure messages, so the state is printed as its number.
    const int s = static_cast<int>(c.state);
    EXPECT_TRUE(hud.menuShown()) << s;
    EXPECT_TRUE(Shown(hud.menuGroup)) << s;
    EXPECT_EQ(Shown(hud.preplayGroup), c.preplayWhilePaused) << s;
    EXPECT_EQ(Shown(hud.playGroup), c.playWhilePaused) << s;
    if (c.state == GameState::after_gameplay) {
      EXPECT_TRUE(Shown(hud.gameEndGroup));  // the menu is over it
    }

    // With the menu open, Escape closes it, even over the end panel. The menu has to get the key
    // before the panel beneath it does.
    eng::Input::ScriptKey(eng::Input::KeyCode::Escape, true);
    engine_->Frame();
    eng::Input::ScriptKey(eng::Input::KeyCode::Escape, false);
    SettleFades();
    EXPECT_FALSE(hud.menuShown()) << s;
    EXPECT_FALSE(Shown(hud.menuGroup)) << s;
    // Closing the menu brings back only the panel that belongs to the state: pre-play before the
    // run, flight during it, and neither after it.
    EXPECT_EQ(Shown(hud.preplayGroup), c.preplayAfter) << s;
    EXPECT_EQ(Shown(hud.playGroup), c.playAfter) << s;
  }
}

TEST_F(Hud, EndPanelShowsResultsAndTheGoal) {
  struct Case {
    const char* what;
    bool hasGoal;
    sh::GoalProgress progress;
    bool failedImage, completedImage;
    const char* reward;
  };
  const Case cases[] = {
      {"no goal manager", false, sh::GoalProgress::none, false, false, ""},
      {"goal still open", true, sh::GoalProgress::none, false, false, ""},
      {"goal failed", true, sh::GoalProgress::failed, true, false, ""},
      {"goal completed", true, sh::GoalProgress::completed, false, true, "+250 $"},
  };
  for (const Case& c : cases) {
    InGameCanvas& hud = Load();
    sh::RaceStats stats;
    stats.airTime = 2.34f;
    stats.maxHeight = 7;
    stats.maxDistance = 104.5f;
    stats.fracturesCount = 3;
    stats.totalMoneyEarned = 480;
    // Without this the optional goal stays empty and the whole goal group must be hidden. A goal
    // with progress `none` is different: the group shows, but with neither image and no reward
    // text.
    if (c.hasGoal) stats.goal = sh::LevelGoal{"Level0Goal", 250, "Reach 100 m", c.progress};
    hud.ShowRaceStats(stats);
    // The results are filled in before the panel opens, so its texts are already right when it
    // fades in.
    hud.GameEnd();
    SettleFades();
    EXPECT_TRUE(Shown(hud.gameEndGroup)) << c.what;
    // The same rounding as in the format tests: 2.34 gives 2.3, and 7 gains two decimals as 7.00.
    EXPECT_EQ(hud.airTimeValueText->text, "2.3 s");
    EXPECT_EQ(hud.maxHeightValueText->text, "7.00 m");
    EXPECT_EQ(hud.maxDistanceValueText->text, "104.50 m");
    EXPECT_EQ(hud.fracturesCountValueText->text, "3");
    EXPECT_EQ(hud.totalMoneyEarnedText->text, "+480 $");
    EXPECT_EQ(hud.airTimeStatText->text, "Air time:");  // English labels stay as built
    EXPECT_EQ(Shown(hud.goalGroup), c.hasGoal) << c.what;
    EXPECT_EQ(Shown(hud.levelGoalFailedImage), c.failedImage) << c.what;
    EXPECT_EQ(Shown(hud.levelGoalCompletedImage), c.completedImage) << c.what;
    EXPECT_EQ(hud.levelGoalRewardText->text, c.reward) << c.what;
    if (c.hasGoal) {
      EXPECT_EQ(hud.levelGoalText->text, "Reach 100 m");
    }
  }
}

TEST_F(Hud, RussianLabelsAndGoalTakeTheRussianFont) {
  // Set before Load(), so that the whole HUD comes up under Russian.
  ASSERT_TRUE(eng::SystemInfo::SetLanguageOverride("ru"));
  InGameCanvas& hud = Load();
  sh::RaceStats stats;
  stats.airTime = 1.26f;
  stats.goal = sh::LevelGoal{"Level0Goal", 250, "Reach 100 m", sh::GoalProgress::completed};
  hud.ShowRaceStats(stats);
  EXPECT_EQ(hud.airTimeStatText->text, "Время в воздухе:");
  EXPECT_EQ(hud.maxHeightStatText->text, "Макс. высота:");
  EXPECT_EQ(hud.maxDistanceStatText->text, "Макс. дистанция:");
  EXPECT_EQ(hud.fracturesStatText->text, "Переломы:");
  EXPECT_EQ(hud.raceFinishedText->text, "Заезд завершен!");
  // The stats carry only the English "Reach 100 m", so this text must come from the translation
  // looked up by goalName.
  EXPECT_EQ(hud.levelGoalText->text, "Долетите до 100м");
  EXPECT_EQ(hud.airTimeValueText->text, "1,3 с");
  for (auto* t : {&hud.airTimeStatText, &hud.raceFinishedText, &hud.levelGoalText}) {
    ASSERT_NE((*t)->font, nullptr);
    EXPECT_EQ((*t)->font->name(), "Russian");
  }
  // A goal the tables lack shows the error word, as the word tables answer.
  stats.goal->goalName = "Level3Goal";
  hud.ShowRaceStats(stats);
  EXPECT_EQ(hud.levelGoalText->text, "*[Error]*");
}

TEST_F(Hud, DismountButtonSwingsTheSmallArrow) {
  InGameCanvas& hud = Load();
  // Progress runs from 0 to 1 over a quarter turn, so 0.5 gives 0.5 * 90 = 45 degrees. The check
  // allows 0.01 because the angle is read back out of a rotation.
  const float cases[][2] = {{0, 0}, {0.5f, 45}, {1, 90}};
  for (auto [p, degrees] : cases) {
    hud.SetDismountButtonRotateProgress(p);
    EXPECT_NEAR(eng::Z(hud.dismountArrowRoot->transform().localRotation()), degrees, 0.01f) << p;
  }
  // Lifting the button (without a vehicle in the scene) hides it and nothing breaks.
  hud.ShowDismountButton(true);
  SettleFades();
  // Hiding has to follow from the click itself, as there is no arrow or vehicle here to react to
  // it.
  Click(*hud.dismountButton);
  SettleFades();
  EXPECT_FALSE(Shown(hud.dismountButton));
}

TEST_F(Hud, RewardedCoinsEachFadeOutThreeSecondsAfterTheirOwn) {
  InGameCanvas& hud = Load();
  sh::CanvasManager& windows = *sh::CanvasManager::instance;
  // Each grant adds 500, so the balance goes from 100 to 600 and then to 1100. The text and the
  // stored "money" value must agree at the end.
  sh::Economy::instance().SetMoney(100);
  windows.GrantRewardedCoins();
  EXPECT_EQ(hud.moneyText->text, "600 $");
  EXPECT_EQ(hud.rewardedCoinsText->text, "+500 $");
  engine_->RunGameSeconds(1.5);
  // The second grant comes at 1.5 s. At 1.5 + 1.2 = 2.7 s the first one's three seconds are not
  // over, so the animation still shows. At 3.4 s they are, and its fade-out hides the shared root,
  // though the second grant's own time would last until 4.5 s.
  windows.GrantRewardedCoins();
  EXPECT_EQ(hud.moneyText->text, "1100 $");
  engine_->RunGameSeconds(1.2);
  EXPECT_TRUE(Shown(hud.rewardedCoinsAnimationRoot));
  engine_->RunGameSeconds(0.7);  // the first one's fade-out has run
  EXPECT_FALSE(Shown(hud.rewardedCoinsAnimationRoot));
  EXPECT_EQ(eng::Preferences::GetInt("money"), 1100);
}

TEST_F(Hud, ShopsThatAreMissingOnlyClick) {
  Load();
  // Without this wait the clicks would fall into the scene's silent start and the count would not
  // move.
  PassQuietSecond();
  sh::CanvasManager& windows = *sh::CanvasManager::instance;
  const int clicks = Clicks();
  // One frame apart: the effects manager plays a sound once per moment.
  windows.OpenVehicleShop();
  engine_->Frame();
  windows.OpenOutfitWindow();
  engine_->Frame();
  windows.OpenInGameWindow();
  // Neither failed opening may leave its window recorded as the current one or hide the HUD.
  EXPECT_EQ(windows.currentOpenedWindow, sh::GameCanvasWindow::inGame);
  EXPECT_EQ(Clicks(), clicks + 3);
  SettleFades();
  EXPECT_TRUE(InGameCanvas::instance->gameObject().activeSelf());
}

TEST_F(Hud, RestartReloadsTheLevelAtNormalSpeed) {
  InGameCanvas& first = Load();
  // The Ref turns false once its HUD is destroyed, which is how the test can tell a real reload.
  // The plain reference `first` must not be touched after that.
  eng::Ref<InGameCanvas> old(&first);
  // Starts from slow motion, so the final check proves that the restart puts the speed back to 1.
  eng::Engine::Get().time().timeScale = 0.1f;
  first.RestartMenuClick();
  // The reload does not happen inside the click handler, so frames have to run before the old HUD
  // is gone and the new one stands.
  engine_->Frame();
  engine_->Frame();
  EXPECT_FALSE(old);
  ASSERT_NE(InGameCanvas::instance, nullptr);
  EXPECT_EQ(InGameCanvas::instance->canvasState, GameCanvasState::before_gameplay);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace hudtest

namespace hudtest {
namespace {

using eng::Input::KeyCode;

// Adds a bare scene at index 0, so that leaving for the menu has somewhere to go and can be
// recognised by the scene's name.
class HudKeys : public Hud {
 protected:
  void SetUp() override {
    Hud::SetUp();
    eng::SceneRegistry::Register(0, "Menu", [](eng::Scene&) { eng::CreateObject("Menu"); });
  }
  static std::string ActiveScene() { return eng::Engine::Get().scenes().activeScene().name(); }
};

// Every panel answers the keyboard: Enter its main button, Escape its back, R restarts.
TEST_F(HudKeys, EveryPanelAnswersEnterEscapeAndR) {
  enum class Panel { preplay, mapEdit, flight, pause, end };
  struct Case {
    const char* what;
    Panel panel;
    KeyCode key;
    const char* expect;  // "restart", "menu", "preplay", "paused", "unpaused"
  };
  const Case cases[] = {
      {"pre-play Escape pauses", Panel::preplay, KeyCode::Escape, "paused"},
      {"map edit Escape goes back", Panel::mapEdit, KeyCode::Escape, "preplay"},
      {"map edit Enter goes back", Panel::mapEdit, KeyCode::Return, "preplay"},
      {"flight R restarts", Panel::flight, KeyCode::R, "restart"},
      {"flight Escape pauses", Panel::flight, KeyCode::Escape, "paused"},
      {"pause Escape continues", Panel::pause, KeyCode::Escape, "unpaused"},
      {"pause Enter continues", Panel::pause, KeyCode::Return, "unpaused"},
      {"pause R restarts", Panel::pause, KeyCode::R, "restart"},
      {"end Enter restarts", Panel::end, KeyCode::Return, "restart"},
      {"end R restarts", Panel::end, KeyCode::R, "restart"},
      {"end Escape goes to the menu", Panel::end, KeyCode::Escape, "menu"},
  };
  for (const Case& c : cases) {
    InGameCanvas& hud = Load();
    // A restart loads a scene of the same name, so the name alone cannot prove it. The Ref going
    // false shows that the old HUD was destroyed.
    eng::Ref<InGameCanvas> loaded(&hud);
    switch (c.panel) {
      case Panel::preplay: break;
      case Panel::mapEdit: hud.SwitchToMapEditMode(); break;
      case Panel::flight:
        // Flight and end are reached by setting the game state and calling the HUD directly, in
        // place of a real ride. The end case also goes through the play zone, so the pre-play
        // panel is already gone when the results open.
        Game().SetGameState(GameState::gameplay);
        hud.OnEnterPlayZone();
        break;
      case Panel::pause: hud.PauseButtonClick(); break;
      case Panel::end:
        hud.OnEnterPlayZone();
        Game().SetGameState(GameState::after_gameplay);
        hud.GameEnd();
        break;
    }
    // The panel must be fully up before the key is tapped; the second wait leaves time for the
    // fades or the scene load that the key sets off.
    SettleFades();
    Tap(c.key);
    SettleFades();
    const std::string expect = c.expect;
    if (expect == "restart") {
      EXPECT_FALSE(loaded) << c.what;
      EXPECT_EQ(ActiveScene(), "HudLevel") << c.what;
      // Leaves before the checks below, because `hud` refers to a destroyed object after a
      // restart. The menu case leaves for the same reason.
      continue;
    }
    if (expect == "menu") {
      EXPECT_EQ(ActiveScene(), "Menu") << c.what;
      continue;
    }
    // Has to be an ASSERT: if the key reloaded the scene by mistake, going on would read a dead
    // HUD.
    ASSERT_TRUE(loaded) << c.what;
    // The menu may be open only for "paused". Both "unpaused" and "preplay" need it closed, and
    // "preplay" also needs its panel back.
    EXPECT_EQ(hud.menuShown(), expect == "paused") << c.what;
    EXPECT_EQ(Shown(hud.menuGroup), expect == "paused") << c.what;
    if (expect == "preplay") {
      EXPECT_EQ(hud.canvasState, GameCanvasState::before_gameplay) << c.what;
      EXPECT_TRUE(Shown(hud.preplayGroup)) << c.what;
    }
  }
}

TEST_F(HudKeys, ADialogTakesTheKeysBeforeThePanelsAndTheJumpButton) {
  InGameCanvas& hud = Load();
  Game().SetGameState(GameState::gameplay);
  // Puts the jump button on screen, since it answers Enter too. That gives the dialog a rival for
  // Enter, as the pause menu is one for Escape.
  hud.ShowDismountButton(true);
  SettleFades();
  std::vector<std::string> answers;
  auto& dialog = *sh::DialogWindow::instance;
  // The callbacks write to `answers` by reference, so it has to outlive every dialog shown here.
  auto ask = [&] {
    dialog.ShowWindow("Buy?", {{"YES", dialog.defaultYesColor, [&] { answers.push_back("yes"); }},
                               {"NO", dialog.defaultNoColor, [&] { answers.push_back("no"); }}});
    SettleFades();
  };
  ask();
  Tap(KeyCode::Return);
  SettleFades();
  ask();
  Tap(KeyCode::Escape);
  SettleFades();
  // Comparing the whole list checks the order, and also that each key gave exactly one answer.
  EXPECT_EQ(answers, (std::vector<std::string>{"yes", "no"}));
  EXPECT_FALSE(hud.menuShown()) << "Escape answered the dialog, it did not pause";
  EXPECT_FALSE(hud.dismountButton->GetComponent<sh::CustomButton>()->isPressed());
  // Counts as passed when the controller has no arrow at all, as a level without a vehicle may
  // leave it unset.
  EXPECT_FALSE(Game().dismountArrow && Game().dismountArrow->rotationStarted);
}

}  // namespace
}  // namespace hudtest

namespace hudtest {
namespace {

// Under Russian and Chinese every text the HUD shows is in that language, in its font: a text
// with letters has letters of that script (key names such as "Enter" may stand beside them).
TEST_F(Hud, EveryTextIsInTheSystemLanguageWithItsFont) {
  struct Case {
    const char* lang;
    const char* font;
    char32_t from, to;  // the script's letters
  };
  // The ranges are the Unicode blocks for Cyrillic and for the common Chinese characters.
  const Case cases[] = {{"ru", "Russian", 0x0400, 0x04FF}, {"zh", "Chinese", 0x4E00, 0x9FFF}};
  for (const Case& c : cases) {
    ASSERT_TRUE(eng::SystemInfo::SetLanguageOverride(c.lang));
    InGameCanvas& hud = Load();
    int checked = 0;
    // Inactive objects are included, so panels that are hidden at the start are checked without
    // opening them.
    for (eng::ui::Text* t : hud.gameObject().GetComponentsInChildren<eng::ui::Text>(true)) {
      const std::u32string text = eng::ui::DecodeUtf8(t->text);
      const bool letters = std::any_of(text.begin(), text.end(), [](char32_t ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= 0x0400 && ch <= 0x04FF) ||
               (ch >= 0x4E00 && ch <= 0x9FFF);
      });
      // A text with no letters, such as a plain number or an amount like "1250 $", reads the same
      // in every language and is skipped. Letters of all three scripts count here, so a text left
      // in English is still examined.
      if (!letters) continue;
      ++checked;
      // One letter of the script is enough. "Enter" beside a Russian word passes, but "Enter"
      // alone fails.
      EXPECT_TRUE(std::any_of(text.begin(), text.end(), [&](char32_t ch) { return ch >= c.from && ch <= c.to; }))
          << c.lang << ": \"" << t->text << "\" on " << t->gameObject().name();
      ASSERT_NE(t->font, nullptr) << c.lang << ": " << t->text;
      EXPECT_EQ(t->font->name(), c.font) << c.lang << ": " << t->text;
    }
    // Guards against an empty pass: if the search found no texts, or they had all lost their
    // letters, the loop would check nothing and still succeed.
    EXPECT_GE(checked, 20) << c.lang;
  }
}

}  // namespace
}  // namespace hudtest
