/*
 * Checks the stickman's physics controller one rule at a time: joint stiffness, joint limits,
 * sprite hiding, limb placement, hit damage and ground contact. Each test spawns its own stickman
 * in the shared scene, sets the controller's public fields by hand and then calls the method under
 * test directly. The tests on springs, limits and placement first call Initialize on the physics
 * animation, while the others work on the freshly spawned figure. Frames are run only where the
 * clock has to move, so most results can be read straight after the call.
 */
#include <gtest/gtest.h>

#include "StickmanFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "stickman/StickmanSkeletonUtils.h"

using namespace sh;
using sh::test::StickmanScene;
using S = JointsFrequencyState;

// The first argument of the lookup is the time spent in the air. 1.0 misses the 2.0 threshold but
// passes 0.5, so the second entry answers. 3.0 passes both, and the entry listed first wins. When
// no entry fits, or the surface name has no conditions, the answer is default_joint.
TEST_F(StickmanScene, StiffnessConditionsFollowAuthoredOrder) {
  StickmanPhysicsController& pc = *Spawn({0, 0, 0}, false).PhysicsController();
  pc.jointsFrequencyConditions = {{S::strong_0_joint, 2.0f, 1e9f}, {S::weak_2_joint, 0.5f, 1e9f}};
  EXPECT_EQ(pc.GetJointsFrequencyStateByCondition(1.0f, "air"), S::weak_2_joint);
  EXPECT_EQ(pc.GetJointsFrequencyStateByCondition(3.0f, "air"), S::strong_0_joint);
  EXPECT_EQ(pc.GetJointsFrequencyStateByCondition(0.2f, "air"), S::default_joint);
  EXPECT_EQ(pc.GetJointsFrequencyStateByCondition(3.0f, "water"), S::default_joint);
}

TEST_F(StickmanScene, StiffnessChangesTheFrameAfterLeavingTheGround) {
  StickmanPlayer& p = Spawn({0, 0, 0}, false);
  p.PhysicsAnimation()->Initialize();
  StickmanPhysicsController& pc = *p.PhysicsController();
  pc.isGrounded = true;
  pc.SetJointsFrequencyState(S::weak_4_joint);
  // The controller derives its own grounded flag from its limbs, so clearing it on every limb is
  // what makes the next update see a take-off.
  for (auto* l : pc.GetPhysicsLimbs()) l->isGrounded = false;
  engine.RunFrames(3);
  // Flag and state are set again so that the direct call below makes the crossing itself, whatever
  // the three frames did to them.
  pc.isGrounded = true;
  pc.SetJointsFrequencyState(S::weak_4_joint);
  pc.UpdateJointsFreqency();  // the crossing frame only stamps the time
  EXPECT_FALSE(pc.isGrounded);
  EXPECT_EQ(pc.jointsFrequencyState(), S::weak_4_joint);
  EXPECT_FLOAT_EQ(pc.inAirEnterTime, static_cast<float>(eng::Time::time()));
  // No frame runs between the two updates, so the clock still equals the stamped time.
  pc.UpdateJointsFreqency();  // 0 s in the air: no air condition met yet
  EXPECT_EQ(pc.jointsFrequencyState(), S::default_joint);
}

TEST_F(StickmanScene, DirectStiffnessAppliesSpringsWithoutStoringTheState) {
  StickmanPlayer& p = Spawn({0, 0, 0}, false);
  p.PhysicsAnimation()->Initialize();
  StickmanPhysicsController& pc = *p.PhysicsController();
  StickmanAnimationController& anim = *p.AnimationController();
  pc.SetJointsFrequencyState(S::strong_2_joint);
  const float strong = anim.GetLimb("rleg1")->spring;
  pc.SetJointsFrequency(S::weak_4_joint);
  EXPECT_EQ(pc.jointsFrequencyState(), S::strong_2_joint);
  EXPECT_LT(anim.GetLimb("rleg1")->spring, strong);
  // A group without an entry for a limb gives that limb no spring at all.
  pc.jointsFrequencyGroups[0].jointsFrequencies.erase(pc.jointsFrequencyGroups[0].jointsFrequencies.begin());
  // The erased entry was the head's. Springs are written when a state is applied, so the call has
  // to be repeated for the gap to show.
  pc.SetJointsFrequency(S::weak_4_joint);
  EXPECT_EQ(anim.GetLimb("head")->spring, 0);
  EXPECT_EQ(anim.GetLimb("head")->damper, 0);
  // The joints take the animated limb's stiffness and keep their target.
  pc.GetLimb("rleg1")->hj->SetSpring({1, 1, 33});
  // The joint starts at spring 1 and target 33, values unlike the limb's own, so a copied spring
  // and an untouched target can be told apart.
  pc.MatchJointsInfo();
  EXPECT_FLOAT_EQ(pc.GetLimb("rleg1")->hj->spring().spring, anim.GetLimb("rleg1")->spring);
  EXPECT_FLOAT_EQ(pc.GetLimb("rleg1")->hj->spring().targetPosition, 33);
}

// The facing group comes from the applied pose, so the pose is tagged and applied before
// Initialize reads it. SavePose appends, which is why back() is the new pose.
TEST_F(StickmanScene, JointLimitsByFacingGroup) {
  StickmanPlayer& p = Spawn({0, 0, 0}, false);
  StickmanAnimationController& anim = *p.AnimationController();
  anim.posesHolder.SavePose("left-seat", anim);
  anim.posesHolder.poses.back().angleJointsGroup = "left";
  anim.ApplyPose("left-seat");
  p.PhysicsAnimation()->Initialize();
  StickmanPhysicsController& pc = *p.PhysicsController();
  ASSERT_EQ(pc.currentJointGroupID, pc.GetAngleJointGroupByName("left"));
  // Knees fold the other way when facing left.
  EXPECT_FLOAT_EQ(pc.GetLimb("rleg2")->hj->limits().min, 0);
  EXPECT_FLOAT_EQ(pc.GetLimb("rleg2")->hj->limits().max, 140);
  EXPECT_TRUE(pc.GetLimb("rleg2")->hj->useLimits());
  // An unknown name gives -1. Two failed lookups would therefore compare equal in the assertion
  // above, and it is the limit values that prove the group was really found.
  EXPECT_EQ(pc.GetAngleJointGroupByName("up"), -1);
}

TEST_F(StickmanScene, HidingSpritesTwiceRestoresTheFirstCache) {
  StickmanPhysicsController& pc = *Spawn({0, 0, 0}, false).PhysicsController();
  eng::SpriteRenderer* head = pc.GetLimb("head")->spriteRenderer.get();
  head->SetEnabled(false);
  pc.ShowAllGraphics(false);
  head->SetEnabled(true);
  // The sprites are already hidden here. Caching again would record the head as on and spine1 as
  // off, the reverse of both expectations below.
  pc.ShowAllGraphics(false);
  pc.ShowAllGraphics(true);
  EXPECT_FALSE(head->enabled());
  EXPECT_TRUE(pc.GetLimb("spine1")->spriteRenderer->enabled());
}

TEST_F(StickmanScene, PlacingFollowsTheConvertionRules) {
  StickmanPlayer& p = Spawn({0, 0, 0}, false);
  p.PhysicsAnimation()->Initialize();
  StickmanPhysicsController& pc = *p.PhysicsController();
  StickmanAnimationController& anim = *p.AnimationController();
  const eng::Vec3 off{0.1f, 0, 0};
  anim.initializationPoseConvertionGroup.convertionInfos = {
      {"rleg1", off, eng::Quat::identity()}, {"head", off, eng::Quat::identity()},
      {"rarm1", off, eng::Quat::identity()}};
  pc.CloneLimbsToAnimationLimbs();
  // World-space shift of a physical limb from its animated twin.
  auto placed = [&](const char* n) {
    return pc.GetLimb(n)->transform().position() - anim.GetLimb(n)->transform().position();
  };
  const eng::Quat at = anim.GetLimb("rleg1")->transform().rotation();  // 90 at rest
  // With the limbs at 90 degrees, the leg's extra 90 turns the 0.1 offset to (-0.1, 0, 0), the
  // head's 270 completes a full turn to (0.1, 0, 0), and the arm, with no extra turn, gets (0,
  // 0.1, 0). The rotation of rleg1 stands for all three, so they must share it at rest.
  const eng::Vec3 leg = placed("rleg1"), expectedLeg = (at * eng::Rz(90)) * off;
  const eng::Vec3 head = placed("head"), expectedHead = (at * eng::Rz(270)) * off;
  const eng::Vec3 arm = placed("rarm1"), expectedArm = at * off;
  EXPECT_NEAR((leg - expectedLeg).magnitude(), 0, 1e-4);
  EXPECT_NEAR((head - expectedHead).magnitude(), 0, 1e-4);
  EXPECT_NEAR((arm - expectedArm).magnitude(), 0, 1e-4);
  pc.physicsCharacterOrientation = PhysicsCharacterOrientation::left;
  pc.CloneLimbsToAnimationLimbs();
  // Facing left negates the arm's offset, so the two shifts cancel out.
  EXPECT_NEAR((placed("rarm1") + expectedArm).magnitude(), 0, 1e-4);
  // Placing zeroes the bodies' motion.
  EXPECT_EQ(pc.GetLimb("rarm1")->rb->velocity(), (eng::Vec3{}));
}

TEST_F(StickmanScene, LimbFlashScalesWithTheHit) {
  StickmanPhysicsController& pc = *Spawn({0, 0, 0}, false).PhysicsController();
  pc.collisionDamageParameters.minCollisionDamageThreshold = 100;
  pc.collisionDamageParameters.maxCollisionDamage = 300;
  StickmanPhysicsLimb& limb = *pc.GetLimb("spine1");
  limb.physicsController = &pc;
  std::vector<LimbCollisionDamage> flashes;
  int notices = 0;
  pc.OnLimbCollision.Subscribe([&](const eng::Collision&, StickmanPhysicsLimb&, const LimbCollisionDamage& d) {
    flashes.push_back(d);
  });
  pc.OnLimbCollisionDamage.Subscribe([&](const CollisionDamageArgs&, StickmanPhysicsLimb&) { ++notices; });
  // With an impulse of 1, a speed of measure / 5 yields damage equal to measure against the
  // ground.
  auto hit = [&](float measure, eng::Collider* other) {
    CollisionDamageArgs a;
    a.collision.relativeVelocity = {measure / 5, 0, 0};
    a.collision.impulse = {1, 0, 0};
    a.collision.collider = other;
    pc.GetLimbCollisionDamage(a, limb);
  };
  eng::GameObject& ground = sh::test::MakeGround();
  hit(50, ground.GetComponent<eng::Collider>());  // below the minimum: notice only
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(flashes.empty());
  EXPECT_FALSE(limb.flashing());
  hit(250, ground.GetComponent<eng::Collider>());
  ASSERT_EQ(flashes.size(), 1u);
  // The share is taken between the two limits: (250 - 100) / (300 - 100) = 0.75.
  EXPECT_FLOAT_EQ(flashes[0].damagePercent, 0.75f);
  EXPECT_TRUE(limb.flashing());
  // A moving crate counts five times; the flash already running refuses a new one.
  eng::GameObject& crate = eng::CreateObject("crate");
  crate.AddComponent<eng::Rigidbody>();
  auto& box = crate.AddComponent<eng::BoxCollider>();
  hit(250, &box);
  ASSERT_EQ(flashes.size(), 2u);
  EXPECT_FLOAT_EQ(flashes[1].damage, 1250);
  // The share isn't capped at 1: (1250 - 100) / 200 = 5.75.
  EXPECT_FLOAT_EQ(flashes[1].damagePercent, 5.75f);
  EXPECT_EQ(notices, 3);
  // After the flash the sprite is exactly the limb's normal colour.
  limb.spriteRenderer->color = eng::Color::white();
  engine.RunGameSeconds(1.5);
  EXPECT_FALSE(limb.flashing());
  EXPECT_EQ(limb.spriteRenderer->color, limb.normalLimbColor);
}

TEST_F(StickmanScene, GroundFlagFollowsContacts) {
  StickmanPhysicsController& pc = *Spawn({0, 0, 0}, false).PhysicsController();
  StickmanPhysicsLimb& limb = *pc.GetLimb("rleg3");
  limb.physicsController = &pc;
  eng::GameObject& ground = sh::test::MakeGround();
  eng::Collision c;
  c.gameObject = &ground;
  limb.OnCollisionEnter(c);
  // Grounding is a flag and not a contact count, so a single exit clears it even after two enters.
  limb.OnCollisionEnter(c);
  EXPECT_TRUE(limb.isGrounded);
  limb.OnCollisionExit(c);
  EXPECT_FALSE(limb.isGrounded);
}
