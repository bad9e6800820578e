#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/SleepWhenSettled.h"

using namespace eng;

namespace {

Rigidbody& Box(const char* name, Vec3 at, Vec3 size) {
  GameObject& o = CreateObject(name);
  o.transform().SetPosition(at);
  o.AddComponent<BoxCollider>().SetSize(size);
  return o.AddComponent<Rigidbody>();
}

// Four quarter boards welded in a ring by hinges held at zero, as the levels' crates are built:
// the loop of joints keeps the boards creeping, so the solver alone never lets them sleep.
std::vector<Rigidbody*> Crate(Vec2 base) {
  const float h = 0.5f;
  std::vector<Rigidbody*> boards;
  for (Vec2 c : {Vec2{-h / 2, h / 2}, Vec2{h / 2, h / 2}, Vec2{h / 2, 3 * h / 2}, Vec2{-h / 2, 3 * h / 2}})
    boards.push_back(&Box("board", {base.x + c.x, base.y + c.y, 0}, {h, h, 1}));
  const Vec3 mid{base.x, base.y + h, 0};
  const Vec3 welds[4] = {mid + Vec3{0, -h / 2, 0}, mid + Vec3{h / 2, 0, 0}, mid + Vec3{0, h / 2, 0}, mid + Vec3{-h / 2, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    Rigidbody& a = *boards[static_cast<size_t>(i)];
    auto& joint = a.gameObject().AddComponent<HingeJoint>();
    joint.SetConnectedBody(boards[static_cast<size_t>((i + 1) % 4)]);
    const Vec3 p = a.transform().position();
    joint.SetAnchor({welds[i].x - p.x, welds[i].y - p.y, 0});
    joint.SetUseLimits(true);
    joint.SetLimits({0, 0});
  }
  return boards;
}

int Sleeping(const sh::SleepWhenSettled& group) {
  int n = 0;
  for (const auto& b : group.bodies) n += b && b->IsSleeping() ? 1 : 0;
  return n;
}

}  // namespace

// A stack of crates that has come to rest sleeps as a whole; a ball thrown into it wakes it, and once the
// stack has settled again it goes back to sleep.
TEST(SleepWhenSettled, ASettledStackSleepsUntilHitAndSleepsAgainAfterwards) {
  Engine engine;
  GameObject& ground = CreateObject("ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().SetSize({400, 1, 1});
  auto& group = CreateObject("stack").AddComponent<sh::SleepWhenSettled>();
  for (int row = 0; row < 3; ++row)
    for (Rigidbody* board : Crate({0, 1.04f * static_cast<float>(row)})) group.bodies.emplace_back(board);
  // The same crate on its own, left to the solver.
  auto& control = CreateObject("control").AddComponent<sh::SleepWhenSettled>();
  control.SetEnabled(false);
  for (Rigidbody* board : Crate({-20, 0})) control.bodies.emplace_back(board);
  engine.RunGameSeconds(0.2);
  EXPECT_EQ(Sleeping(group), 0) << "still settling";
  engine.RunGameSeconds(2);
  ASSERT_EQ(Sleeping(group), 12);
  EXPECT_EQ(Sleeping(control), 0) << "left to the solver, a crate keeps creeping";
  const float top = group.bodies.back()->position().y;
  engine.RunGameSeconds(1);
  EXPECT_EQ(group.bodies.back()->position().y, top) << "asleep, the stack does not creep";

  Rigidbody& ball = Box("ball", {-6, 1.6f, 0}, {0.4f, 0.4f, 0.4f});
  ball.SetMass(5);
  ball.SetVelocity({20, 0, 0});
  engine.RunGameSeconds(0.3);
  EXPECT_EQ(Sleeping(group), 0) << "the hit woke the whole stack";
  EXPECT_GT(group.bodies[5]->position().x, 0.5f) << "and the middle crate was knocked aside";
  engine.RunGameSeconds(6);
  EXPECT_EQ(Sleeping(group), 12) << "settled again";

}

// A group of bodies that keep moving never has its bodies put to sleep.
TEST(SleepWhenSettled, MovingBodiesAreNeverPutToSleep) {
  Engine engine;
  auto& group = CreateObject("group").AddComponent<sh::SleepWhenSettled>();
  Rigidbody& falling = Box("falling", {0, 50, 0}, {1, 1, 1});
  group.bodies.emplace_back(&falling);
  engine.RunGameSeconds(2);
  EXPECT_FALSE(falling.IsSleeping());
  EXPECT_EQ(group.settledFor(), 0);
}

// Whatever drives the bodies hears that the group rests one physics step before it is put to
// sleep (its last settings are taken up by that step, not left to wake the sleeping bodies), and
// that it rests no longer on the first step that finds a body awake again. A group built at rest
// sleeps from its first step.
TEST(SleepWhenSettled, TellsItsDriverWhenItRestsAndWhenItIsWoken) {
  Engine engine;
  GameObject& ground = CreateObject("ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().SetSize({40, 1, 1});
  for (bool atStart : {true, false}) {
    SCOPED_TRACE(atStart ? "built at rest" : "settling");
    Rigidbody& box = Box("box", {atStart ? -5.f : 5.f, atStart ? 0.5f : 0.8f, 0}, {1, 1, 1});
    auto& group = CreateObject("group").AddComponent<sh::SleepWhenSettled>();
    group.bodies.emplace_back(&box);
    group.startAsleep = atStart;
    std::vector<bool> calls;
    bool sleepingWhenTold = true;
    group.onRest = [&](bool resting) {
      calls.push_back(resting);
      sleepingWhenTold = box.IsSleeping();
    };
    const double dt = Time::fixedDeltaTime();
    engine.RunUntil([&] { return !calls.empty(); }, 1000);
    ASSERT_EQ(calls, std::vector<bool>{true});
    EXPECT_FALSE(sleepingWhenTold) << "told before the bodies sleep";
    if (atStart) {
      EXPECT_LE(Time::fixedTime(), 2 * dt + 1e-9) << "at the first step";
    }
    engine.RunUntil([&] { return box.IsSleeping(); }, 3);
    EXPECT_TRUE(box.IsSleeping()) << "asleep a step later";
    engine.RunGameSeconds(1);
    EXPECT_EQ(calls, std::vector<bool>{true}) << "asleep, nothing more to say";

    box.WakeUp();
    engine.RunUntil([&] { return calls.size() > 1; }, 3);
    EXPECT_EQ(calls, (std::vector<bool>{true, false})) << "woken";
    engine.RunGameSeconds(1.5);
    EXPECT_EQ(calls, (std::vector<bool>{true, false, true})) << "and resting again once settled";
    EXPECT_TRUE(box.IsSleeping());
    group.onRest = nullptr;
  }
}
