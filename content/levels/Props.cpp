#include "content/levels/Props.h"

#include <cmath>
#include <vector>

#include "content/objects/ObjectArt.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/SleepWhenSettled.h"
#include "levels/LooseRope.h"
#include "stickman/StickmanPhysicsAnimation.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"
#include "stickman/StickmanPlayer.h"

namespace content::levels {
namespace {

using eng::Color;
using eng::SpriteRenderer;
using eng::SpriteShape;
using eng::Vec2;
using eng::Vec3;

// The crate's wood, its boards' outline, and how hard a hit must be to pull boards apart (newtons
// of joint reaction: a stickman landing at speed breaks it, its own weight in a stack does not).
const Color kWood = Color::Hex(0xC8893E);
const Color kWoodDark = Color::Hex(0x7A4E1F);
constexpr float kCrateBreakForce = 900.f;
constexpr float kBoardDensity = 25.f;  // kilograms per square metre
// The physics keeps a skin of 1 cm around every box and lets boxes that rest on each other sink
// 5 mm into each other's skin (it pushes them apart only beyond that). A board's collider lies
// inside its outline by what is left, so that boards and crates drawn edge to edge are built
// exactly as they rest: neither pushed apart nor settling (the first steps' settling of a tall
// stack pulled its welds apart).
constexpr float kSkin = 0.01f, kRestingOverlap = 0.005f;
constexpr float kInset = kSkin - kRestingOverlap / 2;

// A box drawn in the objects' style: flat colour with a darker outline, inside `size`.
void BoxLook(eng::GameObject& o, Vec2 size, Color color, int order) {
  const float outline = std::min(0.08f, std::min(size.x, size.y) / 5);
  content::objects::Outlined(o, "Look", SpriteShape::RoundedBox, {size.x - 2 * outline, size.y - 2 * outline}, color,
                             order + 1, outline);
}

eng::Rigidbody& Board(eng::GameObject& crate, Vec2 center, Vec2 size) {
  auto& board = eng::CreateObject("board", &crate.transform());
  board.transform().SetPosition({center.x, center.y, 0});
  BoxLook(board, size, kWood, 8);
  // A diagonal brace across each board, as crates are nailed.
  auto& brace = eng::CreateObject("brace", &board.transform());
  auto& line = brace.AddComponent<SpriteRenderer>();
  line.shape = SpriteShape::Line;
  line.points = {{-size.x / 2 + 0.08f, -size.y / 2 + 0.08f}, {size.x / 2 - 0.08f, size.y / 2 - 0.08f}};
  line.lineWidth = 0.07f;
  line.color = kWoodDark;
  line.sortingOrder = 10;
  auto& body = board.AddComponent<eng::Rigidbody>();
  body.SetMass(kBoardDensity * size.x * size.y);
  board.AddComponent<eng::BoxCollider>().SetSize({size.x - 2 * kInset, size.y - 2 * kInset, 1});
  return body;
}

void Weld(eng::Rigidbody& a, eng::Rigidbody& b, Vec3 worldPoint) {
  auto& joint = a.gameObject().AddComponent<eng::HingeJoint>();
  joint.SetConnectedBody(&b);
  const Vec3 p = a.transform().position();
  joint.SetAnchor({worldPoint.x - p.x, worldPoint.y - p.y, 0});
  joint.SetUseLimits(true);
  joint.SetLimits({0, 0});
  joint.SetBreakForce(kCrateBreakForce);
  // The boards bear on each other: a weld alone gives under the weight of a stack (rows sank by
  // half a metre and rose back for seconds), a board's edge against its neighbour's does not.
  joint.SetEnableCollision(true);
}

}  // namespace

eng::GameObject& StaticBlock(const std::string& name, Vec2 center, Vec2 size, Color color, float angle, int order) {
  auto& o = eng::CreateObject(name);
  o.transform().SetPosition({center.x, center.y, 0});
  o.transform().SetRotation(eng::Quat::Euler(0, 0, angle));
  BoxLook(o, size, color, order);
  o.AddComponent<eng::BoxCollider>().SetSize({size.x, size.y, 1});
  return o;
}

void Gantry(const std::string& name, float x0, float x1, float y, eng::Color color) {
  constexpr float kPost = 0.6f, kBeam = 0.6f, kBrace = 3.f;
  StaticBlock(name + "Post", {x1, y / 2}, {kPost, y}, color);
  StaticBlock(name + "Beam", {(x0 + x1) / 2, y + kBeam / 2}, {x1 - x0 + kPost, kBeam}, color);
  StaticBlock(name + "Brace", {x1 - kBrace / 2, y - kBrace / 2}, {kBrace * 1.41421356f, 0.4f}, color, -45.f);
}

eng::GameObject& LooseBlock(const std::string& name, Vec2 center, Vec2 size, Color color, float mass, float angle) {
  auto& o = eng::CreateObject(name);
  o.transform().SetPosition({center.x, center.y, 0});
  o.transform().SetRotation(eng::Quat::Euler(0, 0, angle));
  BoxLook(o, size, color, 8);
  o.AddComponent<eng::Rigidbody>().SetMass(mass);
  o.AddComponent<eng::BoxCollider>().SetSize({size.x, size.y, 1});
  return o;
}

eng::GameObject& Crate(Vec2 base, float size) {
  auto& crate = eng::CreateObject("Crate");
  crate.transform().SetPosition({base.x, base.y, 0});
  const float h = size / 2;
  // Four quarter boards: bottom-left, bottom-right, top-right, top-left, welded in a ring.
  eng::Rigidbody* boards[4] = {
      &Board(crate, {base.x - h / 2, base.y + h / 2}, {h, h}),
      &Board(crate, {base.x + h / 2, base.y + h / 2}, {h, h}),
      &Board(crate, {base.x + h / 2, base.y + 3 * h / 2}, {h, h}),
      &Board(crate, {base.x - h / 2, base.y + 3 * h / 2}, {h, h}),
  };
  const Vec3 c{base.x, base.y + h, 0};
  Weld(*boards[0], *boards[1], c + Vec3{0, -h / 2, 0});
  Weld(*boards[1], *boards[2], c + Vec3{h / 2, 0, 0});
  Weld(*boards[2], *boards[3], c + Vec3{0, h / 2, 0});
  Weld(*boards[3], *boards[0], c + Vec3{-h / 2, 0, 0});
  return crate;
}

void CrateStack(float x, int columns, int rows, float size, bool pyramid, float baseY) {
  const float gap = 0.04f;
  // The stack is built at rest and sleeps from the start until something comes to smash it, and
  // again once its pieces have settled.
  auto& settle = eng::CreateObject("CrateStack").AddComponent<sh::SleepWhenSettled>();
  settle.startAsleep = true;
  for (int row = 0; row < rows; ++row) {
    const int n = pyramid ? columns - row : columns;
    if (n <= 0) break;
    const float width = static_cast<float>(n) * (size + gap);
    for (int i = 0; i < n; ++i) {
      const float cx = x - width / 2 + (size + gap) * (static_cast<float>(i) + 0.5f);
      eng::GameObject& crate = Crate({cx, baseY + static_cast<float>(row) * size}, size);
      for (eng::Rigidbody* board : crate.GetComponentsInChildren<eng::Rigidbody>())
        settle.bodies.emplace_back(board);
    }
  }
}

sh::StickmanPlayer& Ragdoll(Vec3 feet) {
  const eng::Prefab* prefab = eng::Prefabs::Find("StickmanRagdoll");
  if (!prefab) {
    // The content registers the stickman before any level; a level built without it gets an
    // empty stand-in rather than a crash.
    eng::LogError("Level prop: the prefab StickmanRagdoll is not registered");
    return eng::CreateObject("Stickman").AddComponent<sh::StickmanPlayer>();
  }
  auto& root = eng::Instantiate(*prefab, feet);
  auto* player = root.GetComponent<sh::StickmanPlayer>();
  return player ? *player : root.AddComponent<sh::StickmanPlayer>();
}

namespace {

// Links from `top` (on `upper`, or on the world without one) down to `end` on `lower`; the
// links' bodies are added to `links` when given.
void Links(eng::Rigidbody* upper, Vec2 top, eng::Rigidbody& lower, Vec3 lowerAnchor, int segments,
           std::vector<eng::Rigidbody*>* links = nullptr) {
  const Vec3 end3 = lower.transform().TransformPoint(lowerAnchor);
  const Vec2 step = (Vec2{end3.x, end3.y} - top) * (1.f / static_cast<float>(segments));
  eng::Rigidbody* previous = upper;
  auto& rope = eng::CreateObject("Rope");
  auto& loose = rope.AddComponent<sh::LooseRope>();
  loose.upperIsWorld = upper == nullptr;
  for (int i = 0; i < segments; ++i) {
    const Vec2 a = top + step * static_cast<float>(i);
    auto& link = eng::CreateObject("link", &rope.transform());
    link.transform().SetPosition({a.x, a.y, 0});
    auto& look = link.AddComponent<SpriteRenderer>();
    look.shape = SpriteShape::Line;
    look.points = {{0, 0}, step};
    look.lineWidth = 0.06f;
    look.color = Color::Hex(0xEDE6D6);
    look.sortingOrder = 3;
    auto& rb = link.AddComponent<eng::Rigidbody>();
    rb.SetMass(0.2f);
    rb.SetAngularDrag(1.f);
    rb.SetDetectCollisions(false);
    auto& hinge = link.AddComponent<eng::HingeJoint>();
    if (previous) hinge.SetConnectedBody(previous);  // else hung from the world at `top`
    hinge.SetAnchor({0, 0, 0});
    if (i == 0) loose.upperJoint = &hinge;
    if (links) links->push_back(&rb);
    previous = &rb;
  }
  auto& tie = lower.gameObject().AddComponent<eng::HingeJoint>();
  tie.SetConnectedBody(previous);
  tie.SetAnchor(lowerAnchor);
  loose.lowerJoint = &tie;
}

}  // namespace

void Rope(Vec2 top, eng::Rigidbody& body, Vec3 anchorOnBody, int segments) {
  Links(nullptr, top, body, anchorOnBody, segments);
}

void Rope(eng::Rigidbody& upper, Vec3 upperAnchor, eng::Rigidbody& lower, Vec3 lowerAnchor, int segments) {
  const Vec3 top = upper.transform().TransformPoint(upperAnchor);
  Links(&upper, {top.x, top.y}, lower, lowerAnchor, segments);
}

sh::StickmanPlayer& Puppet(float x, float beamY, float drop) {
  sh::StickmanPlayer& puppet = Ragdoll({x, beamY - drop, 0});
  sh::StickmanPhysicsController* physics = puppet.PhysicsController();
  if (!physics) return puppet;
  struct Tie {
    const char* limb;
    float dx;
  };
  std::vector<eng::Rigidbody*> bodies;
  for (const Tie& tie : {Tie{"head", 0.f}, Tie{"rarm2", 0.9f}, Tie{"larm2", -0.9f}}) {
    sh::StickmanPhysicsLimb* limb = physics->GetLimb(tie.limb);
    if (!limb || !limb->rb) continue;
    Links(nullptr, {x + tie.dx, beamY}, *limb->rb, {0, 0, 0}, 5, &bodies);
  }
  // A puppet hangs asleep with its strings, from the start, until something knocks it (and again
  // whenever it has come to rest): its servo joints would keep it awake, so its pose is held (no
  // joint matching) while it rests.
  auto& rest = puppet.gameObject().AddComponent<sh::SleepWhenSettled>();
  rest.startAsleep = true;
  physics->ApplyRbFuncToAllLimbs([&bodies](eng::Rigidbody& rb) { bodies.push_back(&rb); });
  for (eng::Rigidbody* rb : bodies) rest.bodies.emplace_back(rb);
  eng::Ref<sh::StickmanPhysicsAnimation> animation = puppet.PhysicsAnimation();
  rest.onRest = [animation](bool resting) {
    if (sh::StickmanPhysicsAnimation* a = animation.get()) a->SetPoseHeld(resting);
  };
  return puppet;
}

}  // namespace content::levels
