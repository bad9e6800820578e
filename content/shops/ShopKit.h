#pragma once
// Building blocks of the shop windows (1280 x 720 reference pixels): the full-screen frame with
// its title and balance, the stage a showcase looks at and the back button; panels, labels and
// buttons come from the shared kit (content/ui/UiKit.h).
#include <functional>
#include <string>

#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace sh {
class CanvasManager;
class ShowcaseView;
}  // namespace sh

namespace sh::content::shop {

using namespace kit;
namespace look = content::look;
namespace font = look::font;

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
