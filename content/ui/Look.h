#pragma once
// The one look of every canvas of the game: the palette, the type scale, the shapes and the
// named text and button styles that the HUD, the main menu, the shops, the channel screens and
// the promotion card are built with (the builders are in UiKit.h).
//
// Panels are dark slate rounded boxes with a near-black outline; buttons are saturated rounded
// boxes carrying a bold white caption; money is gold; a gain is light green. Colours are opaque:
// the fader drives every element's opacity, so a see-through look comes from a CanvasGroup
// (the dimmers).
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace sh::content::look {

using eng::Color;

// Surfaces
inline constexpr Color kBackdrop = Color::Hex(0x17222A);       // full-screen windows (shops, start screen)
inline constexpr Color kPromoBackdrop = Color::Hex(0x0E151A);  // behind the promotion card
inline constexpr Color kPanel = Color::Hex(0x263238);
inline constexpr Color kEdge = Color::Hex(0x11181C);    // outlines of panels, buttons and titles
inline constexpr Color kInset = Color::Hex(0x37474F);   // rows inside a panel
inline constexpr Color kTrack = Color::Hex(0x102027);   // slider and bar backs
inline constexpr Color kStage = Color::Hex(0xCFE6F5);   // the shops' preview stages
inline constexpr Color kScreen = Color::Hex(0x0B1014);  // a video's rectangle
inline constexpr Color kLock = Color::Hex(0x1B1F24);    // the shade over a locked level
inline constexpr Color kDimmer = Color::Hex(0x000000);
inline constexpr float kDimmerAlpha = 0.6f;

// Texts
inline constexpr Color kText = Color::Hex(0xFFFFFF);
inline constexpr Color kMuted = Color::Hex(0xB0BEC5);
inline constexpr Color kMoney = Color::Hex(0xFFC93C);   // balances, prices, the accent of the channel screens
inline constexpr Color kOnGold = Color::Hex(0x3E2723);  // a price printed on a gold button
inline constexpr Color kGain = Color::Hex(0x7CFC7C);
inline constexpr Color kOnGreen = Color::Hex(0xC8E6C9);  // a second line on a green button
inline constexpr Color kKeyHint = Color::Hex(0xE8F5E9);  // the key named under a held button

// Buttons and marks
inline constexpr Color kGo = Color::Hex(0x43A047);       // play, gas, continue, owned, switch on
inline constexpr Color kAction = Color::Hex(0x1E88E5);   // open a page or a panel, browse, slider fill
inline constexpr Color kNeutral = Color::Hex(0x546E7A);  // back, close, menu
inline constexpr Color kDanger = Color::Hex(0xE53935);   // the jump
inline constexpr Color kVideo = Color::Hex(0x8E24AA);    // rewarded video
inline constexpr Color kBuy = Color::Hex(0xF9A825);
inline constexpr Color kNitro = Color::Hex(0xFF7043);
inline constexpr Color kBar = Color::Hex(0x4FC3F7);      // statistics bars
inline constexpr Color kFail = Color::Hex(0xD32F2F);     // missed goal, switch off
inline constexpr Color kSuccess = Color::Hex(0x2E7D32);  // reached goal

// Shapes, canvas units
inline constexpr float kRadius = 18;     // panels and buttons
inline constexpr float kRowRadius = 12;  // rows inside a panel
inline constexpr float kOutline = 3;
inline constexpr float kTitleOutline = 3;  // titles drawn straight over the world
inline constexpr float kTouchHeight = 84;  // the height of a panel's main buttons

// The type scale, canvas units at the 1280 x 720 reference
namespace font {
inline constexpr int kDisplay = 56;     // the game's name
inline constexpr int kTitle = 52;       // a page's or a window's title
inline constexpr int kPanelTitle = 48;  // a panel's title
inline constexpr int kHeadline = 44;    // big figures: the shown vehicle, the run's money
inline constexpr int kBalance = 40;     // the balance in its corner
inline constexpr int kButton = 34;
inline constexpr int kValue = 32;    // a result's figure
inline constexpr int kBody = 30;     // a result's name, captions of controls
inline constexpr int kStrip = 28;    // buttons of the HUD's strips, hints
inline constexpr int kCaption = 24;  // small captions
inline constexpr int kBadge = 22;    // marks beside a figure ("New best!")
inline constexpr int kKeyHint = 17;
}  // namespace font

// A text's look: size, colour, weight, alignment and an optional dark outline.
struct TextStyle {
  int size = font::kBody;
  Color color = kText;
  bool bold = true;
  eng::ui::TextAnchor align = eng::ui::TextAnchor::MiddleCenter;
  float outline = 0;

  constexpr TextStyle Size(int s) const {
    TextStyle t = *this;
    t.size = s;
    return t;
  }
  constexpr TextStyle Colour(Color c) const {
    TextStyle t = *this;
    t.color = c;
    return t;
  }
  constexpr TextStyle Align(eng::ui::TextAnchor a) const {
    TextStyle t = *this;
    t.align = a;
    return t;
  }
  constexpr TextStyle Outlined(float width = kTitleOutline) const {
    TextStyle t = *this;
    t.outline = width;
    return t;
  }
  constexpr TextStyle Regular() const {
    TextStyle t = *this;
    t.bold = false;
    return t;
  }
};

namespace text {
using A = eng::ui::TextAnchor;
inline constexpr TextStyle kTitle{font::kTitle};
inline constexpr TextStyle kPanelTitle{font::kPanelTitle};
inline constexpr TextStyle kButton{font::kButton};
inline constexpr TextStyle kBalance{font::kBalance, kMoney, true, A::MiddleRight};
inline constexpr TextStyle kStatName{font::kBody, kMuted, false, A::MiddleLeft};
inline constexpr TextStyle kStatValue{font::kValue, kText, true, A::MiddleRight};
inline constexpr TextStyle kCaption{font::kCaption, kMuted, true, A::MiddleLeft};
inline constexpr TextStyle kBody{font::kBody, kText, false};
}  // namespace text

// A button's look: its fill and its caption's size.
struct ButtonStyle {
  Color fill = kAction;
  int fontSize = font::kButton;

  constexpr ButtonStyle Size(int s) const {
    ButtonStyle b = *this;
    b.fontSize = s;
    return b;
  }
};

namespace button {
inline constexpr ButtonStyle kGo{look::kGo};
inline constexpr ButtonStyle kAction{look::kAction};
inline constexpr ButtonStyle kNeutral{look::kNeutral};
inline constexpr ButtonStyle kVideo{look::kVideo};
inline constexpr ButtonStyle kPlain{look::kPanel};    // the pause button: a panel that is pressed
inline constexpr ButtonStyle kFace{look::kInset, 0};  // a bare face under state groups
}  // namespace button

}  // namespace sh::content::look
