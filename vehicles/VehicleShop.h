#pragma once
// The vehicle shop: a window of the level's HUD that shows one vehicle at a time on a stand (the
// shop's anchor), with its name, price and four statistics as bars relative to the best vehicle.
// Arrows switch vehicles; one button buys the shown vehicle (or goes back to the run when it is
// the one in use), another buys its nitro and then switches nitro on and off. Switching onto an
// owned vehicle chooses it. Ownership and choices live in the preferences:
//   "composition-id", "vehicle_purchase_<name>", "vehicle_nitro_purchased<id>", "use-nitro<id>"
//   and "use-nitro" (nitro of the chosen vehicle, read when a vehicle is spawned).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/CanvasManager.h"
#include "vehicles/VehicleStats.h"

namespace eng::ui {
class Graphic;
class Text;
}  // namespace eng::ui

namespace sh {

class NitroPurchaseButton;
class OutfitPurchaseButton;
class VehicleManager;
class VehicleStatDisplayer;

class VehicleShop : public eng::Component, public IShopWindow {
 public:
  eng::Ref<eng::GameObject> vehicleSpawnAnchor;
  std::vector<VehicleStats> stats;
  int equipedVehicleID = 0;  // the shown vehicle
  int maxVehicleID = 0;      // the number of vehicles
  eng::Ref<eng::ui::Text> vehicleName, vehiclePrice, moneyText;
  eng::Ref<VehicleStatDisplayer> speedStat, massStat, suspensionStat, powerStat;
  float maxSpeedValue = 0, maxMassValue = 0, maxSuspensionValue = 0, maxPowerValue = 0;
  eng::Ref<NitroPurchaseButton> nitroPurchaseButton;
  eng::Ref<OutfitPurchaseButton> vehiclePurchaseButton;
  std::vector<eng::Ref<eng::ui::Graphic>> fadeExceptions;
  // The level's vehicle manager, which spawns what the shop shows.
  eng::Ref<VehicleManager> vehicleManager;

  void Awake() override;
  void LateUpdate() override;

  void LoadData();
  void SaveData();
  void OnOpenWindow();
  void OnCloseWindow();
  void SwitchVehicle(int direction);
  void PurchaseButtonClick();
  void NitroButtonClick();
  void UpdateVehicleStats();
  void UpdateMoneyText();
  void FadeAlpha(bool inOrOut, eng::GameObject* target);

  // A spawn asked for and not yet done (it happens after this frame's updates).
  bool spawnPending() const { return pendingVehicleID_ >= 0; }

  // The shown vehicle, or null when the list is empty.
  VehicleStats* shown();

  // IShopWindow
  void OnOpenShopWindow() override { OnOpenWindow(); }
  void OnCloseShopWindow() override { OnCloseWindow(); }
  void ShowMoneyText() override { UpdateMoneyText(); }
  void FadeAlpha(bool inOrOut) override { FadeAlpha(inOrOut, nullptr); }

 private:
  // Spawns wait for the end of the frame's updates: a composition created from a button press
  // would otherwise meet the frame's physics steps before its riders are seated.
  void SpawnPreview(int vehicleID);
  void SpawnLater(int vehicleID, bool previewMode);
  void SpawnPending();
  int pendingVehicleID_ = -1;
  bool pendingPreview_ = false;
  bool NitroBought(int vehicleID) const;
};

}  // namespace sh
