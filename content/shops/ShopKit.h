#pragma once
// Building blocks of the shop windows (1280 x 720 reference pixels): a full-screen canvas, panels,
// labels, buttons, the stage a showcase looks at, and the look the two shops share.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "content/ui/UiNodes.h"

namespace eng::ui {
class Button;
class Image;
}  // namespace eng::ui

namespace sh {
class CanvasManager;
class ShowcaseView;
}  // namespace sh

namespace sh::content::shop {

namespace look {
inline constexpr eng::Color kBackdrop = eng::Color::Hex(0x17222A);
inline constexpr eng::Color kPanel = eng::Color::Hex(0x263238);
inline constexpr eng::Color kEdge = eng::Color::Hex(0x11181C);
inline constexpr eng::Color kInset = eng::Color::Hex(0x37474F);
inline constexpr eng::Color kStage = eng::Color::Hex(0xCFE6F5);
inline constexpr eng::Color kText = eng::Color::Hex(0xFFFFFF);
inline constexpr eng::Color kMuted = eng::Color::Hex(0xB0BEC5);
inline constexpr eng::Color kMoney = eng::Color::Hex(0xFFC93C);
inline constexpr eng::Color kBuy = eng::Color::Hex(0xF9A825);
inline constexpr eng::Color kOwned = eng::Color::Hex(0x43A047);
inline constexpr eng::Color kArrow = eng::Color::Hex(0x1E88E5);
inline constexpr eng::Color kNeutral = eng::Color::Hex(0x546E7A);
inline constexpr eng::Color kBar = eng::Color::Hex(0x4FC3F7);
inline constexpr eng::Color kBarBack = eng::Color::Hex(0x102027);
inline constexpr eng::Color kNitro = eng::Color::Hex(0xFF7043);
inline constexpr float kRadius = 18;
}  // namespace look

inline const eng::Vec2 kCentre{0.5f, 0.5f}, kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0},
    kTop{0.5f, 1}, kBottom{0.5f, 0}, kLeft{0, 0.5f}, kRight{1, 0.5f};

using ui_nodes::Node;
using ui_nodes::StretchNode;
eng::ui::Image& Panel(eng::GameObject& o, eng::Color color, float radius = look::kRadius, float outline = 3);
eng::ui::Text& Label(eng::GameObject& parent, const std::string& name, const std::string& text, int size,
                     eng::Vec2 anchor, eng::Vec2 pivot, eng::Vec2 pos, eng::Vec2 box, eng::ui::TextAnchor align,
                     eng::Color color = look::kText, bool bold = false);
eng::ui::Button& MakeButton(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 pivot,
                            eng::Vec2 pos, eng::Vec2 size, eng::Color color, const std::string& label, int fontSize,
                            std::function<void()> onClick);

// The shop's canvas: full screen over the HUD, with a backdrop, a title and the balance.
struct ShopFrame {
  eng::GameObject* root = nullptr;
  eng::ui::Text* moneyText = nullptr;
};
ShopFrame BuildFrame(eng::GameObject& parent, const std::string& name, const std::string& title);

// A rounded panel with a showcase of the world stage centred on `stageCenter`.
ShowcaseView& BuildShowcase(eng::GameObject& parent, eng::Vec2 anchor, eng::Vec2 pivot, eng::Vec2 pos,
                            eng::Vec2 size, eng::Vec2 stageCenter, float stageHalfHeight);

// The back button (bottom right, returns to the HUD through the canvas manager); the window
// starts hidden until the canvas manager fades it in.
void FinishShop(eng::GameObject& root, CanvasManager& windows);

}  // namespace sh::content::shop
