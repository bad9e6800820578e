/*
 * Checks the tables and the math that tie the animated skeleton to the physical one, from limb
 * identifiers and angle helpers up to whole stickmen. The early tests call static helpers on plain
 * values, the middle ones need an engine to own their objects, and the last ones spawn a stickman,
 * turn animated limbs and read back poses or joint springs. Angles are in degrees about z. Joint
 * targets change only when MatchJointsWithAnimation runs, so each new posture is followed by
 * another call before the springs are read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "StickmanFixture.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "stickman/HingeJointUtils.h"
#include "stickman/PhysicsUtils.h"
#include "stickman/StickmanSkeletonUtils.h"

using namespace sh;
using eng::Quat;
using eng::Rz;
using eng::Vec3;

TEST(StickmanSkeletonUtils, LimbTablesAndLookups) {
  // Identifiers run from 0 to 13, with lleg3 last; a name outside the table gives -1 instead of
  // failing.
  EXPECT_EQ(StickmanSkeletonUtils::skeletonLimbs.size(), 14u);
  EXPECT_EQ(StickmanSkeletonUtils::GetSkeletonLimbID("spine0"), 1);
  EXPECT_EQ(StickmanSkeletonUtils::GetSkeletonLimbID("lleg3"), 13);
  EXPECT_EQ(StickmanSkeletonUtils::GetSkeletonLimbID("neck"), -1);
  // Physical sprites draw at the animated order / 5, truncated toward zero.
  EXPECT_EQ(StickmanSkeletonUtils::PhysicsOrderLayer("larm2"), -9);
  EXPECT_EQ(StickmanSkeletonUtils::PhysicsOrderLayer("rarm2"), 15);
  EXPECT_EQ(StickmanSkeletonUtils::PhysicsOrderLayer("larm1"), -6);
  // The table is indexed by identifier: each row's name finds its own row again.
  for (size_t id = 0; id < StickmanSkeletonUtils::limbTable.size(); ++id) {
    const auto& row = StickmanSkeletonUtils::limbTable[id];
    EXPECT_EQ(StickmanSkeletonUtils::GetSkeletonLimbID(row.name), static_cast<int>(id));
    EXPECT_EQ(StickmanSkeletonUtils::skeletonLimbs[id], row.name);
  }
  EXPECT_FLOAT_EQ(StickmanSkeletonUtils::PhysicsLimbInfo("spine1").defaultLimbMass, 1.6327f);
  EXPECT_FLOAT_EQ(StickmanSkeletonUtils::CollisionDamageModificator("head"), 2.5f);
  EXPECT_FLOAT_EQ(StickmanSkeletonUtils::CollisionDamageModificator("rleg3"), 0.35f);
  // An unknown name gets neutral values, draw order 0 and a damage factor of 1, so callers need no
  // check of their own.
  EXPECT_EQ(StickmanSkeletonUtils::OrderLayer("neck"), 0);
  EXPECT_FLOAT_EQ(StickmanSkeletonUtils::CollisionDamageModificator("neck"), 1.f);
}

// A failed lookup returns a recognizable entry: the name "NULL", a position at infinity and no
// turn. Code that uses the position unchecked would send a limb to infinity.
TEST(StickmanSkeletonUtils, ConvertionInfoSentinelOnMissingName) {
  StickmanPoseConvertionInfoGroup empty;
  auto info = StickmanSkeletonUtils::GetConvertionInfo(empty, "head");
  EXPECT_EQ(info.limbName, "NULL");
  EXPECT_TRUE(std::isinf(info.relativePosition.x) && info.relativePosition.x > 0);
  EXPECT_TRUE(std::isinf(info.relativePosition.z));
  EXPECT_EQ(info.relativeRotation, Quat::identity());
}

TEST(PhysicsUtils, Clampers) {
  struct Case {
    float in, standart, arms;
  };
  // The two clampers part ways past half a turn. The standart one takes 360 off from 180 upward,
  // so 190 becomes -170 and 180 itself becomes -180. The arms one keeps 190 and 250 as they are,
  // and adds 360 below -180, so -190 becomes 170. Angles such as 45 and -179 pass through both
  // unchanged.
  for (const Case& c : {Case{190, -170, 190}, Case{-190, 10, 170}, Case{-180, 0, -180}, Case{250, -110, 250},
                        Case{180, -180, 180}, Case{45, 45, 45}, Case{-179, -179, -179}}) {
    EXPECT_FLOAT_EQ(PhysicsUtils::StandartClampAngle(c.in), c.standart) << c.in;
    EXPECT_FLOAT_EQ(PhysicsUtils::ArmsClampAngle(c.in), c.arms) << c.in;
  }
}

TEST(PhysicsUtils, SignedAngles) {
  // The angle is the turn from the first rotation to the second, counterclockwise positive, so
  // swapping the arguments flips the sign.
  EXPECT_NEAR(PhysicsUtils::GetSignedAngle(Quat::identity(), Rz(90)), 90, 1e-3);
  EXPECT_NEAR(PhysicsUtils::GetSignedAngle(Rz(90), Quat::identity()), -90, 1e-3);
  // Exactly half a turn reads +180, never -180.
  EXPECT_NEAR(PhysicsUtils::GetSignedAngle(Quat::identity(), Rz(180)), 180, 1e-3);
  // The shorter way round is taken: -170 - 170 = -340, which is the same turn as 20.
  EXPECT_NEAR(PhysicsUtils::GetSignedAngle(Rz(170), Rz(-170)), 20, 1e-3);
  struct Dir {
    eng::Vec2 d;
    float angle;
  };
  // A direction is measured from straight up, growing clockwise, so right is 90 and left is -90.
  // This is the opposite sense to the rotations above.
  for (const Dir& c : {Dir{{1, 0}, 90}, Dir{{0, 1}, 0}, Dir{{-1, 0}, -90}, Dir{{0, -1}, 180}, Dir{{1, 1}, 45}})
    EXPECT_NEAR(PhysicsUtils::GetSignedAngle(c.d), c.angle, 1e-3) << c.d.x << "," << c.d.y;
}

TEST(PhysicsUtils, DamageMeasure) {
  eng::Collision c;
  c.relativeVelocity = {3, 4, 0};
  c.impulse = {0, 2, 0};
  // The velocity (3, 4) has length 5 and the impulse length 2; times the fixed factor 5 that makes
  // 50.
  EXPECT_FLOAT_EQ(PhysicsUtils::GetDamageByCollision(c), 5 * 2 * 5);
  c.impulse = {};
  // The measure is a product, so a contact without impulse does no damage at any speed.
  EXPECT_FLOAT_EQ(PhysicsUtils::GetDamageByCollision(c), 0);
  // Only the low five bits of the layer count: 35 - 32 = 3, which is the bit set in the mask.
  EXPECT_TRUE(PhysicsUtils::LayerIsInLayerMask(35, 1u << 3));
  EXPECT_FALSE(PhysicsUtils::LayerIsInLayerMask(4, 1u << 3));
}

// Gives each test a fresh engine for the objects it creates, without a stickman or ground.
class LimbLocationTest : public ::testing::Test {
 protected:
  eng::Engine engine;
};

TEST_F(LimbLocationTest, AppliedLocationStaysInThePlane) {
  auto& root = eng::CreateObject("root").transform();
  auto& limb = eng::CreateObject("limb").transform();
  root.SetPosition({1, 2, 0});
  root.SetRotation(Rz(30));
  // The axis leans out of z on purpose, so that the turn has x and y parts for
  // ApplyLimbLocationRelative to remove.
  StickmanSkeletonLimbLocation loc{{0.5f, -1, 0}, Quat::AngleAxis(40, Vec3{0.3f, 0.2f, 1}.normalized())};
  PhysicsUtils::ApplyLimbLocationRelative(root, limb, loc);
  // The offset is added in world axes and not turned by the root's 30 degrees: 1 + 0.5 = 1.5 and 2
  // - 1 = 1.
  EXPECT_NEAR(limb.position().x, 1.5f, 1e-5);
  EXPECT_NEAR(limb.position().y, 1.0f, 1e-5);
  const Quat r = limb.rotation();
  EXPECT_NEAR(r.x, 0, 1e-6);
  EXPECT_NEAR(r.y, 0, 1e-6);
  // Round trip: reading the location back and applying it again leaves the limb where it is.
  auto again = PhysicsUtils::GetLimbLocationRelative(root, limb);
  PhysicsUtils::ApplyLimbLocationRelative(root, limb, again);
  // DeltaAngle compares modulo a full turn, so -180 and 180 would count as equal.
  EXPECT_NEAR(eng::mathf::DeltaAngle(eng::Z(limb.rotation()), eng::Z(r)), 0, 1e-3);
}

// Copies a joint by way of a settings value and then into a settings asset. Nearly every number is
// different, so a field copied into the wrong place shows up in the checks.
TEST_F(LimbLocationTest, HingeSettingsRoundTrip) {
  auto& a = eng::CreateObject("a");
  auto& b = eng::CreateObject("b");
  auto& rbA = a.AddComponent<eng::Rigidbody>();
  auto& rbB = b.AddComponent<eng::Rigidbody>();
  (void)rbA;
  auto& j = a.AddComponent<eng::HingeJoint>();
  j.SetConnectedBody(&rbB);
  j.SetAnchor({0.1f, 0.2f, 0});
  j.SetAutoConfigureConnectedAnchor(false);
  j.SetConnectedAnchor({0.3f, 0.4f, 0});
  j.SetBreakForce(1234);
  j.SetEnableCollision(true);
  j.SetUseLimits(true);
  // In order, the first two are min and max, the fourth is bounceMinVelocity and the last is
  // contactDistance.
  j.SetLimits({-30, 60, 0.1f, 0.2f, 0.3f});
  j.SetUseSpring(true);
  j.SetSpring({50, 2, 15});
  // The motor values are set but the motor is never switched on; the copy must carry the values
  // and still report useMotor as false.
  j.SetMotor({90, 5, true});
  HingeJointSettings s = HingeJointUtils::GetSettings(j);
  eng::HingeJoint& copy = HingeJointUtils::GetJoint(b, s);
  EXPECT_EQ(copy.anchor(), j.anchor());
  EXPECT_EQ(copy.connectedAnchor(), j.connectedAnchor());
  EXPECT_EQ(copy.connectedBody().get(), &rbB);
  EXPECT_FLOAT_EQ(copy.breakForce(), 1234);
  EXPECT_TRUE(copy.enableCollision());
  EXPECT_TRUE(copy.useLimits());
  EXPECT_FLOAT_EQ(copy.limits().min, -30);
  EXPECT_FLOAT_EQ(copy.limits().max, 60);
  EXPECT_FLOAT_EQ(copy.limits().contactDistance, 0.3f);
  EXPECT_TRUE(copy.useSpring());
  EXPECT_FLOAT_EQ(copy.spring().spring, 50);
  EXPECT_FLOAT_EQ(copy.spring().targetPosition, 15);
  EXPECT_TRUE(copy.motor().freeSpin);
  EXPECT_FALSE(copy.useMotor());

  HingeJointSettingsHolder holder;
  // The second route writes into an existing holder, and the fields read here are ones the joint
  // copy above did not check.
  HingeJointUtils::WriteSettingsToAsset(holder, j);
  EXPECT_FLOAT_EQ(holder.limits.bounceMinVelocity, 0.2f);
  EXPECT_FLOAT_EQ(holder.spring.damper, 2);
  EXPECT_FLOAT_EQ(holder.motor.targetVelocity, 90);
}

using sh::test::StickmanScene;

TEST_F(StickmanScene, PosesSaveResetGroupAndApply) {
  StickmanPlayer& p = Spawn({0, 0, 0}, false);
  StickmanAnimationController& anim = *p.AnimationController();
  anim.posesHolder.SavePose("seat", anim);
  // A hand-made change to the stored pose, there to show that saving again resets it to "right".
  anim.posesHolder.poses.back().angleJointsGroup = "left";
  const size_t count = anim.posesHolder.poses.size();
  anim.GetLimb("rleg1")->transform().SetLocalRotation(Rz(40));
  // Saving under a taken name replaces that pose in its place: the count stays the same and "seat"
  // keeps the last index. It now holds the thigh at 40.
  anim.posesHolder.SavePose("seat", anim);
  EXPECT_EQ(anim.posesHolder.poses.size(), count);
  EXPECT_EQ(anim.posesHolder.GetPose("seat")->angleJointsGroup, "right");
  EXPECT_EQ(anim.GetPoseID("seat"), static_cast<int>(count) - 1);
  EXPECT_EQ(anim.GetPoseID("missing"), -1);

  // Applying "default" brings the bent thigh back to the rest pose.
  anim.ApplyPose("default");
  EXPECT_EQ(anim.currentAppliedPoseName, "default");
  EXPECT_NEAR(eng::mathf::DeltaAngle(eng::Z(anim.GetLimb("rleg1")->transform().rotation()), 90), 0, 1e-3);
  anim.ApplyPose("seat");
  // The saved local 40 on top of the rest direction of 90 gives 130.
  EXPECT_NEAR(eng::mathf::DeltaAngle(eng::Z(anim.GetLimb("rleg1")->transform().rotation()), 130), 0, 1e-3);
}

TEST_F(StickmanScene, ConvertionTableIsMadeOnce) {
  StickmanPlayer& p = Spawn({2, 0, 0}, false);
  p.PhysicsAnimation()->Initialize();
  StickmanAnimationController& anim = *p.AnimationController();
  auto table = anim.initializationPoseConvertionGroup.convertionInfos;
  ASSERT_EQ(table.size(), 14u);
  // Both models are authored on top of each other: no offsets, no turns.
  for (const auto& e : table) {
    EXPECT_NEAR(e.relativePosition.magnitude(), 0, 1e-4) << e.limbName;
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::fabs(Quat::Dot(e.relativeRotation, Quat::identity())), 1, 1e-4) << e.limbName;
  }
  anim.transform().SetLocalPosition({3, 0, 0});
  // Generating again with the model moved aside must leave it at (3, 0, 0) and must not append a
  // second set of entries, which would make 28.
  anim.GeneratePoseConvertionInfo();
  EXPECT_EQ(anim.transform().localPosition(), (Vec3{3, 0, 0}));
  EXPECT_EQ(anim.initializationPoseConvertionGroup.convertionInfos.size(), 14u);
}

TEST_F(StickmanScene, JointTargetsFollowTheAnimatedLimbs) {
  StickmanPlayer& p = Spawn({0, 0, 0}, false);
  p.PhysicsAnimation()->Initialize();
  StickmanAnimationController& anim = *p.AnimationController();
  StickmanPhysicsController& physics = *p.PhysicsController();
  // At rest every target is 0, even for limbs whose local rotation is not, because targets are
  // measured from the rest turn.
  physics.MatchJointsWithAnimation();
  for (auto* l : physics.GetPhysicsLimbs())
    if (l->hj) {
      EXPECT_NEAR(l->hj->spring().targetPosition, 0, 1e-3) << l->limbName;
    }

  // A knee folded back by 60 and an elbow bent 30 more than at rest become the joints' targets.
  anim.GetLimb("rleg2")->transform().SetLocalRotation(Rz(-60));
  // The elbow rests at 15, so 45 gives a target of 45 - 15 = 30.
  anim.GetLimb("rarm2")->transform().SetLocalRotation(Rz(45));
  anim.GetLimb("lleg1")->transform().SetLocalRotation(Rz(30));
  // The foot rests at 90, so a local 70 gives a target of -20.
  anim.GetLimb("lleg3")->transform().SetLocalRotation(Rz(90 - 20));
  physics.MatchJointsWithAnimation();
  EXPECT_NEAR(physics.GetLimb("rleg2")->hj->spring().targetPosition, -60, 1e-3);
  EXPECT_NEAR(physics.GetLimb("rarm2")->hj->spring().targetPosition, 30, 1e-3);
  EXPECT_NEAR(physics.GetLimb("lleg1")->hj->spring().targetPosition, 30, 1e-3);
  EXPECT_NEAR(physics.GetLimb("lleg3")->hj->spring().targetPosition, -20, 1e-3);

  // A seat that tilts the pelvis (forward to 62 or back to 120) leaves every target at the limb's
  // turn from its parent, the thighs included.
  for (float pelvis : {62.f, 120.f}) {
    SCOPED_TRACE(pelvis);
    // The thighs are children of the pelvis, so their world angles differ by 58 between the two
    // cases while their local turns stay at 30 and 0. Targets taken from world angles would shift
    // with the seat.
    anim.GetLimb("spine0")->transform().SetLocalRotation(Rz(pelvis));
    physics.MatchJointsWithAnimation();
    EXPECT_NEAR(physics.GetLimb("lleg1")->hj->spring().targetPosition, 30, 1e-3);
    EXPECT_NEAR(physics.GetLimb("rleg1")->hj->spring().targetPosition, 0, 1e-3);
    EXPECT_NEAR(physics.GetLimb("rleg2")->hj->spring().targetPosition, -60, 1e-3);
  }
}
