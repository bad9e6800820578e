// Pictures of both shops with their statistics, in English and in Russian, to look at
// (SH_SCREENSHOT_DIR, else the temporary folder).
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "outfits/OutfitItem.h"
#include "outfits/ShowcaseView.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"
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

// A run in one item of each slot: on the vehicle and in flight every part hangs on its limb.
TEST_F(ShopScreenshots, OneItemOfEachSlotOnTheVehicleAndInFlight) {
  for (const char* unit : {"head", "body", "legs"}) {
    const int item = std::string(unit) == "head" ? 4 : 3;  // viking helmet, superhero suit, armour leggings
    eng::Preferences::SetInt(std::string("state_") + unit + "_" + std::to_string(item), 2);
    eng::Preferences::SetInt(std::string("equiped") + unit, item);
  }
  Load();
  ASSERT_EQ(Player().PhysicsController()->GetCurrentEquipedItems().size(), 3u);
  // A close-up of the rider in a corner of the frame, centred on the pelvis at each picture.
  eng::GameObject& inset = eng::CreateObject("Close-up Canvas");
  eng::ui::RectTransform::Of(inset);
  inset.AddComponent<eng::ui::Canvas>().SetSortingOrder(30);
  inset.AddComponent<eng::ui::CanvasScaler>().matchWidthOrHeight = 0.5f;
  eng::GameObject& frame = eng::CreateObject("Close-up", &inset.transform());
  eng::ui::RectTransform::Of(frame).Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-24, 40}, {400, 400});
  frame.AddComponent<eng::ui::Image>().SetColor(eng::Color::Hex(0xCFE6F5));
  auto& closeUp = frame.AddComponent<sh::ShowcaseView>();
  closeUp.worldHalfHeight = 1.4f;
  closeUp.followTarget = &Player().PhysicsController()->GetLimb("spine0")->transform();
  auto shoot = [&](const std::string& name) { Screenshot(name); };
  shoot("outfit-ride-start.png");
  eng::Input::ScriptKey(eng::Input::KeyCode::Space, true);
  engine_->RunGameSeconds(2.0);
  shoot("outfit-ride-drive.png");
  ASSERT_TRUE(DriveUntilWheelBreaks());
  for (int shot = 1; shot <= 3; ++shot) {
    engine_->RunGameSeconds(0.35);
    shoot("outfit-flight-" + std::to_string(shot) + ".png");
  }
  // Every part still hangs under the sprite of the limb it names.
  for (const auto& worn : Player().PhysicsController()->GetCurrentEquipedItems()) {
    auto* item = dynamic_cast<sh::OutfitItem*>(worn.get());
    ASSERT_NE(item, nullptr);
    std::vector<sh::OutfitItem*> parts{item};
    if (auto* compound = dynamic_cast<sh::CompoundOutfitItem*>(item))
      for (const auto& sub : compound->SubItems())
        if (sub) parts.push_back(sub.get());
    for (sh::OutfitItem* part : parts) {
      sh::StickmanPhysicsLimb* limb = Player().PhysicsController()->GetLimb(part->targetLimbName);
      ASSERT_NE(limb, nullptr);
      EXPECT_EQ(part->transform().parent(), limb->GetLimbTransform()->GetChild(0)) << part->targetLimbName;
    }
  }
}

}  // namespace
}  // namespace shoptest
