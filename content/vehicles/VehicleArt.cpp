/*
 * Draws flat shapes as pairs of sprites, one in the outline colour and one in the fill colour,
 * each pair under a named node that is returned. Polygons put a line over the fill, while tubes,
 * circles and boxes put a smaller fill over a larger outline shape. Both sprites of a pair share
 * one sorting order, so the layering rests on the child drawing over its parent. Wheels are
 * stacked from the same circles plus line spokes.
 */
#include "content/vehicles/VehicleArt.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace content::vehicles {

using eng::Color;
using eng::GameObject;
using eng::SpriteRenderer;
using eng::SpriteShape;
using eng::Vec2;

namespace {

SpriteRenderer& AddSprite(GameObject& host, SpriteShape shape, Color color, int order) {
  auto& s = host.AddComponent<SpriteRenderer>();
  s.shape = shape;
  s.color = color;
  s.sortingOrder = order;
  return s;
}

GameObject& Child(GameObject& parent, const std::string& name) {
  return eng::CreateObject(name, &parent.transform());
}

// Repeats the first point at the end so that the line also draws the last edge: a triangle becomes
// four points. The list is a copy, so the polygon's own points stay open, and an empty list stays
// empty.
std::vector<Vec2> Closed(std::vector<Vec2> points) {
  if (!points.empty()) points.push_back(points.front());
  return points;
}

}  // namespace

GameObject& AddPolygon(GameObject& parent, const std::string& name, const std::vector<Vec2>& points, Palette palette,
                       int order, float outlineWidth) {
  GameObject& o = Child(parent, name);
  AddSprite(o, SpriteShape::Polygon, palette.fill, order).points = points;
  GameObject& rim = Child(o, name + "-outline");
  auto& line = AddSprite(rim, SpriteShape::Line, palette.outline, order);
  line.points = Closed(points);
  line.lineWidth = outlineWidth;
  return o;
}

GameObject& AddTube(GameObject& parent, const std::string& name, const std::vector<Vec2>& points, float width,
                    Palette palette, int order) {
  GameObject& o = Child(parent, name);
  auto& rim = AddSprite(o, SpriteShape::Line, palette.outline, order);
  rim.points = points;
  // The extra width is split over both sides: a 0.05 tube has a rim 0.085 wide, of which 0.0175
  // shows on each side.
  rim.lineWidth = width + 0.035f;
  GameObject& core = Child(o, name + "-fill");
  auto& fill = AddSprite(core, SpriteShape::Line, palette.fill, order);
  fill.points = points;
  fill.lineWidth = width;
  return o;
}

GameObject& AddCircle(GameObject& parent, const std::string& name, Vec2 center, float radius, Palette palette,
                      int order, float outlineWidth) {
  GameObject& o = Child(parent, name);
  o.transform().SetLocalPosition(center);
  AddSprite(o, SpriteShape::Circle, palette.outline, order).size = {radius * 2, radius * 2};
  GameObject& core = Child(o, name + "-fill");
  // The clamp keeps an outline wider than the radius from giving a negative size. Radius 0.11 with
  // outline 0.025 leaves a fill 0.17 across.
  float inner = std::max(radius - outlineWidth, 0.f) * 2;
  AddSprite(core, SpriteShape::Circle, palette.fill, order).size = {inner, inner};
  return o;
}

GameObject& AddRoundedBox(GameObject& parent, const std::string& name, Vec2 center, Vec2 size, float cornerRadius,
                          Palette palette, int order, float outlineWidth) {
  GameObject& o = Child(parent, name);
  o.transform().SetLocalPosition(center);
  auto& out = AddSprite(o, SpriteShape::RoundedBox, palette.outline, order);
  out.size = size;
  out.cornerRadius = cornerRadius;
  GameObject& core = Child(o, name + "-fill");
  auto& fill = AddSprite(core, SpriteShape::RoundedBox, palette.fill, order);
  fill.size = {std::max(size.x - 2 * outlineWidth, 0.f), std::max(size.y - 2 * outlineWidth, 0.f)};
  // The corner shrinks with the box to keep the rim even round the bend. A 0.55 x 0.1 box with
  // corner 0.05 and outline 0.04 gets a 0.47 x 0.02 fill with corner 0.01.
  fill.cornerRadius = std::max(cornerRadius - outlineWidth, 0.f);
  return o;
}

// All parts share `order`, so the calls run from the largest part to the smallest, with each later
// one meant to cover the middle of those before it.
void BuildWheelLook(GameObject& wheel, float radius, const WheelLook& look, int order) {
  AddCircle(wheel, "tyre", {0, 0}, radius, {look.tyre, look.tyreOutline}, order, 0.035f);
  float rimR = radius * look.rimFraction;
  AddCircle(wheel, "rim", {0, 0}, rimR, {look.rim, look.spoke}, order, look.wireSpokes ? 0.03f : 0.05f);
  GameObject& spokes = Child(wheel, "spokes");
  float width = look.wireSpokes ? 0.02f : rimR * 0.22f;
  for (int i = 0; i < look.spokes; ++i) {
    // Spreads the spokes evenly over a full turn: six stand 60 degrees apart. With zero spokes the
    // loop does not run, so nothing is divided by zero.
    float a = eng::kPi * 2.f * static_cast<float>(i) / static_cast<float>(look.spokes);
    GameObject& s = Child(spokes, "spoke" + std::to_string(i));
    auto& line = AddSprite(s, SpriteShape::Line, look.spoke, order);
    line.points = {{0, 0}, {std::cos(a) * rimR * 0.96f, std::sin(a) * rimR * 0.96f}};
    line.lineWidth = width;
  }
  // The floor of 0.035 keeps the hub visible on small wheels; it takes over below a radius of
  // about 0.22.
  AddCircle(wheel, "hub", {0, 0}, std::max(radius * 0.16f, 0.035f), {look.hub, look.tyreOutline}, order, 0.02f);
}

}  // namespace content::vehicles
