// Hinges and sliders as the ragdoll and the piston use them.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/ConfigurableJoint.h"

using namespace eng;
using physics_test::PhysicsTest;

namespace {

struct BreakLog : Component {
  int calls = 0;
  float force = 0;
  void OnJointBreak(float f) override {
    ++calls;
    force = f;
  }
};

}  // namespace

class ArmTest : public PhysicsTest {
 protected:
  // A horizontal link of length 0.5 hinged at its left end to `parent` (or the world).
  HingeJoint& Link(Vec3 leftEnd, Rigidbody* parent, float mass) {
    GameObject& o = CreateObject("link");
    o.transform().SetPosition(leftEnd + Vec3(0.25f, 0, 0));
    o.AddComponent<BoxCollider>().SetSize({0.5f, 0.1f, 0.1f});
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    auto& hj = o.AddComponent<HingeJoint>();
    hj.SetAnchor({-0.25f, 0, 0});
    if (parent) hj.SetConnectedBody(parent);
    hj.SetUseSpring(true);
    return hj;
  }
};

TEST_F(ArmTest, TwoLinkArmHoldsItsPoseAndReachesNewTargetsAtAnyStiffness) {
  struct Case {
    float spring, damper;
  } cases[] = {{50, 5}, {500, 20}, {5000, 50}, {20000, 500}, {20000, 0}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "spring " << c.spring << " damper " << c.damper);
    Vec3 shoulder{x += 10, 10, 0};
    HingeJoint& upper = Link(shoulder, nullptr, 0.5f);
    HingeJoint& fore = Link(shoulder + Vec3(0.5f, 0, 0), upper.GetComponent<Rigidbody>(), 0.5f);
    for (HingeJoint* j : {&upper, &fore}) j->SetSpring({c.spring, c.damper, 0});
    // Gravity torque about the shoulder and the elbow, and the most a spring of this stiffness
    // may give way under it.
    float shoulderSag = (0.5f * 9.81f * 0.25f + 0.5f * 9.81f * 0.75f) / c.spring * kRad2Deg;
    float elbowSag = 0.5f * 9.81f * 0.25f / c.spring * kRad2Deg;

    Steps(150);
    EXPECT_LE(upper.angle(), 0.5f);
    EXPECT_GE(upper.angle(), -shoulderSag - 0.5f);
    EXPECT_LE(fore.angle(), 0.5f);
    EXPECT_GE(fore.angle(), -elbowSag - 0.5f);
    EXPECT_LT(std::fabs(upper.velocity()) + std::fabs(fore.velocity()), 2.f) << "at rest, not trembling";

    // New targets, written every frame as the ragdoll does.
    float worst = 0;
    for (int i = 0; i < 150; ++i) {
      upper.SetSpring({c.spring, c.damper, 45});
      fore.SetSpring({c.spring, c.damper, -30});
      Steps(1);
      worst = std::max(worst, upper.angle() - 45);
      ASSERT_TRUE(std::isfinite(upper.angle()) && std::isfinite(fore.angle()));
    }
    EXPECT_LE(upper.angle(), 45.5f);
    EXPECT_GE(upper.angle(), 45 - shoulderSag - 0.5f);
    EXPECT_LE(fore.angle(), -29.5f);
    EXPECT_GE(fore.angle(), -30 - elbowSag - 0.5f);
    EXPECT_LT(worst, 5.f) << "little overshoot past the target";
  }
}

TEST_F(ArmTest, LimitsHoldOnEitherAxis) {
  struct Case {
    float axisZ, stopsAt;
  } cases[] = {{1, -10}, {-1, 60}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axisZ);
    HingeJoint& bar = Link({x += 10, 10, 0}, nullptr, 1);
    bar.SetUseSpring(false);
    bar.SetAxis({0, 0, c.axisZ});
    bar.SetUseLimits(true);
    bar.SetLimits({-10, 60});
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 100; ++i) {
      Steps(1);
      lowest = std::min(lowest, bar.angle());
      highest = std::max(highest, bar.angle());
    }
    EXPECT_NEAR(bar.angle(), c.stopsAt, 1.f);
    EXPECT_GT(lowest, -11.5f);
    EXPECT_LT(highest, 61.5f);
  }
}

// Body angles are set one by one, each wrapped into (-180, 180]: a pair placed across that line
// has a raw angle difference a whole turn away from the true one. The limits still act the short way.
TEST_F(ArmTest, LimitsHoldTheShortWayForLimbsPlacedAcrossTheHalfTurn) {
  struct Case {
    float parentAt, relative;  // where the pair is placed: the parent's angle, the child's relative to it
    float axisZ;
    float expected;            // the relative angle it settles at: inside the limits, or the nearer one
  } cases[] = {
      {175, 30, 1, 30},      // inside [-35, 115], child across the line (raw -330)
      {-170, -20, 1, -20},   // child across the other way (raw +340)
      {170, 135, 1, 115},    // past the upper limit: back to it, not round to -35
      {-170, -60, 1, -35},   // past the lower limit, the child at -230 = 130 (raw +300)
      {175, 30, -1, 30},     // the same on a flipped axis (limits mirrored: the angle is measured about -Z)
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "parent " << c.parentAt << " relative " << c.relative << " axis " << c.axisZ);
    Physics::SetGravity({0, 0, 0});
    // A parent held still in the world and a child link, joined at rest (angle 0).
    GameObject& p = CreateObject("parent");
    p.transform().SetPosition({x += 10, 10, 0});
    p.AddComponent<BoxCollider>().SetSize({0.5f, 0.1f, 0.1f});
    auto& parent = p.AddComponent<Rigidbody>();
    parent.SetIsKinematic(true);
    HingeJoint& child = Link({x, 10, 0}, &parent, 1);
    child.SetUseSpring(false);
    child.SetAxis({0, 0, c.axisZ});
    child.SetUseLimits(true);
    child.SetLimits({-35, 115});
    Steps(2);
    ASSERT_NEAR(child.angle(), 0, 0.5f);

    // Both placed anew, turned about the joint as game code places ragdoll limbs.
    const float childAt = c.parentAt + c.axisZ * c.relative;
    p.transform().SetRotation(Rz(c.parentAt));
    Transform& ct = child.transform();
    ct.SetRotation(Rz(childAt));
    ct.SetPosition(Vec3{x, 10, 0} + Rz(childAt) * Vec3(0.25f, 0, 0));
    float farthest = 0;
    for (int i = 0; i < 60; ++i) {
      Steps(1);
      farthest = std::max(farthest, std::fabs(mathf::DeltaAngle(child.angle(), c.expected)));
    }
    const float relative = mathf::DeltaAngle(Z(p.transform().rotation()), Z(ct.rotation())) * c.axisZ;
    // Box2D lets a limit give by its angular slop (2 degrees).
    EXPECT_NEAR(mathf::DeltaAngle(relative, c.expected), 0, 3.f);
    EXPECT_NEAR(mathf::DeltaAngle(child.angle(), c.expected), 0, 3.f);
    EXPECT_LT(farthest, std::fabs(c.relative - c.expected) + 5.f) << "never swung round the long way";
  }
  Physics::SetGravity({0, -9.81f, 0});
}

TEST_F(PhysicsTest, JointBreaksJustAboveItsBreakForceAndTellsBothObjects) {
  struct Case {
    float factor;
    bool breaks;
  } cases[] = {{1.05f, false}, {0.95f, true}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    GameObject& hook = CreateObject("hook");
    hook.transform().SetPosition({x += 10, 10, 0});
    auto& hookRb = hook.AddComponent<Rigidbody>();
    hookRb.SetIsKinematic(true);
    auto& hookLog = hook.AddComponent<BreakLog>();
    Rigidbody& weight = Box({x, 9, 0}, {0.4f, 0.4f, 0.4f}, 2);
    auto& log = weight.gameObject().AddComponent<BreakLog>();
    auto& joint = weight.gameObject().AddComponent<HingeJoint>();
    joint.SetConnectedBody(&hookRb);
    joint.SetAnchor({0, 1, 0});
    joint.SetBreakForce(2 * 9.81f * c.factor);
    Steps(50);
    EXPECT_EQ(log.calls, c.breaks ? 1 : 0);
    EXPECT_EQ(hookLog.calls, c.breaks ? 1 : 0);
    EXPECT_EQ(weight.GetComponent<HingeJoint>() == nullptr, c.breaks);
    if (c.breaks) {
      EXPECT_NEAR(log.force, 2 * 9.81f, 0.5f);
      EXPECT_LT(weight.position().y, 6);
    } else {
      EXPECT_NEAR(weight.position().y, 9, 0.01f);
    }
  }
}

TEST_F(ArmTest, MotorDrivesAtItsTargetSpeedAndFreeSpinNeverBrakes) {
  Physics::SetGravity({0, 0, 0});
  HingeJoint& wheel = Link({0, 0, 0}, nullptr, 1);
  wheel.SetUseMotor(true);
  wheel.SetMotor({90, 100, false});
  Steps(10);
  EXPECT_NEAR(wheel.velocity(), 90, 0.5f);
  HingeJoint& coaster = Link({10, 0, 0}, nullptr, 1);
  coaster.GetComponent<Rigidbody>()->SetAngularDrag(0);
  // Already turning about the pivot at 4 rad/s (about 229 degrees per second).
  coaster.GetComponent<Rigidbody>()->SetAngularVelocity({0, 0, 4});
  coaster.GetComponent<Rigidbody>()->SetVelocity({0, 1, 0});
  coaster.SetUseMotor(true);
  coaster.SetMotor({90, 100, true});
  Steps(10);
  EXPECT_GT(coaster.velocity(), 200) << "not braked down to 90";
}

TEST_F(PhysicsTest, SliderDriveExtendsToItsTargetWithoutTurning) {
  GameObject& base = CreateObject("base");
  base.transform().SetPosition({0, 0, 0});
  base.AddComponent<Rigidbody>().SetIsKinematic(true);
  GameObject& head = CreateObject("head");
  head.transform().SetPosition({0, 1, 0});
  head.AddComponent<BoxCollider>().SetSize({1, 0.2f, 1});
  auto& headRb = head.AddComponent<Rigidbody>();
  auto& piston = head.AddComponent<ConfigurableJoint>();
  piston.SetConnectedBody(base.GetComponent<Rigidbody>());
  piston.SetYDrive({750, 100, 3.4028235e38f});
  piston.SetTargetPosition({0, 0, 0});
  Steps(100);
  EXPECT_LE(piston.translation(), 0.001f);
  EXPECT_GE(piston.translation(), -9.81f / 750 - 0.002f) << "holds against gravity";
  piston.SetTargetPosition({0, 2, 0});
  float worst = 0;
  for (int i = 0; i < 150; ++i) {
    headRb.AddForceAtPosition({3, 0, 0}, head.transform().position() + Vec3(0.5f, 0, 0));
    Steps(1);
    worst = std::max(worst, piston.translation());
  }
  EXPECT_NEAR(piston.translation(), 2, 0.02f);
  EXPECT_LT(worst, 2.05f);
  EXPECT_NEAR(headRb.position().x, 0, 1e-3f) << "locked across the slide";
  EXPECT_NEAR(Z(headRb.rotation()), 0, 0.01f) << "locked in rotation";
  // A weak drive gives up against a load above its maximum force.
  piston.SetYDrive({750, 100, 5});
  Steps(100);
  EXPECT_LT(piston.translation(), 0);
}
