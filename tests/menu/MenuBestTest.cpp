// The level page shows each level's best run on its button (the money, the distance and the air
// time) once the level has one; the pictures are saved to look at in the three languages.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Preferences.h"
#include "game/SavedKeys.h"
#include "tests/menu/MenuFixture.h"
#include "ui/ScrollButton.h"

namespace menutest {
namespace {

class MenuBest : public MenuFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuBest, TheLevelPageShowsTheBestRunOnEachPlayedLevel) {
  struct Case {
    const char* lang;
    const char* money;
    const char* figures;
  };
  const Case cases[] = {{"en", "best 865 $", "104.75 m  4.6 s"},
                        {"ru", "рекорд 865 $", "104,75 м  4,6 с"},
                        {"zh", "最佳 865 $", "104.75 米  4.6 秒"}};
  const std::string lang = GetParam();
  const Case* c = nullptr;
  for (const Case& k : cases)
    if (lang == k.lang) c = &k;
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(eng::SystemInfo::SetLanguageOverride(lang));
  eng::Preferences::SetInt(sh::keys::best_money(0), 865);
  eng::Preferences::SetFloat(sh::keys::best_distance(0), 104.75f);
  eng::Preferences::SetFloat(sh::keys::best_air_time(0), 4.6f);
  eng::Preferences::SetInt(sh::keys::level_progress(1), 1);
  LoadMenu();
  Click("Play Button");
  Settle();
  ASSERT_GE(Menu().levelsButtons.size(), 2u);
  sh::ScrollButton& played = *Menu().levelsButtons[0];
  sh::ScrollButton& fresh = *Menu().levelsButtons[1];
  ASSERT_TRUE(played.bestGroup && played.bestMoneyText && played.bestFiguresText);
  EXPECT_TRUE(played.bestGroup->activeInHierarchy());
  EXPECT_EQ(played.bestMoneyText->text, c->money);
  EXPECT_EQ(played.bestFiguresText->text, c->figures);
  EXPECT_FALSE(fresh.bestGroup->activeSelf()) << "a level never played shows no best";

  eng::RenderDevice::Get()->SetDrawing(true);
  engine_->Frame();
  EXPECT_FALSE(SaveScreenshot("menu-" + lang + "-levels-best").empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuBest, ::testing::Values("en", "ru", "zh"));

}  // namespace
}  // namespace menutest
