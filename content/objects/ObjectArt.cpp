/*
 * Builds the looks of level objects from sprite renderers, along with the pop-up result label and
 * the flame template. The shape helpers all end in ShapeOn, which fills in one renderer; the
 * outlined ones call it twice, for a larger dark copy one sorting order lower and then for the
 * fill, and return the fill. The result label ties a text node to an animation clip through the
 * node's name.
 */
#include "content/objects/ObjectArt.h"

#include <algorithm>
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levels/FireSpreadable.h"

namespace content::objects {

eng::SpriteRenderer& ShapeOn(eng::GameObject& node, eng::SpriteShape shape, eng::Vec2 size, eng::Color color,
                             int sortingOrder, eng::Vec2 offset) {
  auto& s = node.AddComponent<eng::SpriteRenderer>();
  s.shape = shape;
  s.size = size;
  s.color = color;
  s.sortingOrder = sortingOrder;
  // Rounding follows the shorter side: a 0.8 by 1.1 box gets a radius of 0.144.
  s.cornerRadius = std::min(size.x, size.y) * 0.18f;
  s.offset = offset;
  return s;
}

eng::SpriteRenderer& Shape(eng::GameObject& parent, const std::string& name, eng::SpriteShape shape, eng::Vec2 size,
                           eng::Color color, int sortingOrder, eng::Vec3 offset) {
  eng::GameObject& o = eng::CreateObject(name, &parent.transform());
  o.transform().SetLocalPosition(offset);
  return ShapeOn(o, shape, size, color, sortingOrder);
}

eng::SpriteRenderer& Outlined(eng::GameObject& parent, const std::string& name, eng::SpriteShape shape, eng::Vec2 size,
                              eng::Color color, int sortingOrder, float outline, eng::Vec3 offset) {
  // The outline is added on both sides, so a 0.8 by 1.1 shape with an outline of 0.06 gets an edge
  // of 0.92 by 1.22.
  auto& edge = Shape(parent, name + "Outline", shape, {size.x + 2 * outline, size.y + 2 * outline}, Darker(color),
                     sortingOrder - 1, offset);
  edge.cornerRadius += outline;
  return Shape(parent, name, shape, size, color, sortingOrder, offset);
}

eng::SpriteRenderer& OutlinedOn(eng::GameObject& node, eng::SpriteShape shape, eng::Vec2 size, eng::Color color,
                                int sortingOrder, float outline, eng::Vec2 offset) {
  // Both renderers sit on the same node, so only the sorting order and size tell edge from fill.
  auto& edge = ShapeOn(node, shape, {size.x + 2 * outline, size.y + 2 * outline}, Darker(color), sortingOrder - 1, offset);
  edge.cornerRadius += outline;
  return ShapeOn(node, shape, size, color, sortingOrder, offset);
}

eng::Color Darker(eng::Color c, float amount) {
  // Alpha is kept, so a translucent colour stays as translucent; an amount of 0.45 leaves 55% of
  // each channel.
  return {c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a};
}

namespace {

std::shared_ptr<eng::AnimationClip> ShowResultClip() {
  auto clip = std::make_shared<eng::AnimationClip>();
  clip->name = "showResult";
  clip->loop = false;
  // Each key starts with its time and scale: overshoot to 1.35 at 0.18 s, settle at 1 by 0.32 s,
  // hold until 2.3 s and shrink to nothing at 2.6 s.
  const auto pop = eng::AnimationCurve(std::vector<eng::Keyframe>{
      {0, 0, 0, 0}, {0.18f, 1.35f, 0, 0}, {0.32f, 1, 0, 0}, {2.3f, 1, 0, 0}, {2.6f, 0, 0, 0}});
  // The path must match the name of the child that BuildResultLabel creates under the animator's
  // object, or the label never grows from zero.
  clip->SetCurve("Label", eng::AnimProperty::ScaleX, pop);
  clip->SetCurve("Label", eng::AnimProperty::ScaleY, pop);
  return clip;
}

void BuildFlame(eng::GameObject& root) {
  auto& ps = root.AddComponent<eng::ParticleSystem>();
  ps.looping = true;
  ps.rateOverTime = 28;
  ps.startLifetime = {0.35f, 0.7f};
  ps.startSpeed = {0.4f, 1.2f};
  ps.startSize = {0.18f, 0.34f};
  ps.startColor = eng::Color::Hex(0xFFD54A);
  ps.startColor2 = eng::Color::Hex(0xFF6A1A);
  ps.randomBetweenColors = true;
  ps.gravityModifier = -0.25f;  // flames rise
  ps.emitShape = eng::ParticleEmitShape::Circle;
  ps.radius = 0.12f;
  // The last key has zero alpha, so particles fade out instead of vanishing abruptly.
  ps.colorOverLifetime = eng::Gradient{{{0, eng::Color::white()}, {0.6f, eng::Color::Hex(0xFF5A10)}, {1, eng::Color::Hex(0x7A1A05, 0)}}};
  ps.sizeOverLifetime = eng::AnimationCurve::Linear(0, 1, 1, 0.3f);
  ps.sortingOrder = order::kFlame;
  root.AddComponent<sh::FireFX>();
}

}  // namespace

ResultLabel BuildResultLabel(eng::GameObject& parent, const std::string& text, eng::Color color) {
  namespace ui = eng::ui;
  eng::GameObject& canvasObject = eng::CreateObject("ResultCanvas", &parent.transform());
  auto& canvas = canvasObject.AddComponent<ui::Canvas>();
  canvas.SetSortingOrder(5);
  canvasObject.AddComponent<ui::CanvasScaler>();
  eng::GameObject& label = eng::CreateObject("Label", &canvasObject.transform());
  ui::RectTransform::Of(label).Set({0.5f, 0.72f}, {0.5f, 0.72f}, {0.5f, 0.5f}, {0, 0}, {600, 140});
  // Zero width and height hide the label until the clip plays; the clip also ends at zero, which
  // hides it again.
  label.transform().SetLocalScale({0, 0, 1});
  auto& t = label.AddComponent<ui::Text>();
  t.text = text;
  t.fontSize = 96;
  t.fontStyle = ui::FontStyle::Bold;
  t.alignment = ui::TextAnchor::MiddleCenter;
  t.outlineWidth = 5;
  t.outlineColor = eng::Color::Hex(0x1B1B1E);
  t.SetColor(color);
  // Keeps the label from catching touches meant for the interface beneath it.
  t.raycastTarget = false;
  auto& animator = canvasObject.AddComponent<eng::Animator>();
  animator.AddState("showResult", ShowResultClip());
  animator.speed = 1;
  return {&t, &animator};
}

const eng::Prefab& Flame() {
  static const eng::Prefab flame{"Flame", BuildFlame};
  // Checked on every call, so the one static template is registered again if the path no longer
  // resolves.
  if (!eng::Resources::LoadPrefab("Prefabs/Flame")) eng::Resources::RegisterPrefab("Prefabs/Flame", flame);
  return flame;
}

}  // namespace content::objects
