// Pictures of both shops with their statistics, in English and in Russian, to look at
// (SH_SCREENSHOT_DIR, else the temporary folder).
#include "engine/platform/SystemInfo.h"
#include "tests/shops/ShopScene.h"

namespace shoptest {
namespace {

class ShopScreenshots : public ShopScene {
 protected:
  void TearDown() override {
    eng::SystemInfo::SetLanguageOverride("");
    ShopScene::TearDown();
  }
};

TEST_F(ShopScreenshots, BothShopsInEnglishAndRussian) {
  for (const std::string lang : {"en", "ru"}) {
    ASSERT_TRUE(eng::SystemInfo::SetLanguageOverride(lang));
    Load();
    SetMoney(5000);
    // The outfit shop showing a locked crown and an owned T-shirt.
    eng::Preferences::SetInt("state_body_1", 1);
    Click("Outfit Shop Button");
    SettleFades();
    Click("Next", &Named("HEAD Row"));
    Click("Next", &Named("HEAD Row"));
    Click("Next", &Named("HEAD Row"));
    Click("Next", &Named("BODY Row"));
    Click("Next", &Named("LEGS Row"));
    SettleFades();
    Screenshot("shop-outfits-" + lang + ".png");
    Click("Back Button", &Named("Outfit Shop"));
    SettleFades();
    // The vehicle shop on the motorbike (not owned), its stand settled.
    Click("Vehicle Shop Button");
    Click("Next", &Named("Vehicle Shop"));
    Click("Next", &Named("Vehicle Shop"));
    engine_->RunGameSeconds(1.5);
    Screenshot("shop-vehicles-" + lang + ".png");
    Click("Back Button", &Named("Vehicle Shop"));
    SettleFades();
    Screenshot("shop-back-" + lang + ".png");
  }
}

}  // namespace
}  // namespace shoptest
