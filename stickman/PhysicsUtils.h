#pragma once
// Angle arithmetic in the play plane, the rule that turns an animated limb's rotation into the
// spring target of its physical twin, the collision damage measure and limb locations.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Collision.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "stickman/StickmanSkeletonPose.h"

namespace eng {
class Collider;
class HingeJoint;
class Transform;
}  // namespace eng

namespace sh {

class StickmanAnimationController;

using AngleClamper = std::function<float(float)>;

// How a physical limb's joint target is computed from its animated twin; filled at initialisation.
struct JointAngleCalculationInfo {
  eng::Quat startJointRotation;
  eng::Quat startTargetRotation;
  eng::Quat startTargetLocalRotation;
  eng::Ref<eng::HingeJoint> joint;
  eng::Ref<eng::Transform> targetTransform;
  float worldAngleToZeroAngle = 0;
  // What stays the same while the fields above do: the constant part of the joint's target angle
  // and what the limb's name says about its clamping.
  struct Constants {
    float angleOffset = 0;
    bool armsClamp = false;      // an "arm2" or "leg3": only lifted below -180
    bool leftGroupLimb = false;  // a "leg3" or "arm1": aimed through the seat in left-facing poses
  };
  Constants ConstantsFor(const std::string& limbName) const;
  // Found once when the fields above are set (Prepare); without it they are worked out on every match.
  bool prepared = false;
  Constants constants;
  void Prepare(const std::string& limbName) {
    constants = ConstantsFor(limbName);
    prepared = true;
  }
};

class PhysicsUtils {
 public:
  // 190 -> -170, -190 -> 10, -180 -> 0 (values at or below -180 fold to -(a + 180)).
  static float StandartClampAngle(float angle);
  // Only lifts values below -180 by a turn.
  static float ArmsClampAngle(float angle);
  static const AngleClamper& StandartClamper();
  static const AngleClamper& ArmsClamper();

  // Signed angle in (-180, 180] from a's up axis to b's up axis in the XY plane.
  static float GetSignedAngle(eng::Quat rotationA, eng::Quat rotationB);
  // 90 minus the direction's angle from +X, in (-180, 180]: (1,0) -> 90, (0,1) -> 0.
  static float GetSignedAngle(eng::Vec2 direction);

  static void MatchJointWithTransform(const JointAngleCalculationInfo& info, const std::string& limbName,
                                      const StickmanAnimationController& animationController);
  // What every limb's match reads of the whole skeleton, looked up once for all of them.
  struct SkeletonMatch {
    eng::Quat S, E;                          // the pelvis twin's rotation, and the mirror from it
    const StickmanSkeletonPose* pose = nullptr;  // the pose applied now
  };
  static SkeletonMatch MatchOf(const StickmanAnimationController& animationController);
  static void MatchJointWithTransform(const JointAngleCalculationInfo& info, const std::string& limbName,
                                      const SkeletonMatch& skeleton);
  static void MatchJointWithTransform(eng::HingeJoint& joint, const eng::Transform& target);

  // |relative velocity| * |impulse| * 5.
  static float GetDamageByCollision(const eng::Collision& collision);

  static bool LayerIsInLayerMask(int layer, eng::LayerMask mask);
  static void EnableCollision(const std::vector<eng::Collider*>& colliders, eng::Collider& collider, bool enable);
  static eng::Vec3 GetClosestColliderPointOptimized(const std::vector<eng::Collider*>& colliders, eng::Vec3 point);

  static StickmanSkeletonLimbLocation GetLimbLocationRelative(const eng::Transform& root, const eng::Transform& limb);
  static void ApplyLimbLocationRelative(const eng::Transform& root, eng::Transform& limb,
                                        const StickmanSkeletonLimbLocation& location);
};

// The nearest T on the node or its ancestors (the node itself only with includeSource); none for a
// node without a parent.
template <class T>
T* GetComponentInParentRecursively(const eng::Transform& node, bool includeSource);

}  // namespace sh

#include "engine/core/GameObject.h"

namespace sh {
template <class T>
T* GetComponentInParentRecursively(const eng::Transform& node, bool includeSource) {
  if (!node.parent()) return nullptr;
  for (const eng::Transform* t = &node; t; t = t->parent()) {
    if (t == &node && !includeSource) continue;
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  }
  return nullptr;
}
}  // namespace sh
