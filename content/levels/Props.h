#pragma once
// The simple props levels are built from: static blocks, crates that break apart, loose
// ragdolls and puppets hanging on rope strings.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {
class Rigidbody;
}
namespace sh {
class StickmanPlayer;
}

namespace content::levels {

// A static box centred at `center`, turned by `angle` degrees, with a darker outline.
eng::GameObject& StaticBlock(const std::string& name, eng::Vec2 center, eng::Vec2 size, eng::Color color,
                             float angle = 0, int order = 6);

// A beam at height `y` from x0 to x1 (x0 < x1) carried by one post at x1 and a brace: an arm
// reaching back over the field, so that flights toward what hangs from it meet no post.
void Gantry(const std::string& name, float x0, float x1, float y, eng::Color color);

// A dynamic box (a plank, a pin's base, a weight) with the same look.
eng::GameObject& LooseBlock(const std::string& name, eng::Vec2 center, eng::Vec2 size, eng::Color color,
                            float mass, float angle = 0);

// A wooden crate of `size` x `size` with its bottom centre at `base`: four boards held together
// by joints that break when the crate is hit hard, so the crate falls apart.
eng::GameObject& Crate(eng::Vec2 base, float size);
// Crates in rows, each row one fewer than the one below (a pyramid when `pyramid`), else a wall
// of `columns` x `rows`.
void CrateStack(float x, int columns, int rows, float size, bool pyramid, float baseY = 0);

// A stickman that falls as a ragdoll from the first frame, its feet at `feet`.
sh::StickmanPlayer& Ragdoll(eng::Vec3 feet);

// A chain of `segments` thin links from the world point `top` down to `anchorOnBody` (in the
// body's local space) of `body`; the links pass through everything else.
void Rope(eng::Vec2 top, eng::Rigidbody& body, eng::Vec3 anchorOnBody, int segments);
// The same between two bodies: from `upperAnchor` on `upper` down to `lowerAnchor` on `lower`
// (each in its body's local space).
void Rope(eng::Rigidbody& upper, eng::Vec3 upperAnchor, eng::Rigidbody& lower, eng::Vec3 lowerAnchor, int segments);

// A stickman hanging from the beam by head and hands, its feet `drop` below the beam at x.
sh::StickmanPlayer& Puppet(float x, float beamY, float drop);

}  // namespace content::levels
