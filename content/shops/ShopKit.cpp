/*
 * Provides the shared parts of a shop window. A window calls BuildFrame first, hangs its own
 * content on the returned root, optionally adds a showcase, and ends with FinishShop, which adds
 * the way back and hides the root.
 */
#include "content/shops/ShopKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "outfits/ShowcaseView.h"
#include "ui/CanvasManager.h"

namespace sh::content::shop {

namespace ui = eng::ui;
using eng::GameObject;
using eng::Vec2;

// Over the HUD (10), under the dialog (20).
constexpr int kShopSortingOrder = 12;

// The caller gets plain pointers to the root and the balance text; both belong to the object tree
// under the parent.
ShopFrame BuildFrame(GameObject& parent, const std::string& name, const std::string& title) {
  ShopFrame frame;
  GameObject& root = eng::CreateObject(name, &parent.transform());
  ScreenCanvas(root, kShopSortingOrder);
  // The window is laid out on the reference area edge to edge: it must fit whole on any shape.
  root.GetComponent<ui::CanvasScaler>()->screenMatchMode = ui::CanvasScaler::ScreenMatchMode::Expand;
  Panel(StretchNode("Backdrop", root), look::kBackdrop, 0, 0);  // also keeps touches off the HUD
  Label(root, "Title", title, look::text::kTitle.Align(ui::TextAnchor::MiddleLeft), At(kTopLeft, {40, -26}, {600, 70}));
  frame.moneyText = &BalanceBox(root, At(kTopRight, {-24, -24}, {260, 72}));
  frame.root = &root;
  return frame;
}

ShowcaseView& BuildShowcase(GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size, Vec2 stageCenter,
                            float stageHalfHeight) {
  GameObject& panel = Node("Showcase", parent, {anchor, pivot, pos, size});
  Panel(panel, look::kStage, 24, 4).raycastTarget = false;
  // The view is 16 smaller than its panel each way, leaving a border of 8 all round: a 440 x 560
  // panel gives 424 x 544.
  GameObject& view = Node("Stage", panel, CentredAt(kCentre, {0, 0}, {size.x - 16, size.y - 16}));
  auto& showcase = view.AddComponent<ShowcaseView>();
  showcase.worldCenter = stageCenter;
  showcase.worldHalfHeight = stageHalfHeight;
  showcase.raycastTarget = false;
  return showcase;
}

void FinishShop(GameObject& root, CanvasManager& windows) {
  // The button keeps a Ref, so a click after the canvas manager is gone does nothing.
  eng::Ref<CanvasManager> manager(&windows);
  MakeButton(root, "Back Button", At(kBottomRight, {-40, 32}, {240, 88}), look::button::kNeutral, "BACK", [manager] {
    if (manager) manager->OpenInGameWindow();
  });
  root.SetActive(false);
}

}  // namespace sh::content::shop
