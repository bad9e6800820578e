// Bodies as a player sees them: falling, bouncing, resting, pushed, teleported, drawn smoothly.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace eng;
using physics_test::PhysicsTest;

TEST_F(PhysicsTest, DroppedBallFallsLikeFreeFallAndComesToRestOnTheGround) {
  Ground(0);
  Rigidbody& ball = Ball({0, 20, 0}, 0.5f, 2);
  Steps(50);  // one second, still in the air
  EXPECT_NEAR(ball.position().y, 20 - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(ball.velocity().y, -9.81f, 0.05f);
  EXPECT_NEAR(ball.transform().position().y, ball.position().y, 1e-4f) << "the node shows the body";
  Steps(200);
  EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball.velocity().magnitude(), 0, 0.01f);
}

TEST_F(PhysicsTest, BouncinessDecidesTheReboundAndSlowImpactsDoNotBounce) {
  Ground(0);
  // Ground bounciness 0, ball 0.8: they combine to 0.4.
  Rigidbody& ball = Ball({0, 5.5f, 0}, 0.5f, 1, 0.8f);
  float fastestDown = 0, fastestUpAfter = 0;
  for (int i = 0; i < 80; ++i) {
    Steps(1);
    float vy = ball.velocity().y;
    if (fastestUpAfter == 0) fastestDown = std::min(fastestDown, vy);
    if (vy > 0) fastestUpAfter = std::max(fastestUpAfter, vy);
  }
  ASSERT_LT(fastestDown, -9);
  EXPECT_NEAR(fastestUpAfter / -fastestDown, 0.4f, 0.05f);

  // Below the bounce threshold the same ball just lands.
  Physics::SetBounceThreshold(50);
  Rigidbody& other = Ball({5, 5.5f, 0}, 0.5f, 1, 0.8f);
  float maxUp = 0;
  for (int i = 0; i < 80; ++i) {
    Steps(1);
    maxUp = std::max(maxUp, other.velocity().y);
  }
  EXPECT_LT(maxUp, 0.3f);
}

TEST_F(PhysicsTest, BoxOnASlopeHoldsBelowItsFrictionAngleAndSlidesAbove) {
  struct Case {
    float degrees;
    bool slides;
  };
  // Friction 0.6 on both: the box holds up to atan(0.6) = 31 degrees.
  for (Case c : {Case{20, false}, Case{40, true}}) {
    SCOPED_TRACE(c.degrees);
    GameObject& slope = CreateObject("slope");
    slope.transform().SetPosition({100 * c.degrees, 0, 0});
    slope.transform().SetRotation(Rz(c.degrees));
    slope.AddComponent<BoxCollider>().SetSize({30, 1, 1});
    Vec3 up = Rz(c.degrees) * Vec3::up();
    Rigidbody& box = Box(slope.transform().position() + up * 1.0f, {1, 1, 1}, 1, c.degrees);
    Steps(25);  // settle
    Vec3 start = box.position();
    Steps(100);
    float moved = (box.position() - start).magnitude();
    if (c.slides) EXPECT_GT(moved, 2.f);
    else EXPECT_LT(moved, 0.02f);
  }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirUnits) {
  Physics::SetGravity({0, 0, 0});
  struct Case {
    ForceMode mode;
    float expected;  // speed after one step for 10 units on a 2 kg body
  } cases[] = {{ForceMode::Force, 10.f / 2 * 0.02f},
               {ForceMode::Acceleration, 10 * 0.02f},
               {ForceMode::Impulse, 10.f / 2},
               {ForceMode::VelocityChange, 10}};
  float x = 0;
  for (const Case& c : cases) {
    Rigidbody& rb = Ball({x += 10, 0, 0}, 0.5f, 2);
    rb.AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
    EXPECT_NEAR(rb.velocity().y, 0, 1e-6f);
  }
  // Torque: an impulse of I x 3 turns the body at 3 rad/s.
  Rigidbody& spinner = Box({0, 20, 0}, {2, 1, 1}, 3);
  spinner.SetAngularDrag(0);
  spinner.AddTorque({0, 0, spinner.inertia() * 3}, ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(spinner.angularVelocity().z, 3, 1e-3f);
  EXPECT_NEAR(spinner.inertia(), 3 * (4 + 1) / 12.f, 1e-3f) << "box inertia scaled to the mass";
  // A push off-centre turns the body too.
  Rigidbody& lever = Box({0, 40, 0}, {2, 0.2f, 1}, 1);
  lever.AddForceAtPosition({0, 1, 0}, {1, 40, 0}, ForceMode::Impulse);
  Steps(1);
  EXPECT_GT(lever.angularVelocity().z, 1);
}

TEST_F(PhysicsTest, ExplosionPushesAwayFromTheCentreAndFadesWithDistance) {
  Physics::SetGravity({0, 0, 0});
  Rigidbody& near = Ball({2, 0, 0}, 0.5f, 1);
  Rigidbody& far = Ball({-3.5f, 0, 0}, 0.5f, 1);
  Rigidbody& outside = Ball({0, 6, 0}, 0.5f, 1);
  Rigidbody& lifted = Ball({0, -2, 0}, 0.5f, 1);
  for (Rigidbody* rb : {&near, &far, &outside, &lifted}) rb->AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);
  // Distances to the nearest surface: 1.5, 3, 5.5 (beyond the radius), 1.5.
  EXPECT_NEAR(near.velocity().x, 10 * (1 - 1.5f / 5), 1e-3f);
  EXPECT_NEAR(near.velocity().y, 0, 1e-4f);
  EXPECT_NEAR(far.velocity().x, -10 * (1 - 3.f / 5), 1e-3f);
  EXPECT_EQ(outside.velocity(), Vec3());
  EXPECT_NEAR(lifted.velocity().y, -7, 1e-3f);
  // The upwards modifier lowers the blast: a body beside it is also lifted.
  Rigidbody& side = Ball({2, 10, 0}, 0.5f, 1);
  side.AddExplosionForce(10, {0, 10, 0}, 5, 1, ForceMode::Impulse);
  EXPECT_GT(side.velocity().x, 0);
  EXPECT_GT(side.velocity().y, 0);
}

TEST_F(PhysicsTest, MovingTheNodeTeleportsTheBodyAndKinematicBodiesFollowTheirNode) {
  Physics::SetGravity({0, 0, 0});
  Rigidbody& ball = Ball({0, 0, 0});
  ball.SetVelocity({1, 0, 0});
  Steps(5);
  ball.transform().SetPosition({10, 3, 0});
  Steps(1);
  EXPECT_NEAR(ball.position().x, 10.02f, 1e-3f) << "teleported, then moved one step";
  EXPECT_NEAR(ball.position().y, 3, 1e-4f);
  EXPECT_NEAR(ball.velocity().x, 1, 1e-4f) << "teleports keep the velocity";

  // A kinematic paddle moved by MovePosition sweeps a ball out of its way.
  Rigidbody& paddle = Box({-2, 20, 0}, {0.5f, 3, 1});
  paddle.SetIsKinematic(true);
  Rigidbody& target = Ball({0, 20, 0});
  for (int i = 0; i < 30; ++i) {
    paddle.MovePosition({-2 + 0.1f * (i + 1), 20, 0});
    Steps(1);
  }
  EXPECT_NEAR(paddle.position().x, 1, 1e-3f);
  EXPECT_GT(target.position().x, 1.2f);
  EXPECT_GT(target.velocity().x, 0);
}

TEST_F(PhysicsTest, ChildCollidersMakeOneCompoundBodyAndTurnStaticWithoutIt) {
  GameObject& root = CreateObject("cart");
  root.transform().SetPosition({0, 3, 0});
  root.AddComponent<BoxCollider>().SetSize({2, 0.5f, 1});
  GameObject& mast = CreateObject("mast", &root.transform());
  mast.transform().SetLocalPosition({0.75f, 1, 0});
  auto& mastBox = mast.AddComponent<BoxCollider>();
  mastBox.SetSize({0.5f, 1.5f, 1});
  auto& rb = root.AddComponent<Rigidbody>();
  rb.SetMass(4);
  EXPECT_EQ(mastBox.attachedRigidbody(), &rb);
  EXPECT_EQ(rb.attachedColliders().size(), 2u);
  // Centre of mass between the two boxes, weighted by area (1 and 0.75).
  EXPECT_NEAR(rb.centerOfMass().x, 0.75f * 0.75f / 1.75f, 1e-3f);
  EXPECT_NEAR(rb.centerOfMass().y, 1 * 0.75f / 1.75f, 1e-3f);
  EXPECT_FLOAT_EQ(rb.mass(), 4);
  Steps(10);
  EXPECT_LT(rb.position().y, 3);
  EXPECT_NEAR(mast.transform().position().y - root.transform().position().y, 1, 1e-3f) << "parts move together";

  // Without the body the colliders stay where they are.
  engine.DestroyImmediate(&rb);
  EXPECT_EQ(mastBox.attachedRigidbody(), nullptr);
  Vec3 at = mast.transform().position();
  Steps(10);
  EXPECT_EQ(mast.transform().position(), at);
  Ball({0.75f, at.y + 2, 0});
  Steps(60);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.75f, 20, 0}, Vec3::down(), hit));
  EXPECT_EQ(hit.collider->name(), "ball") << "the static mast holds the ball up";
  EXPECT_NEAR(hit.point.y, at.y + 0.75f + 1, 0.02f);
}

TEST(PhysicsInterpolation, DrawsBetweenStepsWhileStepCodeSeesTheSimulatedPose) {
  EngineConfig c;
  c.headlessFrameTime = 0.01;  // two frames per step
  Engine engine(c);
  Physics::SetGravity({0, 0, 0});
  auto ball = [](Vec3 at) -> Rigidbody& {
    GameObject& o = CreateObject("ball");
    o.transform().SetPosition(at);
    o.AddComponent<SphereCollider>();
    return o.AddComponent<Rigidbody>();
  };
  Rigidbody& smooth = ball({0, 0, 0});
  smooth.SetInterpolation(RigidbodyInterpolation::Interpolate);
  smooth.SetVelocity({10, 0, 0});
  Rigidbody& plain = ball({0, 5, 0});
  plain.SetVelocity({10, 0, 0});
  float lastDrawn = 0;
  int frames = 0;
  std::vector<float> drawn, simulated;
  while (frames++ < 20) {
    engine.Frame();
    drawn.push_back(smooth.transform().position().x);
    simulated.push_back(smooth.position().x);
    EXPECT_GE(smooth.transform().position().x, lastDrawn);
    lastDrawn = smooth.transform().position().x;
    EXPECT_FLOAT_EQ(plain.transform().position().x, plain.position().x);
  }
  // The drawn pose advances every frame, in even strides, behind the simulated one.
  for (size_t i = 2; i < drawn.size(); ++i) {
    EXPECT_NEAR(drawn[i] - drawn[i - 1], 0.1f, 1e-3f) << i;
    EXPECT_LE(drawn[i], simulated[i] + 1e-5f);
  }
  Physics::SetGravity({0, -9.81f, 0});
}

namespace {
// Moves its node to `target` in its Update when armed: game code teleporting a body mid-frame.
struct Teleporter : Component {
  Vec3 target;
  bool armed = false;
  void Update() override {
    if (!armed) return;
    armed = false;
    transform().SetPosition(target);
  }
};
}  // namespace

// A node put somewhere by game code carries its body there with no explicit sync, whatever the
// phase of the frame against the steps, whether the body interpolates or only a neighbour does,
// and also while the game is paused.
TEST(PhysicsInterpolation, ANodeMovedByGameCodeTakesItsBodyAlongWithoutASync) {
  struct Case {
    double frameTime;
    bool interpolate;  // the moved body itself, or only its neighbour
    bool fromUpdate;   // in a component's Update, or between frames
    int pausedFrames;  // frames at time scale 0 right after the move
  };
  const Case cases[] = {
      {0.02, true, false, 0},  {0.01, true, false, 0},  {0.005, true, false, 0}, {0.03, true, false, 0},
      {0.01, true, true, 0},   {0.005, true, true, 0},  {0.01, false, false, 0}, {0.005, false, true, 0},
      {0.01, true, false, 3},  {0.005, true, true, 5},  {0.01, false, false, 4},
  };
  for (const Case& k : cases) {
    for (int phase = 0; phase < 4; ++phase) {  // frames run before the move
      SCOPED_TRACE(testing::Message() << "frame " << k.frameTime << " s, interpolate " << k.interpolate
                                      << ", from Update " << k.fromUpdate << ", paused " << k.pausedFrames
                                      << ", after frame " << phase);
      EngineConfig c;
      c.headlessFrameTime = k.frameTime;
      Engine engine(c);
      Physics::SetGravity({0, 0, 0});
      auto ball = [](Vec3 at, bool smooth) -> Rigidbody& {
        GameObject& o = CreateObject("ball");
        o.transform().SetPosition(at);
        o.AddComponent<SphereCollider>();
        auto& rb = o.AddComponent<Rigidbody>();
        if (smooth) rb.SetInterpolation(RigidbodyInterpolation::Interpolate);
        return rb;
      };
      Rigidbody& moved = ball({0, 0, 0}, k.interpolate);
      Rigidbody& neighbour = ball({0, 5, 0}, true);
      neighbour.SetVelocity({10, 0, 0});
      auto& teleporter = moved.gameObject().AddComponent<Teleporter>();
      teleporter.target = {40, -3, 0};
      engine.RunFrames(3 + phase);
      if (k.fromUpdate) {
        teleporter.armed = true;
      } else {
        moved.transform().SetPosition(teleporter.target);
      }
      if (k.pausedFrames > 0) {
        engine.Frame();  // the move happens in this frame when made from Update
        Time::SetTimeScale(0);
        engine.RunFrames(k.pausedFrames);
        EXPECT_EQ(moved.transform().position(), teleporter.target) << "held still while paused";
        Time::SetTimeScale(1);
      }
      engine.RunGameSeconds(0.1);
      EXPECT_EQ(moved.position(), teleporter.target) << "the body went where its node was put";
      EXPECT_EQ(moved.transform().position(), teleporter.target) << "and its node stayed there";
      EXPECT_GT(neighbour.position().x, 1) << "the neighbour kept moving";
    }
  }
}

// A resting body's node is not written again while it shows the simulated pose, and a resting
// body whose node hangs under a moving body's node is still put back where it rests each frame.
TEST(PhysicsInterpolation, ARestingNodeIsLeftAloneButFollowsNoMovingParent) {
  for (bool interpolate : {false, true}) {
    SCOPED_TRACE(interpolate ? "interpolating" : "plain");
    EngineConfig c;
    c.headlessFrameTime = 0.01;  // two frames per step: the drawn-pose passes run between steps
    Engine engine(c);
    Physics::SetGravity({0, 0, 0});
    GameObject& mover = CreateObject("mover");
    mover.AddComponent<SphereCollider>();
    auto& moverBody = mover.AddComponent<Rigidbody>();
    GameObject& rider = CreateObject("rider", &mover.transform());
    rider.transform().SetLocalPosition({0, 3, 0});
    rider.AddComponent<SphereCollider>();
    auto& riderBody = rider.AddComponent<Rigidbody>();
    GameObject& still = CreateObject("still");
    still.transform().SetPosition({0, -3, 0});
    still.AddComponent<SphereCollider>();
    auto& stillBody = still.AddComponent<Rigidbody>();
    for (Rigidbody* rb : {&moverBody, &riderBody, &stillBody})
      if (interpolate) rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    engine.RunFrames(4);
    moverBody.SetVelocity({10, 0, 0});
    const uint64_t stillVersion = still.transform().version();
    for (int frame = 0; frame < 20; ++frame) {
      engine.Frame();
      EXPECT_EQ(still.transform().version(), stillVersion) << "frame " << frame;
      EXPECT_EQ(rider.transform().position(), (Vec3{0, 3, 0})) << "frame " << frame;
      EXPECT_EQ(riderBody.position(), (Vec3{0, 3, 0})) << "frame " << frame;
    }
    EXPECT_GT(moverBody.position().x, 1.5f);
    EXPECT_EQ(still.transform().position(), (Vec3{0, -3, 0}));
    Physics::SetGravity({0, -9.81f, 0});
  }
}

// A pose only shown (a replay drawing recorded poses while the game stands still) leaves the
// body where it was simulated, through paused frames and queries; the next step draws it there.
TEST(PhysicsInterpolation, AShownPoseLeavesTheBodyWhereItWasSimulated) {
  for (bool interpolate : {false, true}) {
    SCOPED_TRACE(interpolate ? "interpolating" : "plain");
    EngineConfig c;
    c.headlessFrameTime = 0.01;
    Engine engine(c);
    Physics::SetGravity({0, 0, 0});
    GameObject& o = CreateObject("ball");
    o.AddComponent<SphereCollider>();
    auto& rb = o.AddComponent<Rigidbody>();
    if (interpolate) rb.SetInterpolation(RigidbodyInterpolation::Interpolate);
    GameObject& child = CreateObject("ball's weight", &o.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    child.AddComponent<SphereCollider>();
    auto& childBody = child.AddComponent<Rigidbody>();
    engine.RunFrames(4);
    const Vec3 simulated = rb.position(), childSimulated = childBody.position();
    Time::SetTimeScale(0);
    for (int i = 0; i < 5; ++i) {
      Physics::ShowPose(rb, {30, 4, 0}, Rz(90));
      EXPECT_EQ(o.transform().position(), Vec3(30, 4, 0));
      Physics::Raycast({30, 10, 0}, Vec3::down());
      engine.Frame();
      EXPECT_EQ(rb.position(), simulated);
      EXPECT_EQ(childBody.position(), childSimulated) << "the body under it stayed too";
    }
    Time::SetTimeScale(1);
    engine.RunGameSeconds(0.05);
    EXPECT_EQ(rb.position(), simulated);
    EXPECT_NEAR((o.transform().position() - simulated).magnitude(), 0, 1e-5f) << "drawn where it is again";
  }
  Physics::SetGravity({0, -9.81f, 0});
}

TEST_F(PhysicsTest, RestingBodiesSleepReportStillnessAndWakeWhenPushed) {
  Ground(0);
  Rigidbody& box = Box({0, 0.5f, 0}, {1, 1, 1});
  Steps(100);
  EXPECT_TRUE(box.IsSleeping());
  EXPECT_EQ(box.velocity(), Vec3());
  EXPECT_EQ(box.angularVelocity(), Vec3());
  box.AddForce({0, 5, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(box.IsSleeping());
  Steps(1);
  EXPECT_GT(box.position().y, 0.55f);
}

TEST_F(PhysicsTest, ConstraintsAndLimitsHold) {
  Physics::SetGravity({0, 0, 0});
  Rigidbody& rb = Box({0, 0, 0}, {1, 1, 1});
  rb.SetMaxAngularVelocity(2);
  rb.SetAngularVelocity({0, 0, 10});
  EXPECT_FLOAT_EQ(rb.angularVelocity().z, 2);
  rb.SetConstraints(RigidbodyConstraints::FreezeRotationZ | RigidbodyConstraints::FreezePositionX);
  rb.SetVelocity({3, 4, 0});
  rb.AddForceAtPosition({5, 0, 0}, {0, 1, 0}, ForceMode::Impulse);
  Steps(5);
  EXPECT_NEAR(rb.position().x, 0, 1e-5f);
  EXPECT_NEAR(rb.position().y, 0.4f, 1e-3f);
  EXPECT_NEAR(Z(rb.rotation()), 0, 1e-3f);
  // A body without gravity floats while one with it falls.
  Physics::SetGravity({0, -10, 0});
  Rigidbody& floating = Ball({10, 0, 0});
  floating.SetUseGravity(false);
  Rigidbody& falling = Ball({20, 0, 0});
  Steps(10);
  EXPECT_FLOAT_EQ(floating.position().y, 0);
  EXPECT_NEAR(falling.position().y, -10 * 0.02f * 0.02f * 55, 1e-3f);
}

TEST_F(PhysicsTest, ShapesFollowTheirNodesScaleAfterCreation) {
  // A shelf 1 wide whose top is at y = 0 (scaled about its centre, so the top moves with y).
  GameObject& shelf = CreateObject("shelf");
  shelf.transform().SetPosition({0, -0.5f, 0});
  auto& box = shelf.AddComponent<BoxCollider>();
  box.SetSize({1, 1, 1});
  Steps(1);
  EXPECT_NEAR(box.bounds().size().x, 1, 0.05f);  // with Box2D's skin

  // Stretched to 10 wide: a ball dropped 3 off the centre lands on it.
  shelf.transform().SetLocalScale({10, 1, 1});
  Rigidbody& ball = Ball({3, 2, 0});
  Steps(100);
  EXPECT_NEAR(box.bounds().size().x, 10, 0.05f);
  EXPECT_NEAR(ball.position().y, 0.5f, 0.05f) << "rests on the stretched shelf";
  ASSERT_TRUE(ball.IsSleeping()) << "the fall must end asleep for the next step to mean anything";

  // Back to 1 wide: the sleeping ball has nothing under it any more and falls.
  shelf.transform().SetLocalScale({1, 1, 1});
  Steps(30);
  EXPECT_NEAR(box.bounds().size().x, 1, 0.05f);  // with Box2D's skin
  EXPECT_LT(ball.position().y, -1.f) << "fell past the shelf";

  // A collider under a kinematic body takes the body node's scale too.
  Rigidbody& lift = Box({20, -0.5f, 0}, {1, 1, 1});
  lift.SetIsKinematic(true);
  Steps(1);
  lift.transform().SetLocalScale({6, 1, 1});
  Rigidbody& rider = Ball({22, 2, 0});
  Steps(100);
  EXPECT_NEAR(rider.position().y, 0.5f, 0.05f) << "rests on the stretched body";

  // A scale set again to the same value builds nothing anew (the ball keeps its contact).
  int beforeFixtures = static_cast<int>(box.fixtures().size());
  b2Fixture* kept = box.fixtures().empty() ? nullptr : box.fixtures()[0];
  shelf.transform().SetLocalScale({1, 1, 1});
  Steps(1);
  EXPECT_EQ(static_cast<int>(box.fixtures().size()), beforeFixtures);
  EXPECT_EQ(box.fixtures().empty() ? nullptr : box.fixtures()[0], kept);
}
