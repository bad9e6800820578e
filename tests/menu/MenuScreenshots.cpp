// Saves the main page, the level page (an open, an affordable and a locked level side by side)
// and the options page in English, Russian and Chinese, to look at (SH_SCREENSHOT_DIR, else the
// temporary folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/levels/Levels.h"
#include "engine/core/Preferences.h"
#include "game/SavedKeys.h"
#include "tests/menu/MenuFixture.h"
#include "ui/ScrollButton.h"
#include "ui/ScrollUIController.h"

namespace menutest {
namespace {

class MenuScreenshots : public MenuFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // The picture needs levels 1 to 3 on the carousel; a build without them shows level 0's
    // scene in their place (the buttons take their names and prices from the tables).
    for (int level = 1; level <= 3; ++level)
      if (!eng::SceneRegistry::Has(level + 1))
        eng::SceneRegistry::Register(level + 1, "Level" + std::to_string(level), content::levels::BuildLevel0);
  }
  void Shoot(const std::string& name) {
    eng::RenderDevice::Get()->SetDrawing(true);
    engine_->Frame();
    EXPECT_FALSE(SaveScreenshot("menu-" + std::string(GetParam()) + "-" + name).empty()) << name;
    eng::RenderDevice::Get()->SetDrawing(false);
  }
};

TEST_P(MenuScreenshots, MainLevelAndOptionsPages) {
  ASSERT_TRUE(eng::SystemInfo::SetLanguageOverride(GetParam()));
  // Level 1 bought; 600 $ buy level 2 (500) but not level 3 (750).
  eng::Preferences::SetInt(sh::keys::money, 600);
  eng::Preferences::SetInt(sh::keys::level_progress(1), 1);
  LoadMenu();
  engine_->RunFrames(150);  // the demonstration's vehicles arrive
  Shoot("main");

  Click("Play Button");
  Settle();
  auto& carousel = *engine_->FindObjectOfType<sh::ScrollUIController>();
  ASSERT_GE(Menu().levelsButtons.size(), 4u);
  {
    const float step = CentreOf(Menu().levelsButtons[1]->gameObject()).x - CentreOf(Menu().levelsButtons[0]->gameObject()).x;
    const eng::Vec2 centre = CentreOf(carousel.gameObject());
    for (int i = 0; i < 2; ++i) {
      Drag(centre, centre - eng::Vec2{step * 1.05f, 0});
      Settle();
    }
    EXPECT_EQ(carousel.selected.get(), Menu().levelsButtons[2].get());
    EXPECT_EQ(Menu().levelsButtons[1]->state(), sh::ScrollLevelButtonState::unlocked);
    EXPECT_EQ(Menu().levelsButtons[2]->state(), sh::ScrollLevelButtonState::locked_can_purchase);
  }
  Shoot("levels");

  Click("Back Button");
  Settle();
  Click("Options Button");
  Settle();
  Shoot("options");
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuScreenshots, ::testing::Values("en", "ru", "zh"));

}  // namespace
}  // namespace menutest
