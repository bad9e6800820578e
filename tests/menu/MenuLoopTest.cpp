// The whole loop a player goes through, in the real scenes and with the scripted pointer and
// keys: the menu, the level page, a drag of the carousel to level 1, a tap, buying it in the
// dialog, entering it, a run held on the gas until it ends, MENU on the end panel, and back in
// the menu with the balance and the bought level kept in the saved preferences.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "content/levels/Levels.h"
#include "engine/core/Preferences.h"
#include "engine/render/Camera.h"
#include "game/Economy.h"
#include "game/GameController.h"
#include "engine/core/Time.h"
#include "game/SavedKeys.h"
#include "vehicles/VehicleController.h"
#include "tests/menu/MenuFixture.h"
#include "ui/DialogWindow.h"
#include "ui/ScrollButton.h"
#include "ui/ScrollUIController.h"

namespace menutest {
namespace {

nlohmann::json SavedPreferences(const std::filesystem::path& dataDir) {
  std::ifstream in(dataDir / "preferences.json");
  return nlohmann::json::parse(in, nullptr, false);
}

class MenuLoop : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // The loop needs a level 1 to buy and play; a build without it plays level 0's scene there.
    if (!eng::SceneRegistry::Has(2)) {
      std::printf("level 1 is not in the build: level 0's scene stands in for it\n");
      eng::SceneRegistry::Register(2, "Level1", content::levels::BuildLevel0);
    }
  }
};

TEST_F(MenuLoop, BuyAndPlayLevelOneFromTheMenuAndComeBackToIt) {
  // A player with 300 $ from earlier runs.
  eng::Preferences::SetInt(sh::keys::money, 300);
  eng::Preferences::Save();
  LoadMenu();
  Settle();
  EXPECT_EQ(Menu().moneyText->text, "300 $");

  Click("Play Button");
  Settle();
  ASSERT_TRUE(Menu().levelButtonsGroup->activeInHierarchy());
  EXPECT_FALSE(Menu().menuGroup->activeSelf());
  EXPECT_NEAR(Menu().menuCamera->transform().position().y, Menu().targetY, 1e-3f) << "the camera rose";
  ASSERT_GE(Menu().levelsButtons.size(), 2u) << "level 1 is in the build";
  sh::ScrollButton& level1 = *Menu().levelsButtons[1];
  EXPECT_EQ(level1.state(), sh::ScrollLevelButtonState::locked_can_purchase);
  EXPECT_EQ(level1.priceText->text, "250 $");

  // Drag the strip left by a bit more than one button: level 1 comes to the middle.
  auto& carousel = *engine_->FindObjectOfType<sh::ScrollUIController>();
  const eng::Vec2 centre = CentreOf(carousel.gameObject());
  const float pixels = (CentreOf(level1.gameObject()).x - CentreOf(Menu().levelsButtons[0]->gameObject()).x);
  Drag(centre, centre - eng::Vec2{pixels * 1.1f, 0});
  Settle();
  ASSERT_EQ(carousel.selected.get(), &level1);
  EXPECT_NEAR(carousel.ButtonX(level1), 0.f, 0.01f);

  Click(level1.gameObject());
  Settle();
  ASSERT_TRUE(sh::DialogWindow::instance->canvasRoot->activeSelf());
  EXPECT_EQ(sh::DialogWindow::instance->dialogText->text, "Buy?");
  Click("Yes Button");
  Settle();
  EXPECT_EQ(sh::Economy::instance().money(), 50);
  EXPECT_EQ(level1.state(), sh::ScrollLevelButtonState::unlocked);
  EXPECT_EQ(Menu().levelMoneyText->text, "50 $");

  Click(level1.gameObject());
  engine_->Frame();
  ASSERT_EQ(engine_->scenes().activeScene().buildIndex(), 2) << "level 1 is scene 2";
  EXPECT_EQ(eng::Preferences::GetInt(sh::keys::rewarded_money, 0), 62);

  // The run: hold the gas (Space) until the stickman has come to rest.
  engine_->Frame();
  ASSERT_NE(sh::GameController::instance.get(), nullptr);
  EXPECT_FALSE(sh::GameController::instance->isInMenu);
  eng::Input::ScriptKey(eng::Input::KeyCode::Space, true);
  ASSERT_TRUE(engine_->RunUntil([] { return sh::GameController::instance->finishedRuns() > 0; }, 60 * 120));
  eng::Input::ScriptKey(eng::Input::KeyCode::Space, false);
  const int balance = sh::Economy::instance().money();
  EXPECT_GT(balance, 50) << "the run paid out";
  Settle();

  Click("Menu Button");
  engine_->Frame();
  ASSERT_EQ(engine_->scenes().activeScene().buildIndex(), 0);
  Settle();
  ASSERT_NE(sh::MainMenuCanvas::instance.get(), nullptr);
  EXPECT_EQ(Menu().moneyText->text, std::to_string(balance) + " $");
  Click("Play Button");
  Settle();
  EXPECT_EQ(Menu().levelsButtons[1]->state(), sh::ScrollLevelButtonState::unlocked);

  const auto prefs = SavedPreferences(dataDir_);
  ASSERT_TRUE(prefs.is_object());
  EXPECT_EQ(prefs["money"]["value"].get<int>(), balance);
  EXPECT_EQ(prefs["level_progress1"]["value"].get<int>(), 1);
  EXPECT_EQ(prefs["entered-game"]["value"].get<int>(), 1) << "coming back is not a new program start";
}

TEST_F(MenuLoop, TheDemonstrationRunsAtFullThrottleAndNeverPaysOut) {
  LoadMenu();
  auto* game = sh::GameController::instance.get();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->isInMenu);
  engine_->RunFrames(5);
  ASSERT_TRUE(game->vehicleController);
  EXPECT_FLOAT_EQ(game->vehicleController->maxMotorTorque, sh::MainMenuCanvas::kDemoMotorTorque);
  ASSERT_TRUE(Menu().enemyController);
  EXPECT_FLOAT_EQ(Menu().enemyController->inputMotor, 1.f);
  // The rider is thrown at the barrier; the menu holds the flight in slow motion for good.
  engine_->RunFrames(60 * 12);
  EXPECT_EQ(game->gameState(), sh::GameState::gameplay);
  EXPECT_NEAR(eng::Time::timeScale(), 0.02f, 1e-4f);
  EXPECT_EQ(game->finishedRuns(), 0);
  EXPECT_EQ(sh::Economy::instance().money(), 0);
}

}  // namespace
}  // namespace menutest
