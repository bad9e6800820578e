#pragma once
// Drawing helpers for the vehicles' flat vector look: saturated fills with darker outlines, and
// wheels with tyre, rim, spokes and hub so that their rotation reads.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace content::vehicles {

struct Palette {
  eng::Color fill;
  eng::Color outline;
};

// A filled polygon (local points) with an outline of `outlineWidth` drawn over its edge.
eng::GameObject& AddPolygon(eng::GameObject& parent, const std::string& name, const std::vector<eng::Vec2>& points,
                            Palette palette, int order, float outlineWidth = 0.045f);
// A stroke through local points with round ends, with a darker rim under it.
eng::GameObject& AddTube(eng::GameObject& parent, const std::string& name, const std::vector<eng::Vec2>& points,
                         float width, Palette palette, int order);
eng::GameObject& AddCircle(eng::GameObject& parent, const std::string& name, eng::Vec2 center, float radius,
                           Palette palette, int order, float outlineWidth = 0.04f);
eng::GameObject& AddRoundedBox(eng::GameObject& parent, const std::string& name, eng::Vec2 center, eng::Vec2 size,
                               float cornerRadius, Palette palette, int order, float outlineWidth = 0.04f);

struct WheelLook {
  eng::Color tyre = eng::Color::Hex(0x263238);
  eng::Color tyreOutline = eng::Color::Hex(0x101518);
  eng::Color rim = eng::Color::Hex(0xCFD8DC);
  eng::Color spoke = eng::Color::Hex(0x546E7A);
  eng::Color hub = eng::Color::Hex(0xFFC107);
  int spokes = 6;
  float rimFraction = 0.72f;  // rim radius as a fraction of the wheel radius
  bool wireSpokes = false;    // thin bicycle spokes instead of broad ones
};

// Tyre, rim, spokes and hub as children of `wheel`, centred on it.
void BuildWheelLook(eng::GameObject& wheel, float radius, const WheelLook& look, int order);

}  // namespace content::vehicles
