// Both shops through their real windows in level 0, pressed with the scripted pointer: what the
// player owns, wears and rides, what the money buys, and that all of it survives a restart.
#include <fstream>
#include <sstream>

#include "camera_fx/EffectsManager.h"
#include "outfits/OutfitItem.h"
#include "outfits/OutfitPurchaseButton.h"
#include "stickman/StickmanAnimationController.h"
#include "stickman/StickmanPhysicsController.h"
#include "tests/shops/ShopScene.h"
#include "vehicles/NitroPurchaseButton.h"
#include "vehicles/VehicleManager.h"

namespace shoptest {
namespace {

using eng::Preferences::GetInt;
using eng::Preferences::HasKey;
using sh::OutfitItemPurchaseState;

class Shops : public ShopScene {
 protected:
  void OpenOutfits() {
    Click("Outfit Shop Button");
    SettleFades();
    ASSERT_EQ(Windows().currentOpenedWindow, sh::GameCanvasWindow::outfit);
  }
  void OpenVehicles() {
    Click("Vehicle Shop Button");
    SettleFades();
    ASSERT_EQ(Windows().currentOpenedWindow, sh::GameCanvasWindow::vehicle);
  }
  void Back(const char* window) {
    Click("Back Button", &Named(window));
    SettleFades();
    ASSERT_EQ(Windows().currentOpenedWindow, sh::GameCanvasWindow::inGame);
  }
  void Browse(const char* row, const char* arrow = "Next") { Click(arrow, &Named(row)); }
  void Buy(const char* row) { Click("Purchase Button", &Named(row)); }
  void BuyVehicle() { Click("Purchase Button", &Named("Vehicle Shop")); }
  void NitroButton() { Click("Nitro Button", &Named("Vehicle Shop")); }
  void NextVehicle() {
    Click("Next", &Named("Vehicle Shop"));
    engine_->Frame();
  }

  static std::string SavedFile() {
    eng::Preferences::Save();
    std::ifstream in(eng::Preferences::FilePath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static int Played(const std::string& name) {
    int n = 0;
    for (const auto& s : sh::EffectsManager::instance().playedSounds())
      if (s.name == name) ++n;
    return n;
  }
  static void RegisterShopSounds() {
    for (const char* n : {"click", "purchase", "no-money"}) sh::EffectsManager::instance().RegisterSound(n, nullptr);
  }
  // The items the driver's physical model wears, by template name.
  static std::vector<std::string> DriverWears() {
    std::vector<std::string> out;
    for (const auto& item : Player().PhysicsController()->GetCurrentEquipedItems())
      if (item) out.push_back(item->gameObject().name());
    return out;
  }
  static std::string VehicleName() { return Vehicle().gameObject().name(); }
};

TEST_F(Shops, AFreshStartOwnsAndRidesTheFirstVehicleAndWearsNothing) {
  Load();
  EXPECT_EQ(GetInt("vehicle_purchase_Bicycle", -1), 2);
  EXPECT_EQ(GetInt("composition-id", 0), 0);
  EXPECT_EQ(GetInt("use-nitro", 0), 0);
  EXPECT_EQ(VehicleName(), "Bicycle");
  EXPECT_TRUE(DriverWears().empty());
  for (const auto& unit : Outfits().itemUnits) {
    EXPECT_EQ(unit.equipedItemID, 0);
    EXPECT_EQ(unit.items[0].state, OutfitItemPurchaseState::equiped);
  }
  OpenOutfits();
  for (const auto& b : Outfits().purchaseButtons) EXPECT_EQ(b->state(), sh::OutfitPurchaseButtonState::unlocked);
  Back("Outfit Shop");
  OpenVehicles();
  EXPECT_EQ(Vehicles().vehiclePurchaseButton->state(), sh::OutfitPurchaseButtonState::unlocked);
  EXPECT_EQ(Vehicles().nitroPurchaseButton->state(), sh::NitroPurchaseButtonState::unavailable);
  // One shop at a time: the outfit shop does not open over the vehicle shop.
  Windows().OpenOutfitWindow();
  EXPECT_EQ(Windows().currentOpenedWindow, sh::GameCanvasWindow::vehicle);
}

TEST_F(Shops, DamagedSavesShowTheFirstVehicleWithoutStrayNitroAndWearNothing) {
  eng::Preferences::SetInt("equipedhead", 9);
  eng::Preferences::SetInt("equipedlegs", -2);
  eng::Preferences::SetInt("composition-id", 40);
  eng::Preferences::SetInt("use-nitro", 1);  // left over from a vehicle chosen before
  Load();
  // A vehicle id past the list rides vehicle 0 (issue 14), in the shop as on the road.
  EXPECT_EQ(VehicleName(), "Bicycle");
  EXPECT_EQ(GetInt("use-nitro", -1), 0) << "the bicycle has no nitro";
  EXPECT_FALSE(Vehicle().nitroUsed);
  EXPECT_EQ(Vehicles().equipedVehicleID, 0);
  EXPECT_EQ(GetInt("composition-id", -1), 0);
  EXPECT_EQ(Outfits().itemUnits[0].equipedItemID, 0);
  EXPECT_EQ(Outfits().itemUnits[2].equipedItemID, 0);
  EXPECT_TRUE(DriverWears().empty());
  OpenOutfits();
  Browse("HEAD Row");
  EXPECT_EQ(Outfits().itemUnits[0].equipedItemID, 1);
}

TEST_F(Shops, BrowsingOntoAnOwnedItemWearsItAtOnceAndALockedOneIsOnlyShown) {
  eng::Preferences::SetInt("state_head_2", 1);  // the helmet was bought before
  Load();
  OpenOutfits();
  Browse("HEAD Row");  // the cap: locked, only shown
  EXPECT_EQ(GetInt("equipedhead", 0), 0);
  EXPECT_EQ(Outfits().purchaseButtons[0]->state(), sh::OutfitPurchaseButtonState::locked);
  ASSERT_EQ(Outfits().previewStickman->GetCurrentEquipedItems().size(), 1u);
  EXPECT_EQ(Outfits().previewStickman->GetCurrentEquipedItems()[0]->gameObject().name(), "OutfitCap");
  Browse("HEAD Row");  // the helmet: owned, worn at once
  EXPECT_EQ(GetInt("equipedhead", -1), 2);
  EXPECT_EQ(GetInt("state_head_2", -1), 2);
  EXPECT_EQ(GetInt("state_head_0", -1), 1) << "the item worn before is owned, not worn";
  EXPECT_EQ(Outfits().purchaseButtons[0]->state(), sh::OutfitPurchaseButtonState::unlocked);
  // Past the end of the list: the last item stays.
  for (int i = 0; i < 4; ++i) Browse("HEAD Row");
  EXPECT_EQ(Outfits().itemUnits[0].equipedItemID, 4);
  Back("Outfit Shop");
  // Closed on a locked item: the worn helmet, not the shown viking helmet, goes on the player.
  EXPECT_EQ(DriverWears(), std::vector<std::string>{"OutfitHelmet"});
  EXPECT_EQ(Outfits().itemUnits[0].equipedItemID, 2);
}

TEST_F(Shops, BuyingWithExactlyThePriceLeavesZeroAndARefusedPurchaseChangesNothing) {
  Load();
  RegisterShopSounds();
  engine_->RunGameSeconds(1.1);  // sounds are accepted after the first second of a scene
  SetMoney(799);
  OpenOutfits();
  Browse("HEAD Row");
  Browse("HEAD Row");  // the helmet, 800
  const std::string before = SavedFile();
  Buy("HEAD Row");
  EXPECT_EQ(Played("no-money"), 1);
  EXPECT_EQ(Money(), 799);
  EXPECT_EQ(GetInt("state_head_2", -1), 0);
  EXPECT_EQ(GetInt("equipedhead", 0), 0);
  EXPECT_EQ(SavedFile(), before) << "no key written";
  EXPECT_EQ(Outfits().purchaseButtons[0]->state(), sh::OutfitPurchaseButtonState::locked);

  SetMoney(800);
  Buy("HEAD Row");
  EXPECT_EQ(Played("purchase"), 1);
  EXPECT_EQ(Money(), 0);
  EXPECT_EQ(GetInt("state_head_2", -1), 2);
  EXPECT_EQ(GetInt("equipedhead", -1), 2);
  EXPECT_EQ(Outfits().purchaseButtons[0]->state(), sh::OutfitPurchaseButtonState::unlocked);
  // Pressing buy on an owned item charges nothing.
  SetMoney(5000);
  Buy("HEAD Row");
  EXPECT_EQ(Money(), 5000);
  Back("Outfit Shop");

  // The vehicle shop refuses the same way.
  SetMoney(3999);
  OpenVehicles();
  NextVehicle();
  NextVehicle();  // the motorbike, 4000
  ASSERT_EQ(Vehicles().equipedVehicleID, 2);
  const std::string vehicleBefore = SavedFile();
  const int refusals = Played("no-money");
  BuyVehicle();
  EXPECT_EQ(Played("no-money"), refusals + 1);
  EXPECT_EQ(Money(), 3999);
  EXPECT_EQ(GetInt("vehicle_purchase_Motorbike", 0), 0);
  EXPECT_EQ(GetInt("composition-id", 0), 0);
  EXPECT_EQ(SavedFile(), vehicleBefore);
  NitroButton();  // nitro of a vehicle not owned: only the click
  EXPECT_EQ(Money(), 3999);
  EXPECT_FALSE(HasKey("vehicle_nitro_purchased2"));
  // Closing the shop on a vehicle not owned puts the chosen one back.
  Back("Vehicle Shop");
  engine_->Frame();
  EXPECT_EQ(VehicleName(), "Bicycle");
}

TEST_F(Shops, TheMotorbikeWithNitroIsBoughtToggledRiddenAndKeptOverARestart) {
  Load();
  // Outfit bits to keep over the restart too.
  SetMoney(300 + 4000 + 1500);
  OpenOutfits();
  Browse("HEAD Row");
  Buy("HEAD Row");  // the cap
  Back("Outfit Shop");
  EXPECT_EQ(DriverWears(), std::vector<std::string>{"OutfitCap"});

  OpenVehicles();
  NextVehicle();
  NextVehicle();
  EXPECT_EQ(VehicleName(), "Motorbike") << "shown on the stand";
  EXPECT_EQ(Vehicles().vehiclePurchaseButton->state(), sh::OutfitPurchaseButtonState::locked);
  BuyVehicle();
  EXPECT_EQ(Money(), 1500);
  EXPECT_EQ(GetInt("composition-id", -1), 2);
  EXPECT_EQ(GetInt("vehicle_purchase_Motorbike", -1), 2);
  EXPECT_EQ(GetInt("vehicle_purchase_Bicycle", -1), 1);
  EXPECT_EQ(Vehicles().nitroPurchaseButton->state(), sh::NitroPurchaseButtonState::locked);
  NitroButton();  // buys nitro: on at once
  EXPECT_EQ(Money(), 0);
  EXPECT_EQ(GetInt("vehicle_nitro_purchased2", -1), 1);
  EXPECT_EQ(GetInt("use-nitro2", -1), 1);
  EXPECT_EQ(GetInt("use-nitro", -1), 1);
  EXPECT_EQ(Vehicles().nitroPurchaseButton->state(), sh::NitroPurchaseButtonState::unlocked_used);
  NitroButton();  // off
  EXPECT_EQ(GetInt("use-nitro", -1), 0);
  EXPECT_EQ(Vehicles().nitroPurchaseButton->state(), sh::NitroPurchaseButtonState::unlocked_unused);
  NitroButton();  // on again
  EXPECT_EQ(GetInt("use-nitro", -1), 1);
  EXPECT_EQ(Money(), 0);
  // Switching back to the owned bicycle chooses it (no nitro there), and forth again.
  Click("Previous", &Named("Vehicle Shop"));
  engine_->Frame();
  EXPECT_EQ(GetInt("composition-id", -1), 2) << "the cart is not owned: only shown";
  Click("Previous", &Named("Vehicle Shop"));
  engine_->Frame();
  EXPECT_EQ(GetInt("composition-id", -1), 0);
  EXPECT_EQ(GetInt("use-nitro", -1), 0);
  NextVehicle();
  NextVehicle();
  EXPECT_EQ(GetInt("composition-id", -1), 2);
  EXPECT_EQ(GetInt("use-nitro", -1), 1) << "the motorbike's own nitro choice comes back";
  Back("Vehicle Shop");
  engine_->Frame();
  EXPECT_EQ(VehicleName(), "Motorbike");
  EXPECT_TRUE(Vehicle().nitroUsed);

  Restart();
  EXPECT_EQ(Money(), 0);
  EXPECT_EQ(VehicleName(), "Motorbike");
  EXPECT_TRUE(Vehicle().nitroUsed);
  EXPECT_EQ(DriverWears(), std::vector<std::string>{"OutfitCap"});
  // The run itself: full throttle with nitro's extra torque, into the barrier.
  eng::Input::ScriptKey(eng::Input::KeyCode::Space, true);
  engine_->RunGameSeconds(1.0);
  EXPECT_GT(Vehicle().currentMotorTorque(), Vehicle().maxMotorTorque * 1.1f);
  EXPECT_TRUE(DriveUntilWheelBreaks());
  EXPECT_EQ(eng::Engine::Get().FindObject("Vehicle Shop Button"), nullptr) << "no shops once the run has started";
  EXPECT_EQ(eng::Engine::Get().FindObject("Outfit Shop Button"), nullptr);
}

// Every control and panel of both shop windows lies on the screen and clear of the others, at a
// wide phone, 16:9 and a 4:3 tablet (the outfit rows once ran into the BACK button).
TEST_F(Shops, TheShopWindowsLayOutTheirPanelsWithoutOverlapAtEveryShape) {
  struct Box {
    std::string name;
    float x0, y0, x1, y1;
  };
  auto boxOf = [](eng::GameObject& o) {
    const auto c = eng::ui::RectTransform::Of(o).GetScreenCorners();
    return Box{o.name(), std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
               std::max(c[0].y, c[2].y)};
  };
  const std::vector<std::pair<const char*, std::vector<const char*>>> windows = {
      {"Outfit Shop", {"Showcase", "HEAD Row", "BODY Row", "LEGS Row", "Back Button"}},
      {"Vehicle Shop", {"Showcase", "Statistics", "Purchase Button", "Nitro Button", "Back Button"}}};
  Load();
  for (const auto& [w, h] : {std::pair{2340, 1080}, std::pair{1280, 720}, std::pair{1024, 768}}) {
    eng::RenderDevice::Get()->SetSize(w, h);
    engine_->Frame();
    for (const auto& [window, parts] : windows) {
      SCOPED_TRACE(std::string(window) + " at " + std::to_string(w) + " x " + std::to_string(h));
      if (std::string(window) == "Outfit Shop") OpenOutfits();
      else OpenVehicles();
      if (HasFatalFailure()) return;
      std::vector<Box> boxes;
      for (const char* part : parts) boxes.push_back(boxOf(Named(part, &Named(window))));
      for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& a = boxes[i];
        EXPECT_TRUE(a.x0 >= 0 && a.y0 >= 0 && a.x1 <= static_cast<float>(w) && a.y1 <= static_cast<float>(h))
            << a.name << " leaves the screen";
        for (size_t j = i + 1; j < boxes.size(); ++j) {
          const Box& b = boxes[j];
          EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) << a.name << " overlaps " << b.name;
        }
      }
      Back(window);
    }
  }
}

}  // namespace
}  // namespace shoptest
