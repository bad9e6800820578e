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



ui::Image& Panel(GameObject& o, eng::Color color, float radius, float outline) {
  auto& img = o.AddComponent<ui::Image>();
  img.shape = radius > 0 ? ui::Image::Shape::RoundedRectangle : ui::Image::Shape::Rectangle;
  img.cornerRadius = radius;
  img.SetColor(color);
  img.outlineWidth = outline;
  img.outlineColor = look::kEdge;
  return img;
}

ui::Text& Label(GameObject& parent, const std::string& name, const std::string& text, int size, Vec2 anchor, Vec2 pivot,
                Vec2 pos, Vec2 box, ui::TextAnchor align, eng::Color color, bool bold) {
  GameObject& o = Node(name, parent, anchor, pivot, pos, box);
  auto& t = o.AddComponent<ui::Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = align;
  t.SetColor(color);
  t.fontStyle = bold ? ui::FontStyle::Bold : ui::FontStyle::Normal;
  t.raycastTarget = false;
  return t;
}

ui::Button& MakeButton(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size,
                       eng::Color color, const std::string& label, int fontSize, std::function<void()> onClick) {
  GameObject& o = Node(name, parent, anchor, pivot, pos, size);
  Panel(o, color);
  auto& b = o.AddComponent<ui::Button>();
  if (onClick) b.onClick.AddPersistentListener(std::move(onClick));
  if (!label.empty())
    Label(o, "Label", label, fontSize, kCentre, kCentre, {0, 0}, size, ui::TextAnchor::MiddleCenter, look::kText, true);
  return b;
}

ShopFrame BuildFrame(GameObject& parent, const std::string& name, const std::string& title) {
  ShopFrame frame;
  GameObject& root = eng::CreateObject(name, &parent.transform());
  ui::RectTransform::Of(root);
  root.AddComponent<ui::Canvas>().SetSortingOrder(kShopSortingOrder);
  root.AddComponent<ui::CanvasScaler>().matchWidthOrHeight = 0.5f;
  Panel(StretchNode("Backdrop", root), look::kBackdrop, 0, 0);  // also keeps touches off the HUD
  Label(root, "Title", title, 52, kTopLeft, {0, 1}, {40, -26}, {600, 70}, ui::TextAnchor::MiddleLeft, look::kText, true);
  GameObject& money = Node("Money", root, kTopRight, {1, 1}, {-24, -24}, {260, 72});
  Panel(money, look::kPanel).raycastTarget = false;
  frame.moneyText = &Label(money, "Money Text", "0 $", 40, kCentre, kCentre, {-6, 0}, {236, 56},
                           ui::TextAnchor::MiddleRight, look::kMoney, true);
  frame.root = &root;
  return frame;
}

ShowcaseView& BuildShowcase(GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size, Vec2 stageCenter,
                            float stageHalfHeight) {
  GameObject& panel = Node("Showcase", parent, anchor, pivot, pos, size);
  Panel(panel, look::kStage, 24, 4).raycastTarget = false;
  GameObject& view = Node("Stage", panel, kCentre, kCentre, {0, 0}, {size.x - 16, size.y - 16});
  auto& showcase = view.AddComponent<ShowcaseView>();
  showcase.worldCenter = stageCenter;
  showcase.worldHalfHeight = stageHalfHeight;
  showcase.raycastTarget = false;
  return showcase;
}

void FinishShop(GameObject& root, CanvasManager& windows) {
  eng::Ref<CanvasManager> manager(&windows);
  MakeButton(root, "Back Button", kBottomRight, {1, 0}, {-40, 32}, {240, 88}, look::kNeutral, "BACK", 36, [manager] {
    if (manager) manager->OpenInGameWindow();
  });
  root.SetActive(false);
}

}  // namespace sh::content::shop
