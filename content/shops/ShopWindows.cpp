/*
 * Builds the two shops, hands both to the canvas manager and hooks them to the vehicle manager's
 * events. The handlers outlast this call, so they hold refs and test them before each use.
 */
#include "content/shops/ShopWindows.h"

#include "outfits/OutfitManager.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPlayer.h"
#include "ui/CanvasManager.h"
#include "vehicles/VehicleManager.h"
#include "vehicles/VehicleShop.h"

namespace sh::content {

void BuildShopWindows(eng::GameObject& parent, CanvasManager& windows, VehicleManager& vehicles) {
  OutfitManager& outfits = BuildOutfitShop(parent, windows);
  VehicleShop& shop = BuildVehicleShop(parent, windows, vehicles);
  windows.outfitManager = &outfits;
  windows.vehicleShop = &shop;

  eng::Ref<VehicleShop> shopRef(&shop);
  vehicles.onBeforeFirstSpawn.Subscribe([shopRef] {
    if (shopRef) shopRef->LoadData();
  });
  eng::Ref<OutfitManager> outfitsRef(&outfits);
  vehicles.onDriverSpawned.Subscribe([outfitsRef](StickmanPlayer& driver) {
    // A driver without a physics controller has nothing to dress and is skipped.
    if (StickmanPhysicsController* body = driver.PhysicsController(); body && outfitsRef)
      outfitsRef->ApplySkinToPlayer(*body);
  });
}

}  // namespace sh::content
