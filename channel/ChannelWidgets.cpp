/*
 * Assembles UI objects in code. UiNode and UiFill create a child and place its rectangle, the
 * canvas, image and text makers add components to an object they are given, and MakePanelButton
 * chains these into a finished button. Each maker adds its component without looking for an
 * existing one, so call it once per object.
 */
#include "channel/ChannelWidgets.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sh::channel {

eng::GameObject& UiNode(const std::string& name, eng::GameObject& parent, eng::Vec2 anchor, eng::Vec2 pivot,
                        eng::Vec2 position, eng::Vec2 size) {
  eng::GameObject& o = eng::CreateObject(name, &parent.transform());
  // The same point is passed for both anchors, so the rectangle does not stretch with its parent
  // and `size` is its real size.
  eng::ui::RectTransform::Of(o).Set(anchor, anchor, pivot, position, size);
  return o;
}

eng::GameObject& UiFill(const std::string& name, eng::GameObject& parent) {
  eng::GameObject& o = eng::CreateObject(name, &parent.transform());
  eng::ui::RectTransform::Of(o).Stretch();
  return o;
}

eng::ui::Canvas& MakeCanvas(eng::GameObject& object, int sortingOrder) {
  eng::ui::RectTransform::Of(object);
  auto& canvas = object.AddComponent<eng::ui::Canvas>();
  canvas.SetSortingOrder(sortingOrder);
  auto& scaler = object.AddComponent<eng::ui::CanvasScaler>();
  scaler.uiScaleMode = eng::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1280, 720};
  // Weighs width and height equally when the screen's shape differs from the reference.
  scaler.matchWidthOrHeight = 0.5f;
  return canvas;
}

eng::ui::Image& MakeImage(eng::GameObject& object, eng::Color color, float cornerRadius) {
  auto& image = object.AddComponent<eng::ui::Image>();
  // A zero or negative radius selects the plain rectangle.
  image.shape = cornerRadius > 0 ? eng::ui::Image::Shape::RoundedRectangle : eng::ui::Image::Shape::Rectangle;
  image.cornerRadius = cornerRadius;
  image.SetColor(color);
  return image;
}

eng::ui::Text& MakeText(eng::GameObject& object, const std::string& text, int size, eng::Color color) {
  auto& t = object.AddComponent<eng::ui::Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = eng::ui::TextAnchor::MiddleCenter;
  t.SetColor(color);
  // Keeps the label from catching the pointer in place of the button under it.
  t.raycastTarget = false;
  return t;
}

eng::ui::Button& MakePanelButton(eng::GameObject& parent, const std::string& name, const std::string& label,
                                 float bottomOffset) {
  // Anchor and pivot both sit at bottom centre, so the offset runs from the parent's bottom edge
  // to the button's own: the default 63 puts the top edge at 63 + 75 = 138.
  eng::GameObject& o = UiNode(name, parent, {0.5f, 0}, {0.5f, 0}, {0, bottomOffset}, {225, 75});
  MakeImage(o, eng::Color::white(), 12).outlineWidth = 2;
  auto& button = o.AddComponent<eng::ui::Button>();
  // The label's rectangle covers the whole button, which is what makes its middle-centre alignment
  // centre it there.
  eng::GameObject& text = UiFill("Text", o);
  MakeText(text, label, 45, eng::Color::black());
  return button;
}

// MakePanelButton puts the label on a child object, so the search has to go below the button
// itself.
eng::ui::Text* ButtonLabel(eng::GameObject& button) { return button.GetComponentInChildren<eng::ui::Text>(true); }

}  // namespace sh::channel
