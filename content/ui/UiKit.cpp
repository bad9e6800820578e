/*
 * Assembles the shared widgets by adding components to nodes from UiNodes.h and colouring them
 * from Look.h. Shapes go through Panel, which Flat and Disc narrow down to untouchable marks;
 * captions go through ApplyStyle. Buttons and the slider combine these pieces, and callbacks are
 * attached only when one is given. The builders keep no state: the returned reference is the
 * caller's handle for later changes, and the scene objects stay under the parent passed in.
 */
#include "content/ui/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace sh::content::kit {

namespace ui = eng::ui;
using eng::Color;
using eng::GameObject;

GameObject& Node(const std::string& name, GameObject& parent, const Place& place) {
  return ui_nodes::Node(name, parent, place.anchor, place.pivot, place.pos, place.size);
}

ui::Canvas& ScreenCanvas(GameObject& o, int sortingOrder) {
  ui::RectTransform::Of(o);
  auto& canvas = o.AddComponent<ui::Canvas>();
  canvas.SetSortingOrder(sortingOrder);
  o.AddComponent<ui::CanvasScaler>().matchWidthOrHeight = 0.5f;
  return canvas;
}

// Leaves raycastTarget at the image's own default. Flat and BalanceBox switch it off afterwards,
// while ButtonOn and Dimmer count on the panel to receive touches.
ui::Image& Panel(GameObject& o, Color color, float radius, float outline) {
  auto& img = o.AddComponent<ui::Image>();
  img.shape = radius > 0 ? ui::Image::Shape::RoundedRectangle : ui::Image::Shape::Rectangle;
  img.cornerRadius = radius;
  img.SetColor(color);
  img.outlineWidth = outline;
  img.outlineColor = look::kEdge;
  return img;
}

ui::Image& Flat(GameObject& o, Color color, float radius) {
  ui::Image& img = Panel(o, color, radius, 0);
  img.raycastTarget = false;
  return img;
}

ui::Image& Disc(GameObject& o, Color color) {
  ui::Image& img = Flat(o, color);
  // Flat has just chosen a plain rectangle for radius 0, so the ellipse has to be set after it.
  img.shape = ui::Image::Shape::Ellipse;
  return img;
}

void ApplyStyle(ui::Text& t, const TextStyle& style) {
  t.fontSize = style.size;
  t.alignment = style.align;
  t.SetColor(style.color);
  t.fontStyle = style.bold ? ui::FontStyle::Bold : ui::FontStyle::Normal;
  t.outlineWidth = style.outline;
  t.outlineColor = look::kEdge;
}

ui::Text& Label(GameObject& parent, const std::string& name, const std::string& text, const TextStyle& style,
                const Place& place) {
  GameObject& o = Node(name, parent, place);
  auto& t = o.AddComponent<ui::Text>();
  t.text = text;
  ApplyStyle(t, style);
  // Without this a caption lying over a button could take the press meant for the button's panel.
  t.raycastTarget = false;
  return t;
}

ui::Text& FillLabel(GameObject& parent, const std::string& text, const TextStyle& style) {
  GameObject& o = StretchNode("Label", parent);
  auto& t = o.AddComponent<ui::Text>();
  t.text = text;
  ApplyStyle(t, style);
  t.raycastTarget = false;
  return t;
}

// An empty `onClick` adds no listener, so a caller can attach its own to the returned button. An
// empty label creates no child at all, which is why a style with font size 0 works for a bare
// face.
ui::Button& ButtonOn(GameObject& o, const ButtonStyle& style, const std::string& label, std::function<void()> onClick) {
  Panel(o, style.fill);
  auto& b = o.AddComponent<ui::Button>();
  if (onClick) b.onClick.AddPersistentListener(std::move(onClick));
  if (!label.empty()) FillLabel(o, label, look::text::kButton.Size(style.fontSize));
  return b;
}

ui::Button& MakeButton(GameObject& parent, const std::string& name, const Place& place, const ButtonStyle& style,
                       const std::string& label, std::function<void()> onClick) {
  return ButtonOn(Node(name, parent, place), style, label, std::move(onClick));
}

GameObject& Dimmer(GameObject& parent) {
  GameObject& dimmer = StretchNode("Dimmer", parent);
  dimmer.AddComponent<ui::CanvasGroup>().alpha = look::kDimmerAlpha;
  Panel(dimmer, look::kDimmer, 0, 0);  // takes the touches
  return dimmer;
}

ui::Slider& MakeSlider(GameObject& parent, const std::string& name, const Place& place, float min, float max,
                       float value, std::function<void(float)> onChange) {
  GameObject& bar = Node(name, parent, place);
  // Half the height turns both ends into half circles: a bar 24 high gets a radius of 12.
  const float round = place.size.y / 2;
  Panel(bar, look::kTrack, round, 0);
  auto& slider = bar.AddComponent<ui::Slider>();

  GameObject& fillArea = StretchNode("Fill Area", bar);
  GameObject& fill = StretchNode("Fill", fillArea);
  Flat(fill, look::kAction, round);
  slider.fillRect = &ui::RectTransform::Of(fill);

  GameObject& slideArea = StretchNode("Handle Slide Area", bar);
  GameObject& handle = eng::CreateObject("Handle", &slideArea.transform());
  // The anchors span the bar's height at its left end, so 20 is what the handle adds to that
  // height: a bar 36 high gets a 56 x 56 knob.
  ui::RectTransform::Of(handle).Set({0, 0}, {0, 1}, kCentre, {0, 0}, {56, 20});
  auto& knob = handle.AddComponent<ui::Image>();
  knob.shape = ui::Image::Shape::Ellipse;
  knob.SetColor(look::kText);
  knob.outlineWidth = look::kOutline;
  knob.outlineColor = look::kEdge;
  knob.raycastTarget = false;
  slider.handleRect = &ui::RectTransform::Of(handle);

  // The range comes before the value, so the value is not held against the slider's default range.
  // The listener comes last and the value is set silently, so building a slider does not call
  // `onChange`.
  slider.SetMinValue(min);
  slider.SetMaxValue(max);
  slider.SetValueWithoutNotify(value);
  if (onChange) slider.onValueChanged.AddPersistentListener(std::move(onChange));
  return slider;
}

ui::Text& BalanceBox(GameObject& parent, const Place& place) {
  GameObject& box = Node("Money", parent, place);
  Panel(box, look::kPanel).raycastTarget = false;
  // The text is 24 narrower than the box and moved 6 left, so the right-aligned figure keeps 18
  // from the right edge and 6 from the left: a 240 wide box holds a 216 wide text.
  return Label(box, "Money Text", "0 $", look::text::kBalance, {kCentre, kCentre, {-6, 0}, {place.size.x - 24, 56}});
}

}  // namespace sh::content::kit
