#pragma once
// The builders every canvas of the game is made with, in the look of Look.h: canvases, panels,
// labels, buttons, sliders, dimmers and the balance box. Placement is an anchor, a pivot, a
// position from the anchor and a size, in canvas units (see UiNodes.h).
#include <functional>
#include <string>

#include "content/ui/Look.h"
#include "content/ui/UiNodes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng::ui {
class Button;
class Canvas;
class Image;
class Slider;
class Text;
}  // namespace eng::ui

namespace sh::content::kit {

using look::ButtonStyle;
using look::TextStyle;
using ui_nodes::Node;
using ui_nodes::StretchNode;

inline constexpr eng::Vec2 kCentre{0.5f, 0.5f}, kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0},
    kTop{0.5f, 1}, kBottom{0.5f, 0}, kLeft{0, 0.5f}, kRight{1, 0.5f};

// Where an element sits in its parent.
struct Place {
  eng::Vec2 anchor = kCentre;
  eng::Vec2 pivot = kCentre;
  eng::Vec2 pos{0, 0};
  eng::Vec2 size{0, 0};
};
// Anchored and pivoted at the same point.
inline Place At(eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) { return {anchor, anchor, pos, size}; }
// Anchored at `anchor`, pivoted at the centre.
inline Place CentredAt(eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) { return {anchor, kCentre, pos, size}; }

eng::GameObject& Node(const std::string& name, eng::GameObject& parent, const Place& place);

// A screen canvas scaling from 1280 x 720, between following the width and the height.
eng::ui::Canvas& ScreenCanvas(eng::GameObject& o, int sortingOrder);

// A rounded panel (a rectangle when `radius` is 0) with the dark outline.
eng::ui::Image& Panel(eng::GameObject& o, eng::Color color = look::kPanel, float radius = look::kRadius,
                      float outline = look::kOutline);
// A flat shape without outline that takes no touches: bars, rows, marks.
eng::ui::Image& Flat(eng::GameObject& o, eng::Color color, float radius = 0);
// An ellipse without outline that takes no touches.
eng::ui::Image& Disc(eng::GameObject& o, eng::Color color);

// A text that takes no touches.
eng::ui::Text& Label(eng::GameObject& parent, const std::string& name, const std::string& text, const TextStyle& style,
                     const Place& place);
// A text filling its parent ("Label").
eng::ui::Text& FillLabel(eng::GameObject& parent, const std::string& text, const TextStyle& style);
void ApplyStyle(eng::ui::Text& t, const TextStyle& style);

// A button on `o`: its panel and, unless `label` is empty, a centred caption ("Label").
eng::ui::Button& ButtonOn(eng::GameObject& o, const ButtonStyle& style, const std::string& label,
                          std::function<void()> onClick);
eng::ui::Button& MakeButton(eng::GameObject& parent, const std::string& name, const Place& place,
                            const ButtonStyle& style, const std::string& label, std::function<void()> onClick);

// A full-screen dimmer ("Dimmer") under `parent` that also keeps touches off what is behind.
eng::GameObject& Dimmer(eng::GameObject& parent);

// A slider bar with its fill and round handle, valued `value` in [min, max].
eng::ui::Slider& MakeSlider(eng::GameObject& parent, const std::string& name, const Place& place, float min, float max,
                            float value, std::function<void(float)> onChange);

// The balance in its box ("Money", its text "Money Text", right-aligned in gold).
eng::ui::Text& BalanceBox(eng::GameObject& parent, const Place& place);

}  // namespace sh::content::kit
