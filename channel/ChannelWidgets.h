#pragma once
// The plain widgets the publisher's panels are built from (used when a panel builds its own
// missing parts, and by the content's channel canvases).
#include <string>

#include "engine/core/Math.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace eng::ui

namespace sh::channel {

// A child UI object with its rectangle: anchors at `anchor`, pivot, position and size.
eng::GameObject& UiNode(const std::string& name, eng::GameObject& parent, eng::Vec2 anchor, eng::Vec2 pivot,
                        eng::Vec2 position, eng::Vec2 size);
// A child stretched over its parent.
eng::GameObject& UiFill(const std::string& name, eng::GameObject& parent);
// A screen canvas on `object` scaling from 1280 x 720, at the sorting order.
eng::ui::Canvas& MakeCanvas(eng::GameObject& object, int sortingOrder);
eng::ui::Image& MakeImage(eng::GameObject& object, eng::Color color, float cornerRadius = 0);
eng::ui::Text& MakeText(eng::GameObject& object, const std::string& text, int size, eng::Color color);
// The publisher's built button: 225 x 75, `bottomOffset` above the parent's bottom edge, with a
// black centred label of size 45.
eng::ui::Button& MakePanelButton(eng::GameObject& parent, const std::string& name, const std::string& label,
                                 float bottomOffset = 63);
// The label of a button built above (null when it has none).
eng::ui::Text* ButtonLabel(eng::GameObject& button);

}  // namespace sh::channel
