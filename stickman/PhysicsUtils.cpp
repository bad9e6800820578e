/*
 * Aims the ragdoll's hinge springs at the animated model and holds the plane geometry this needs.
 * For each limb the twin's local angle plus a constant offset is clamped and written as the
 * spring's target, in degrees. MatchOf gathers what all limbs share, so a caller with many limbs
 * can look it up once and pass it on. The remaining helpers keep no state; they measure
 * collisions, find collider points and store or restore limb placement relative to a root.
 */
#include "stickman/PhysicsUtils.h"

#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "stickman/StickmanAnimationController.h"
#include "stickman/StickmanSkeletonUtils.h"

namespace sh {

// Shifts by one turn at most: 180 becomes -180, while 540 becomes 180 and is not reduced further.
float PhysicsUtils::StandartClampAngle(float a) {
  if (a >= 180.f) return a - 360.f;
  if (a > -180.f) return a;
  return -(a + 180.f);
}

float PhysicsUtils::ArmsClampAngle(float a) { return a < -180.f ? a + 360.f : a; }

const AngleClamper& PhysicsUtils::StandartClamper() {
  static const AngleClamper c = &PhysicsUtils::StandartClampAngle;
  return c;
}

const AngleClamper& PhysicsUtils::ArmsClamper() {
  static const AngleClamper c = &PhysicsUtils::ArmsClampAngle;
  return c;
}

namespace {
// Wraps by whole turns first: -340 becomes 20, and 270 stays 270 until the last step makes it -90.
// The clamp keeps float rounding from leaving the 0 to 360 range.
float WrapSigned(float d) {
  d = d - std::floor(d / 360.f) * 360.f;
  d = std::clamp(d, 0.f, 360.f);
  if (d > 180.f) d -= 360.f;
  return d;
}
}  // namespace

float PhysicsUtils::GetSignedAngle(eng::Quat rotationA, eng::Quat rotationB) {
  eng::Vec3 uA = rotationA * eng::Vec3::up();
  eng::Vec3 uB = rotationB * eng::Vec3::up();
  // Each atan2 jumps at the half turn, so the plain difference can be a full turn off: from 170 to
  // -170 it is -340, which wraps to 20.
  float d = std::atan2(uB.y, uB.x) * 57.29578f - std::atan2(uA.y, uA.x) * 57.29578f;
  return WrapSigned(d);
}

float PhysicsUtils::GetSignedAngle(eng::Vec2 direction) {
  float a = std::atan2(direction.y, direction.x) * 57.29578f;
  return WrapSigned(90.f - a);
}

PhysicsUtils::SkeletonMatch PhysicsUtils::MatchOf(const StickmanAnimationController& animationController) {
  SkeletonMatch m;
  StickmanAnimationLimb* root = StickmanSkeletonUtils::GetSkeletonAnimationLimb(animationController, "spine0");
  m.S = root ? root->GetLimbTransform()->localRotation() : eng::Quat::identity();
  // For rotations in the play plane, E * S is a half turn whatever the pelvis angle: with S at 30,
  // E is 150.
  m.E = eng::Rz(180.f - eng::Z(m.S));
  m.pose = animationController.posesHolder.GetPose(animationController.currentAppliedPoseName);
  return m;
}

// Matches by substring, so any name containing "leg3" gets both flags. The result depends on the
// start rotations and the zero angle; after changing those, call Prepare again or the stored
// constants stay stale.
JointAngleCalculationInfo::Constants JointAngleCalculationInfo::ConstantsFor(const std::string& limbName) const {
  Constants k;
  k.angleOffset = worldAngleToZeroAngle + PhysicsUtils::GetSignedAngle(startTargetLocalRotation, startJointRotation);
  k.armsClamp = limbName.find("arm2") != std::string::npos || limbName.find("leg3") != std::string::npos;
  k.leftGroupLimb = limbName.find("leg3") != std::string::npos || limbName.find("arm1") != std::string::npos;
  return k;
}

void PhysicsUtils::MatchJointWithTransform(const JointAngleCalculationInfo& info, const std::string& limbName,
                                           const StickmanAnimationController& animationController) {
  MatchJointWithTransform(info, limbName, MatchOf(animationController));
}

void PhysicsUtils::MatchJointWithTransform(const JointAngleCalculationInfo& info, const std::string& limbName,
                                           const SkeletonMatch& skeleton) {
  eng::HingeJoint* joint = info.joint.get();
  eng::Transform* target = info.targetTransform.get();
  if (!joint || !target) return;
  // The spring is read, given a new target and written back whole, so the stiffness and damping
  // set elsewhere are kept.
  eng::JointSpring spring = joint->spring();

  const eng::Quat S = skeleton.S;
  const eng::Quat E = skeleton.E;
  const eng::Quat T = target->localRotation();

  const JointAngleCalculationInfo::Constants k = info.prepared ? info.constants : info.ConstantsFor(limbName);
  const float offset = k.angleOffset;
  const AngleClamper& c = k.armsClamp ? ArmsClamper() : StandartClamper();
  // Every limb's animated twin hangs from the twin of the body its joint connects to (the thighs
  // from the pelvis), so the twin's local rotation is the joint's own angle. The thighs get no
  // correction for the pelvis: its tilt is already out of their local rotation, and taking it out
  // again would aim a seated rider's thighs twice the seat's tilt past the pose.
  const eng::Quat B = T;
  float targetAngle = c(eng::Z(B) + offset);

  if (const StickmanSkeletonPose* pose = skeleton.pose) {
    // Replaces the target computed above instead of adding to it, and always uses the arms clamp,
    // even for an "arm1" that otherwise takes the standard one.
    if (k.leftGroupLimb && pose->angleJointsGroup == "left") targetAngle = ArmsClampAngle(eng::Z(T * E * S) + offset);
  }
  spring.targetPosition = targetAngle;
  joint->SetSpring(spring);
}

void PhysicsUtils::MatchJointWithTransform(eng::HingeJoint& joint, const eng::Transform& target) {
  eng::JointSpring spring = joint.spring();
  spring.targetPosition = eng::Z(target.rotation());
  joint.SetSpring(spring);
}

float PhysicsUtils::GetDamageByCollision(const eng::Collision& collision) {
  return collision.relativeVelocity.magnitude() * collision.impulse.magnitude() * 5.f;
}

bool PhysicsUtils::LayerIsInLayerMask(int layer, eng::LayerMask mask) {
  // Brings any layer into 0 to 31, since C++ leaves a shift by a negative or too large count
  // undefined: 33 gives bit 1 and -1 gives bit 31.
  int bit = ((layer % 32) + 32) % 32;
  return (mask >> bit) & 1u;
}

void PhysicsUtils::EnableCollision(const std::vector<eng::Collider*>& colliders, eng::Collider& collider, bool enable) {
  for (eng::Collider* c : colliders)
    if (c) eng::Physics::IgnoreCollision(*c, collider, !enable);
}

// The bounds test at z = 0 rejects colliders cheaply before the exact query, so one that is near
// but whose bounds do not hold the point is not considered. Distance is compared in XY only, the
// first of equals wins, and with no candidate the point itself comes back.
eng::Vec3 PhysicsUtils::GetClosestColliderPointOptimized(const std::vector<eng::Collider*>& colliders, eng::Vec3 point) {
  const eng::Vec3 flat{point.x, point.y, 0};
  bool found = false;
  float best = std::numeric_limits<float>::infinity();
  eng::Vec3 bestPoint = point;
  for (eng::Collider* c : colliders) {
    if (!c || !c->bounds().Contains(flat)) continue;
    eng::Vec3 p = c->ClosestPoint(point);
    float d = (p.xy() - point.xy()).sqrMagnitude();
    if (!found || d < best) {
      found = true;
      best = d;
      bestPoint = p;
    }
  }
  return bestPoint;
}

StickmanSkeletonLimbLocation PhysicsUtils::GetLimbLocationRelative(const eng::Transform& root, const eng::Transform& limb) {
  StickmanSkeletonLimbLocation loc;
  // The offset is kept in world axes, not in the root's frame, so turning the root later does not
  // swing the limb's position around it.
  loc.position = limb.position() - root.position();
  loc.rotation = &limb == &root ? root.rotation() : eng::Quat::FromToRotation(root.up(), limb.up());
  return loc;
}

// Reads the root's current position and rotation, so place the root before its limbs. The root
// takes its stored rotation as it is; the other limbs keep only the Z part, which holds them in
// the play plane.
void PhysicsUtils::ApplyLimbLocationRelative(const eng::Transform& root, eng::Transform& limb,
                                             const StickmanSkeletonLimbLocation& location) {
  limb.SetPosition(root.position() + location.position);
  if (&limb == &root) {
    limb.SetRotation(location.rotation);
    return;
  }
  limb.SetRotation(eng::Rz(eng::Z(root.rotation() * location.rotation)));
}

}  // namespace sh
