#pragma once
// The two shop windows of a level, each a canvas over the HUD that the HUD's canvas manager
// opens and closes, with its preview stage far from the level:
//
//   Outfit Shop (OutfitManager)     the preview stickman on the left, the three slots on the
//                                   right (arrows and a buy button each), back button
//   Vehicle Shop (VehicleShop)      the vehicle on its stand with arrows, name and price, the
//                                   four statistics as bars, buy/ride and nitro buttons, back
//
// Both start hidden (the canvas manager fades them in).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace sh {
class CanvasManager;
class OutfitManager;
class StickmanAnimationController;
class VehicleManager;
class VehicleShop;
}  // namespace sh

namespace sh::content {

// Where the stages stand: well behind every level's run-up and far below its ground.
inline const eng::Vec3 kOutfitStage{-1400, -600, 0};
inline const eng::Vec3 kVehicleStage{-1000, -600, 0};

// The outfit shop under `parent`; its back button returns through `windows`.
OutfitManager& BuildOutfitShop(eng::GameObject& parent, CanvasManager& windows);
// The vehicle shop under `parent`, showing what `vehicles` spawns on its stand.
VehicleShop& BuildVehicleShop(eng::GameObject& parent, CanvasManager& windows, VehicleManager& vehicles);
// The animated stickman of the outfit shop's preview, standing at `feet`.
StickmanAnimationController& BuildPreviewStickman(eng::Vec3 feet);

// Both shops wired into a level: the canvas manager opens them, the vehicle manager loads the
// vehicle shop before its first spawn and every new driver is dressed in the worn outfit.
void BuildShopWindows(eng::GameObject& parent, CanvasManager& windows, VehicleManager& vehicles);

}  // namespace sh::content
