// Every HUD panel, in English and in Russian: each one changes what is on screen from the
// pre-play panel, as a player would see it. The pictures are also saved to look at
// (SH_SCREENSHOT_DIR, else the temporary folder).
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "content/ui/HudPrefab.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/Economy.h"
#include "game/GameController.h"
#include "game/SavedKeys.h"
#include "tests/hud/HudFixture.h"
#include "tests/support/Pixels.h"
#include "ui/CustomButton.h"
#include "ui/DialogWindow.h"
#include "ui/InGameCanvas.h"

namespace hudtest {
namespace {

// Shoot compares each panel with the pre-play picture kept in preplay_, so "preplay" has to be the
// first panel shot for a language. Shooting it later would compare panels with the picture of the
// language before.
class HudScreenshots : public HudFixture {
 protected:
  void Shoot(const std::string& lang, const std::string& panel, const std::function<void(sh::InGameCanvas&)>& setUp) {
    ASSERT_TRUE(eng::SystemInfo::SetLanguageOverride(lang));
    // The scene is built afresh for every picture, after the language is set, so that no panel,
    // game state or label carries over from the picture before. The fixed balance and background
    // keep unrelated differences out of the pixel comparison.
    engine_->scenes().LoadSceneNow("HudShot", [](eng::Scene&) {
      eng::GameObject& camera = eng::CreateObject("Camera");
      auto& cam = camera.AddComponent<eng::Camera>();
      cam.backgroundColor = eng::Color::Hex(0xBFD9EE);
      camera.transform().SetPosition({0, 0, -10});
      eng::GameObject& level = eng::CreateObject("Level");
      level.AddComponent<sh::GameController>();
      sh::Economy::instance().SetMoney(1250);
      sh::content::BuildHud(level);
    });
    engine_->Frame();
    sh::InGameCanvas& hud = *sh::InGameCanvas::instance;
    setUp(hud);
    // A panel caught halfway through its fade would blend with the one it replaces and make both
    // pixel counts unreliable.
    SettleFades();
    EXPECT_FALSE(SaveScreenshot("hud-" + panel + "-" + lang).empty());
    testsupport::Frame frame = testsupport::OwnFrame(eng::RenderDevice::Get()->CaptureFrame());
    // A failed ASSERT here returns from Shoot only; EveryPanel still goes on to its next picture.
    ASSERT_TRUE(frame);
    // Dark text and outlines of the panel's controls.
    EXPECT_GT(testsupport::CountPixels(frame.get(), [](int r, int g, int b) { return r + g + b < 150; }), 2000)
        << panel << " " << lang;
    if (panel == "preplay") {
      // The frame is moved, not copied, so this must stay after the last other use of it. The
      // "preplay" of the next language replaces it.
      preplay_ = std::move(frame);
    } else if (preplay_) {
      EXPECT_GT(testsupport::DifferingPixels(preplay_.get(), frame.get()), 5000)
          << panel << " " << lang << " looks like the pre-play panel";
    }
  }
  // Starts empty, which makes Shoot skip the comparison until a pre-play picture exists.
  testsupport::Frame preplay_ = testsupport::OwnFrame(nullptr);
};

TEST_F(HudScreenshots, EveryPanel) {
  sh::RaceStats stats;
  stats.airTime = 4.56f;
  stats.maxHeight = 12.3f;
  stats.maxDistance = 104.75f;
  stats.fracturesCount = 7;
  stats.totalMoneyEarned = 865;
  stats.goal = sh::LevelGoal{"Level0Goal", 250, "Reach 100 m", sh::GoalProgress::completed};
  for (const std::string lang : {"en", "ru", "zh"}) {
    Shoot(lang, "preplay", [](sh::InGameCanvas&) {});
    Shoot(lang, "mapedit", [](sh::InGameCanvas& h) { h.SwitchToMapEditMode(); });
    Shoot(lang, "drive", [](sh::InGameCanvas& h) {
      // The pressed state is set by hand, and half progress puts the small arrow midway, so the
      // picture shows both controls in use without a ride.
      h.gasButton->customButtonPressureState = sh::CustomButtonPressureState::pressed;
      h.SetDismountButtonRotateProgress(0.5f);
    });
    Shoot(lang, "flight", [](sh::InGameCanvas& h) {
      sh::GameController::instance->SetGameState(sh::GameState::gameplay);
      h.OnEnterPlayZone();
      h.ShowRewardedCoinsAnimation(500);
    });
    Shoot(lang, "pause", [](sh::InGameCanvas& h) { h.PauseButtonClick(); });
    // The end of a run of level 0 that beats the stored distance and money but not the air time.
    auto storeBests = [] {
      // Against the stats above, 4.56 s stays below 9.9, while 104.75 m passes 50 and 865 passes
      // 700, so one picture holds both beaten and unbeaten results. The bests are written again
      // before each results picture, so both start from the same values.
      eng::Preferences::SetFloat(sh::keys::best_air_time(0), 9.9f);
      eng::Preferences::SetFloat(sh::keys::best_distance(0), 50.f);
      eng::Preferences::SetInt(sh::keys::best_money(0), 700);
    };
    Shoot(lang, "end", [&stats, &storeBests](sh::InGameCanvas& h) {
      storeBests();
      // Has to match the index in the keys that storeBests writes, or the results would be
      // compared with another level's bests.
      h.levelIndex = 0;
      h.OnEnterPlayZone();
      sh::GameController::instance->SetGameState(sh::GameState::after_gameplay);
      h.ShowRaceStats(stats);
      h.GameEnd();
    });
    Shoot(lang, "end-no-goal", [&stats, &storeBests](sh::InGameCanvas& h) {
      storeBests();
      h.levelIndex = 0;
      // Works on a copy because stats is shared by all three languages, and the "end" picture of
      // the next one still needs its goal.
      sh::RaceStats plain = stats;
      plain.goal.reset();
      sh::GameController::instance->SetGameState(sh::GameState::after_gameplay);
      h.ShowRaceStats(plain);
      h.GameEnd();
    });
    Shoot(lang, "dialog", [](sh::InGameCanvas&) {
      // The answers carry empty callbacks, since the picture is taken without either being chosen.
      sh::DialogWindow::instance->ShowWindow("Buy the monster truck for 12000 $?",
                                             {{"YES", sh::DialogWindow::instance->defaultYesColor, {}},
                                              {"NO", sh::DialogWindow::instance->defaultNoColor, {}}});
    });
  }
}

}  // namespace
}  // namespace hudtest
