#pragma once
// The stickman's tuned values: rest-pose geometry of both models, joint limits of the facing
// groups, the nine stiffness groups and the rules that pick them, damage flashes, poses and the
// player's tunables. Everything a designer tunes for the character is here.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "stickman/DamageArgs.h"
#include "stickman/JointsFrequency.h"
#include "stickman/StickmanSkeletonPose.h"

namespace sh::stickman_tuning {

// One limb in the rest pose (standing, facing +X, feet on y = 0 of the prefab's root).
// The limb's node sits at its joint with the parent (the hip for the pelvis); `worldAngle` is its
// rotation about Z; the shape runs from the node along `direction` (world, at rest) for `length`.
struct LimbShape {
  const char* name;
  const char* parent;  // "" for the root limb
  eng::Vec2 joint;
  float worldAngle;
  eng::Vec2 direction;
  float length;
  float radius;
  bool circle;  // the head: a disc of `radius` whose centre is `length` from the node
};

const std::vector<LimbShape>& Limbs();

// Radii of the drawn strokes (the colliders use the same).
constexpr float kArmRadius = 0.06f;
constexpr float kLegRadius = 0.08f;
constexpr float kHeadRadius = 0.13f;

std::vector<LimbsJointsAngleGroup> JointAngleGroups();
std::vector<JointFrequencyGroup> JointFrequencyGroups();
std::vector<JointsFrequencyStateCondition> JointFrequencyConditions();
DamageEffectParameters DamageParameters();
eng::Color LimbColor();

// The rest pose as a stored pose ("default"); vehicle seats add their own poses.
StickmanSkeletonPose DefaultPose();
// The rest pose with each named limb turned by a number of degrees relative to its parent.
struct LimbTurn {
  const char* limb;
  float degrees;
};
StickmanSkeletonPose MakePose(const std::string& name, const std::vector<LimbTurn>& turns);
// Every pose stored with the character: "default" and the poses of the animation states.
std::vector<StickmanSkeletonPose> Poses();

// Player tunables.
constexpr float kMaxHealth = 100;
constexpr float kAbilityProtectionPercent = 1;
constexpr float kBulletDamageOutfitProtectionPercent = 0;
constexpr float kAirTorqueForce = 500;
constexpr float kGroundTorqueForce = 50;
constexpr float kBuoyancyEndGameTime = 5;
constexpr float kGrabRadius = 0.15f;
constexpr float kGrabBreakForce = 4000;
constexpr float kGrabBreakTorque = 4000;
constexpr float kLimbFriction = 0.7f;
constexpr float kLimbLinearDrag = 0.05f;
constexpr float kLimbAngularDrag = 0.5f;

}  // namespace sh::stickman_tuning
