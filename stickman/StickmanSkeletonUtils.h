#pragma once
// The limb-name table, the per-limb constants and the lookups that pair the two models of the
// stickman limb by limb.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "stickman/StickmanSkeletonLimb.h"
#include "stickman/StickmanSkeletonPose.h"

namespace sh {

class StickmanAnimationController;
class StickmanPhysicsController;
class StickmanPhysicsLimb;

struct StickmanPhysicsLimbInfo {
  float collisionDamageModificator = 1;
  float defaultLimbMass = 1;
};

struct StickmanLimbPhysicsMotionInfo {
  std::string limbName;
  eng::Vec3 velocity;
  eng::Vec3 angularVelocity;
};

// The constants of one limb.
struct StickmanLimbConstants {
  std::string_view name;
  int orderLayer;  // drawing order of the animated sprite (physical sprites: / 5, truncated)
  // The damage modifier (copied into the physical limb) and the body's default mass.
  StickmanPhysicsLimbInfo physicsInfo;
};

class StickmanSkeletonUtils {
 public:
  static constexpr size_t limbCount = 14;
  // Every limb's constants, indexed by the limb's identifier.
  static const std::array<StickmanLimbConstants, limbCount> limbTable;
  // The fourteen names in identifier order.
  static const std::vector<std::string> skeletonLimbs;

  // A limb's constants by name (names are looked up only here, at the edges), with a fallback
  // for a name the table lacks.
  static int OrderLayer(const std::string& name);
  static int PhysicsOrderLayer(const std::string& name) { return OrderLayer(name) / 5; }
  static float CollisionDamageModificator(const std::string& name);
  static StickmanPhysicsLimbInfo PhysicsLimbInfo(const std::string& name);

  static StickmanSkeletonLimb* GetSkeletonLimb(const std::vector<StickmanSkeletonLimb*>& limbs, std::string_view name);
  static StickmanPhysicsLimb* GetPhysicsLimb(const std::vector<StickmanPhysicsLimb*>& limbs, std::string_view name);
  static StickmanAnimationLimb* GetSkeletonAnimationLimb(const StickmanAnimationController& controller, std::string_view name);
  static StickmanPhysicsLimb* GetSkeletonPhysicsLimb(const StickmanPhysicsController& controller, std::string_view name);
  static int GetSkeletonLimbID(std::string_view name);

  // One entry per name of the limb table, in table order: first's limb to second's limb.
  static std::vector<std::pair<StickmanSkeletonLimb*, StickmanSkeletonLimb*>> GetConnectedLimbs(
      const std::vector<StickmanSkeletonLimb*>& firstLimbs, const std::vector<StickmanSkeletonLimb*>& secondLimbs);
  // Each animated limb, in the controller's order, with the physical limb of the same name.
  static std::vector<std::pair<StickmanAnimationLimb*, StickmanPhysicsLimb*>> GetConnectedSpecializedLimbs(
      const StickmanAnimationController& animationController, const StickmanPhysicsController& physicsController);

  // The first entry of that name, or the sentinel "NULL" with infinite offset and no rotation.
  static StickmanPoseConvertionInfo GetConvertionInfo(const StickmanPoseConvertionInfoGroup& group,
                                                      std::string_view limbName);

  static std::vector<StickmanLimbPhysicsMotionInfo> GetPhysicsLimbsMotionInfo(const StickmanPhysicsController& controller);
  static void ApplyMotionInfo(const std::vector<StickmanLimbPhysicsMotionInfo>& info, StickmanPhysicsController& controller);
};

}  // namespace sh
