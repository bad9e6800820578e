#pragma once
// Where every control and panel of the level HUD sits, by name, at the 1280 x 720 reference
// resolution (the canvas scaler keeps this between following the width and the height, so a
// 4:3 window gives a canvas of about 1108 x 831 and a tall phone one of about 1413 x 652).
//
// The screen is shared with the world in three bands:
//   top strip     (kStrip high): pause, restart, the hint, the balance
//   world lane    the road, the ramp, the barrier and the flight: no control ever sits here
//   bottom strip  (kStrip high, below the road line of the follow camera): gas, jump, map edit,
//                 next vehicle, back
// Panels (map edit sliders, pause menu, end of run) sit between the strips.
//
// A new control takes a slot here and joins kSlots; the layout test then keeps it clear of the
// world and of every other control at 16:9, 4:3 and a tall phone shape.
#include <array>

#include "engine/core/Math.h"

namespace sh::content::hud {

struct Slot {
  const char* name;  // the control's object name under the HUD canvas
  eng::Vec2 anchor;  // anchor and pivot as fractions of the canvas, (0, 0) bottom-left
  eng::Vec2 pivot;
  eng::Vec2 position;  // from the anchor, reference pixels
  eng::Vec2 size;
};

// Margin from the screen's edges and between neighbours; the strips' height.
// The bottom strip stays under the road line of the follow camera at its default size, which
// at a tall phone shape is about 95 reference pixels up.
inline constexpr float kMargin = 10;
inline constexpr float kGap = 12;
inline constexpr float kControlHeight = 72;
inline constexpr float kStrip = kMargin + kControlHeight;

inline constexpr eng::Vec2 kBottomLeft{0, 0}, kBottomRight{1, 0}, kTopLeft{0, 1}, kTopRight{1, 1}, kTop{0.5f, 1},
    kCentre{0.5f, 0.5f};

// Top strip
inline constexpr Slot kPause{"Pause Button", kTopLeft, {0, 1}, {kMargin, -kMargin}, {kControlHeight, kControlHeight}};
inline constexpr Slot kRestart{"Flight Restart Button", kTopLeft, {0, 1}, {kMargin + kControlHeight + kGap, -kMargin},
                               {200, kControlHeight}};
inline constexpr Slot kMoney{"Money", kTopRight, {1, 1}, {-kMargin, -kMargin}, {240, 72}};
inline constexpr Slot kRewardedCoins{"Rewarded Coins", kTopRight, {1, 1}, {-kMargin, -kMargin - 72 - 6}, {240, 50}};
// Before the run, under the plus-money animation: +500 for a rewarded video.
inline constexpr Slot kRewardedVideo{"Rewarded Video Button", kTopRight, {1, 1}, {-kMargin, -kMargin - 72 - 6 - 50 - 10},
                                     {240, 64}};
// The hint fills the top strip between the pause button and the balance (see HintInsets).
inline constexpr Slot kHint{"Hint", kTop, {0.5f, 1}, {0, -kMargin}, {0, 72}};
inline constexpr float kHintLeft = kMargin + kControlHeight + kGap, kHintRight = kMargin + 240 + kGap;

// Before the run, in the sky below the pause button: the vehicle and outfit shops, one above
// the other.
inline constexpr Slot kShops{"Shop Buttons", kTopLeft, {0, 1}, {kMargin, -kStrip - kGap}, {220, 2 * 64 + kGap}};

// Bottom strip
inline constexpr Slot kGas{"Gas Button", kBottomRight, {1, 0}, {-kMargin, kMargin}, {300, kControlHeight}};
inline constexpr Slot kDismount{"Dismount Button", kBottomLeft, {0, 0}, {kMargin, kMargin}, {300, kControlHeight}};
inline constexpr Slot kEditMap{"Edit Map Button", kBottomLeft, {0, 0}, {kMargin, kMargin}, {250, kControlHeight}};
inline constexpr Slot kVehicleVariant{"Vehicle Variant Button", kBottomLeft, {0, 0},
                                      {kMargin + 250 + kGap, kMargin}, {250, kControlHeight}};
inline constexpr Slot kBack{"Back Button", kBottomRight, {1, 0}, {-kMargin, kMargin}, {220, kControlHeight}};

// Panels between the strips
inline constexpr Slot kMapEditPanel{"Map Edit Panel", kTop, {0.5f, 1}, {0, -kStrip - kGap}, {640, 210}};
inline constexpr Slot kPausePanel{"Pause Panel", kCentre, kCentre, {0, 0}, {480, 420}};
// Its full height holds the goal row; a level without a goal shows it shorter by that row.
inline constexpr Slot kEndPanel{"End Panel", kCentre, kCentre, {0, -8}, {760, 600}};

inline constexpr std::array kSlots{kPause,           kRestart, kMoney, kRewardedCoins, kRewardedVideo, kShops, kHint, kGas,
                                   kDismount,        kEditMap, kVehicleVariant, kBack, kMapEditPanel, kPausePanel,
                                   kEndPanel};

}  // namespace sh::content::hud
