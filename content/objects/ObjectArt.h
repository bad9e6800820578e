#pragma once
// Drawing helpers and drawing orders shared by the level objects' looks. The stickman's limbs draw
// at orders -9..15; what stands behind him draws below, what covers him above.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {
class Animator;
struct Prefab;
namespace ui {
class Text;
}
}  // namespace eng

namespace content::objects {

namespace order {
constexpr int kBehind = -30;   // backs of rings, walls behind the stickman
constexpr int kProp = 20;      // props he collides with
constexpr int kFront = 30;     // fronts of rings, the bow target's face
constexpr int kFlame = 35;     // flames on limbs
constexpr int kWater = 50;     // the water surface, over whatever floats in it
}  // namespace order

// A shape on a new child `name` of `parent` at local `offset`.
eng::SpriteRenderer& Shape(eng::GameObject& parent, const std::string& name, eng::SpriteShape shape, eng::Vec2 size,
                           eng::Color color, int sortingOrder, eng::Vec3 offset = {});
// A shape drawn by `node` itself, standing at `offset` from it (no object of its own).
eng::SpriteRenderer& ShapeOn(eng::GameObject& node, eng::SpriteShape shape, eng::Vec2 size, eng::Color color,
                             int sortingOrder, eng::Vec2 offset = {});
// The same shape with a darker outline `outline` wide drawn just below it.
eng::SpriteRenderer& Outlined(eng::GameObject& parent, const std::string& name, eng::SpriteShape shape, eng::Vec2 size,
                              eng::Color color, int sortingOrder, float outline = 0.08f, eng::Vec3 offset = {});
// The outlined shape drawn by `node` itself.
eng::SpriteRenderer& OutlinedOn(eng::GameObject& node, eng::SpriteShape shape, eng::Vec2 size, eng::Color color,
                                int sortingOrder, float outline = 0.08f, eng::Vec2 offset = {});
// A colour darkened by `amount` (0..1), for outlines.
eng::Color Darker(eng::Color c, float amount = 0.45f);

// A screen-space result label ("+10", "GOAL!") centred in the upper third, hidden until its
// animator plays "showResult" (it pops in, holds two seconds and shrinks away).
struct ResultLabel {
  eng::ui::Text* text = nullptr;
  eng::Animator* animator = nullptr;
};
ResultLabel BuildResultLabel(eng::GameObject& parent, const std::string& text, eng::Color color);

// The flame attached to burning limbs: a FireFX marker on a looping particle system of licking
// yellow-orange flames ("Prefabs/Flame"; Flame() returns the registered template).
const eng::Prefab& Flame();

}  // namespace content::objects
