#include "content/stickman/StickmanTuning.h"

#include <cstring>
#include <functional>
#include <map>

namespace sh::stickman_tuning {

namespace {
constexpr eng::Vec2 kUp{0, 1};
constexpr eng::Vec2 kDown{0, -1};
constexpr eng::Vec2 kForward{1, 0};

// Joint limits of the "right" group (facing +X), in degrees of the limb relative to its parent,
// counter-clockwise positive: thighs swing forward positive, knees fold backward (negative),
// elbows fold forward (positive).
struct Limit {
  const char* name;
  float min, max;
  bool use;
};
constexpr Limit kRightLimits[] = {
    {"head", -40, 40, true},    {"spine0", 0, 0, false},    {"spine1", -20, 20, true},  {"spine2", -20, 20, true},
    {"rarm1", -70, 170, true},  {"rarm2", -15, 135, true},  {"larm1", -70, 170, true},  {"larm2", -15, 135, true},
    {"rleg1", -35, 115, true},  {"rleg2", -140, 0, true},   {"rleg3", -35, 35, true},   {"lleg1", -35, 115, true},
    {"lleg2", -140, 0, true},   {"lleg3", -35, 35, true}};

// Per-limb share of a state's stiffness: light limbs need less torque to follow.
float Share(const std::string& limb) {
  if (limb == "head") return 0.45f;
  if (limb.find("arm1") != std::string::npos) return 0.35f;
  if (limb.find("arm2") != std::string::npos) return 0.2f;
  if (limb.find("leg3") != std::string::npos) return 0.3f;
  if (limb.find("leg2") != std::string::npos) return 0.7f;
  if (limb.find("leg1") != std::string::npos) return 1.0f;
  return 1.2f;  // trunk
}
}  // namespace

const std::vector<LimbShape>& Limbs() {
  // Order = the limb-name table. Standing height about 1.8.
  static const std::vector<LimbShape> limbs = {
      {"head", "spine2", {0, 1.50f}, 90, kUp, 0.16f, kHeadRadius, true},
      {"spine0", "", {0, 0.95f}, 90, kUp, 0.18f, kLegRadius, false},
      {"spine1", "spine0", {0, 1.13f}, 90, kUp, 0.18f, kLegRadius, false},
      {"spine2", "spine1", {0, 1.31f}, 90, kUp, 0.19f, kLegRadius, false},
      {"rarm1", "spine2", {0, 1.46f}, 90, kDown, 0.29f, kArmRadius, false},
      {"rarm2", "rarm1", {0, 1.17f}, 105, {0.2588f, -0.9659f}, 0.27f, kArmRadius, false},
      {"larm1", "spine2", {0, 1.46f}, 90, kDown, 0.29f, kArmRadius, false},
      {"larm2", "larm1", {0, 1.17f}, 105, {0.2588f, -0.9659f}, 0.27f, kArmRadius, false},
      {"rleg1", "spine0", {0, 0.95f}, 90, kDown, 0.42f, kLegRadius, false},
      {"rleg2", "rleg1", {0, 0.53f}, 90, kDown, 0.41f, 0.075f, false},
      {"rleg3", "rleg2", {0, 0.12f}, 180, kForward, 0.16f, 0.05f, false},
      {"lleg1", "spine0", {0, 0.95f}, 90, kDown, 0.42f, kLegRadius, false},
      {"lleg2", "lleg1", {0, 0.53f}, 90, kDown, 0.41f, 0.075f, false},
      {"lleg3", "lleg2", {0, 0.12f}, 180, kForward, 0.16f, 0.05f, false},
  };
  return limbs;
}

std::vector<LimbsJointsAngleGroup> JointAngleGroups() {
  LimbsJointsAngleGroup right{"right", {}}, left{"left", {}};
  for (const Limit& l : kRightLimits) {
    right.angles.push_back({l.name, l.min, l.max, l.use});
    left.angles.push_back({l.name, -l.max, -l.min, l.use});  // mirrored
  }
  return {right, left};
}

std::vector<JointFrequencyGroup> JointFrequencyGroups() {
  // Spring (torque per radian) and damper of the trunk for each state, limp to firm.
  struct Level {
    JointsFrequencyState state;
    float spring, damper;
  };
  static constexpr Level kLevels[] = {
      {JointsFrequencyState::weak_4_joint, 1.5f, 0.15f},   {JointsFrequencyState::weak_3_joint, 6, 0.4f},
      {JointsFrequencyState::weak_2_joint, 15, 0.8f},      {JointsFrequencyState::weak_1_joint, 30, 1.2f},
      {JointsFrequencyState::weak_0_joint, 55, 1.8f},      {JointsFrequencyState::default_joint, 90, 2.5f},
      {JointsFrequencyState::strong_0_joint, 140, 3.2f},   {JointsFrequencyState::strong_1_joint, 200, 4},
      {JointsFrequencyState::strong_2_joint, 280, 5}};
  std::vector<JointFrequencyGroup> groups;
  for (const Level& level : kLevels) {
    JointFrequencyGroup g{ToString(level.state), {}};
    for (const LimbShape& l : Limbs()) {
      const float k = Share(l.name);
      g.jointsFrequencies.push_back({l.name, level.spring * k, level.damper * k});
    }
    groups.push_back(std::move(g));
  }
  return groups;
}

std::vector<JointsFrequencyStateCondition> JointFrequencyConditions() {
  constexpr float never = 1e9f;
  // Longer times first: the first condition reached wins. A body in the air tenses into its
  // pose; a body on the ground goes slack.
  return {
      {JointsFrequencyState::strong_2_joint, 1.2f, never},
      {JointsFrequencyState::strong_0_joint, 0.5f, never},
      {JointsFrequencyState::weak_4_joint, never, 0.8f},
      {JointsFrequencyState::weak_2_joint, never, 0.25f},
      {JointsFrequencyState::weak_0_joint, never, 0.0f},
  };
}

DamageEffectParameters DamageParameters() {
  DamageEffectParameters p;
  // A landing from a few metres measures several hundred; a light touch a few units.
  p.minCollisionDamageThreshold = 60;
  p.maxCollisionDamage = 600;
  p.maxDamageColor = eng::Color::Hex(0xE0201C);
  p.normalLimbColor = LimbColor();
  p.colorLerpCurve = eng::AnimationCurve::EaseInOut(0, 0.35f, 1, 1);
  return p;
}

eng::Color LimbColor() { return eng::Color::Hex(0x111111); }

StickmanSkeletonPose MakePose(const std::string& name, const std::vector<LimbTurn>& turns) {
  auto turnOf = [&](const char* limb) {
    for (const LimbTurn& t : turns)
      if (std::strcmp(t.limb, limb) == 0) return t.degrees;
    return 0.f;
  };
  auto find = [](const char* limb) -> const LimbShape& {
    for (const LimbShape& l : Limbs())
      if (std::strcmp(l.name, limb) == 0) return l;
    return Limbs().front();
  };
  // Forward kinematics from the root over the rest pose; parents come before children in the
  // hierarchy walk below.
  struct Placed {
    eng::Vec2 joint;
    float angle;
  };
  std::map<std::string, Placed> placed;
  std::function<Placed(const LimbShape&)> place = [&](const LimbShape& l) -> Placed {
    if (auto it = placed.find(l.name); it != placed.end()) return it->second;
    Placed p;
    if (!*l.parent) {
      p = {l.joint, l.worldAngle + turnOf(l.name)};
    } else {
      const LimbShape& parent = find(l.parent);
      const Placed pp = place(parent);
      const eng::Vec3 restOffset = eng::Rz(-parent.worldAngle) * eng::Vec3(l.joint - parent.joint);
      p.angle = pp.angle + (l.worldAngle - parent.worldAngle) + turnOf(l.name);
      p.joint = pp.joint + (eng::Rz(pp.angle) * restOffset).xy();
    }
    placed[l.name] = p;
    return p;
  };
  const LimbShape& root = find("spine0");
  const Placed rootPlaced = place(root);
  const eng::Quat rootRot = eng::Rz(rootPlaced.angle);
  StickmanSkeletonPose pose;
  pose.poseName = name;
  // Parents before children, so that placing a limb never moves one placed before it.
  static const char* kOrder[] = {"spine0", "spine1", "spine2", "head", "rarm1", "rarm2", "larm1",
                                 "larm2", "rleg1", "rleg2", "rleg3", "lleg1", "lleg2", "lleg3"};
  for (const char* limbName : kOrder) {
    const LimbShape& l = find(limbName);
    const Placed p = place(l);
    StickmanSkeletonLimbLocation loc;
    loc.position = eng::Vec3(p.joint - rootPlaced.joint);
    loc.rotation = &l == &root ? rootRot
                               : eng::Quat::FromToRotation(rootRot * eng::Vec3::up(), eng::Rz(p.angle) * eng::Vec3::up());
    pose.limbsLocations.push_back({l.name, loc});
  }
  return pose;
}

std::vector<StickmanSkeletonPose> Poses() {
  return {
      DefaultPose(),
      MakePose("standing_idle", {}),
      // Flying: arms stretched over the head, body arched, legs long with pointed feet.
      MakePose("stunt_stretch_0", {{"spine1", -6}, {"spine2", -6}, {"head", -12}, {"rarm1", 165}, {"rarm2", -10},
                                   {"larm1", 150}, {"larm2", -5}, {"rleg1", -12}, {"rleg2", -5}, {"rleg3", -25},
                                   {"lleg1", 12}, {"lleg2", -25}, {"lleg3", -25}}),
      MakePose("run", {{"rarm1", 45}, {"rarm2", 70}, {"larm1", -40}, {"larm2", 60}, {"rleg1", 40}, {"rleg2", -30},
                       {"lleg1", -20}, {"lleg2", -70}}),
      MakePose("jump_from_position_blend", {{"spine1", 10}, {"rarm1", 60}, {"larm1", 60}, {"rleg1", 70},
                                            {"rleg2", -100}, {"lleg1", 70}, {"lleg2", -100}, {"rleg3", 20},
                                            {"lleg3", 20}}),
  };
}

StickmanSkeletonPose DefaultPose() { return MakePose("default", {}); }

}  // namespace sh::stickman_tuning
