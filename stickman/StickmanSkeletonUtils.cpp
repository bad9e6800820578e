#include "stickman/StickmanSkeletonUtils.h"

#include <limits>

#include "engine/physics/Rigidbody.h"
#include "stickman/PhysicsUtils.h"
#include "stickman/StickmanAnimationController.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"

namespace sh {

const std::vector<std::string> StickmanSkeletonUtils::skeletonLimbs = {
    "head", "spine0", "spine1", "spine2", "rarm1", "rarm2", "larm1",
    "larm2", "rleg1", "rleg2", "rleg3", "lleg1", "lleg2", "lleg3"};

const std::map<std::string, int> StickmanSkeletonUtils::limbsOrderLayers = {
    {"head", 45},  {"spine0", 0},  {"spine1", 15}, {"spine2", 30}, {"rarm1", 60},
    {"rarm2", 75}, {"larm1", -30}, {"larm2", -45}, {"rleg1", 15},  {"rleg2", 30},
    {"rleg3", 45}, {"lleg1", -15}, {"lleg2", -30}, {"lleg3", -45}};

const std::map<std::string, float> StickmanSkeletonUtils::collisionDamageModificators = {
    {"head", 2.5f},  {"spine0", 1.0f}, {"spine1", 1.0f}, {"spine2", 1.0f}, {"rarm1", 0.8f},
    {"rarm2", 0.6f}, {"larm1", 0.8f},  {"larm2", 0.6f},  {"rleg1", 1.0f},  {"rleg2", 0.7f},
    {"rleg3", 0.35f}, {"lleg1", 1.0f}, {"lleg2", 0.7f},  {"lleg3", 0.35f}};

const std::map<std::string, StickmanPhysicsLimbInfo> StickmanSkeletonUtils::physicsLimbsInfo = {
    {"head", {2.5f, 0.694f}},    {"spine0", {1.0f, 1.1174f}}, {"spine1", {1.0f, 1.6327f}},
    {"spine2", {1.0f, 1.5956f}}, {"rarm1", {0.8f, 0.2707f}},  {"rarm2", {0.6f, 0.19f}},
    {"larm1", {0.8f, 0.2707f}},  {"larm2", {0.6f, 0.19f}},    {"rleg1", {1.0f, 1.4165f}},
    {"rleg2", {0.7f, 0.433f}},   {"rleg3", {0.35f, 0.7f}},    {"lleg1", {1.0f, 1.4165f}},
    {"lleg2", {0.7f, 0.433f}},   {"lleg3", {0.35f, 0.7f}}};

int StickmanSkeletonUtils::OrderLayer(const std::string& name) {
  auto it = limbsOrderLayers.find(name);
  return it == limbsOrderLayers.end() ? 0 : it->second;
}

float StickmanSkeletonUtils::CollisionDamageModificator(const std::string& name) {
  auto it = collisionDamageModificators.find(name);
  return it == collisionDamageModificators.end() ? 1.f : it->second;
}

StickmanPhysicsLimbInfo StickmanSkeletonUtils::PhysicsLimbInfo(const std::string& name) {
  auto it = physicsLimbsInfo.find(name);
  return it == physicsLimbsInfo.end() ? StickmanPhysicsLimbInfo{} : it->second;
}

StickmanSkeletonLimb* StickmanSkeletonUtils::GetSkeletonLimb(const std::vector<StickmanSkeletonLimb*>& limbs,
                                                             std::string_view name) {
  for (StickmanSkeletonLimb* l : limbs)
    if (l && l->GetLimbName() == name) return l;
  return nullptr;
}

StickmanPhysicsLimb* StickmanSkeletonUtils::GetPhysicsLimb(const std::vector<StickmanPhysicsLimb*>& limbs,
                                                           std::string_view name) {
  for (StickmanPhysicsLimb* l : limbs)
    if (l && l->GetLimbName() == name) return l;
  return nullptr;
}

StickmanAnimationLimb* StickmanSkeletonUtils::GetSkeletonAnimationLimb(const StickmanAnimationController& controller,
                                                                       std::string_view name) {
  for (const auto& l : controller.animationLimbs)
    if (l && l->GetLimbName() == name) return l.get();
  return nullptr;
}

StickmanPhysicsLimb* StickmanSkeletonUtils::GetSkeletonPhysicsLimb(const StickmanPhysicsController& controller,
                                                                   std::string_view name) {
  for (const auto& l : controller.physicsLimbs)
    if (l && l->GetLimbName() == name) return l.get();
  return nullptr;
}

int StickmanSkeletonUtils::GetSkeletonLimbID(std::string_view name) {
  for (size_t i = 0; i < skeletonLimbs.size(); ++i)
    if (skeletonLimbs[i] == name) return static_cast<int>(i);
  return -1;
}

std::vector<std::pair<StickmanSkeletonLimb*, StickmanSkeletonLimb*>> StickmanSkeletonUtils::GetConnectedLimbs(
    const std::vector<StickmanSkeletonLimb*>& firstLimbs, const std::vector<StickmanSkeletonLimb*>& secondLimbs) {
  std::vector<std::pair<StickmanSkeletonLimb*, StickmanSkeletonLimb*>> out;
  out.reserve(skeletonLimbs.size());
  for (const std::string& name : skeletonLimbs)
    out.emplace_back(GetSkeletonLimb(firstLimbs, name), GetSkeletonLimb(secondLimbs, name));
  return out;
}

std::vector<std::pair<StickmanAnimationLimb*, StickmanPhysicsLimb*>> StickmanSkeletonUtils::GetConnectedSpecializedLimbs(
    const StickmanAnimationController& animationController, const StickmanPhysicsController& physicsController) {
  std::vector<std::pair<StickmanAnimationLimb*, StickmanPhysicsLimb*>> out;
  for (const auto& a : animationController.animationLimbs) {
    if (!a) continue;
    out.emplace_back(a.get(), GetSkeletonPhysicsLimb(physicsController, a->GetLimbName()));
  }
  return out;
}

StickmanPoseConvertionInfo StickmanSkeletonUtils::GetConvertionInfo(const StickmanPoseConvertionInfoGroup& group,
                                                                    std::string_view limbName) {
  for (const auto& info : group.convertionInfos)
    if (info.limbName == limbName) return info;
  constexpr float inf = std::numeric_limits<float>::infinity();
  return {"NULL", {inf, inf, inf}, eng::Quat::identity()};
}

std::vector<StickmanLimbPhysicsMotionInfo> StickmanSkeletonUtils::GetPhysicsLimbsMotionInfo(
    const StickmanPhysicsController& controller) {
  std::vector<StickmanLimbPhysicsMotionInfo> out;
  for (const auto& l : controller.physicsLimbs) {
    if (!l || !l->rb) continue;
    out.push_back({l->GetLimbName(), l->rb->velocity(), l->rb->angularVelocity()});
  }
  return out;
}

void StickmanSkeletonUtils::ApplyMotionInfo(const std::vector<StickmanLimbPhysicsMotionInfo>& info,
                                            StickmanPhysicsController& controller) {
  for (const auto& m : info) {
    StickmanPhysicsLimb* l = GetSkeletonPhysicsLimb(controller, m.limbName);
    if (!l || !l->rb) continue;
    l->rb->SetAngularVelocity(m.angularVelocity);
    l->rb->SetVelocity(m.velocity);
  }
}

// ---- Poses ----

namespace {
eng::Transform* RootNode(const IStickmanSkeletonHolder& holder) {
  StickmanSkeletonLimb* root = StickmanSkeletonUtils::GetSkeletonLimb(holder.GetSkeletonLimbs(), "spine0");
  return root ? root->GetLimbTransform() : nullptr;
}
}  // namespace

const StickmanSkeletonPose* StickmanSkeletonPoseHolder::GetPose(const std::string& poseName) const {
  for (const auto& p : poses)
    if (p.poseName == poseName) return &p;
  return nullptr;
}

void StickmanSkeletonPoseHolder::ApplyPose(const std::string& poseName, IStickmanSkeletonHolder& holder) const {
  if (const StickmanSkeletonPose* p = GetPose(poseName)) ApplyPose(*p, holder);
}

void StickmanSkeletonPoseHolder::ApplyPose(const StickmanSkeletonPose& pose, IStickmanSkeletonHolder& holder) {
  eng::Transform* root = RootNode(holder);
  if (!root) return;
  const auto limbs = holder.GetSkeletonLimbs();
  for (const auto& entry : pose.limbsLocations) {
    // A pose naming a limb the model lacks skips that entry.
    StickmanSkeletonLimb* l = StickmanSkeletonUtils::GetSkeletonLimb(limbs, entry.limbName);
    if (!l) continue;
    PhysicsUtils::ApplyLimbLocationRelative(*root, *l->GetLimbTransform(), entry.limbLocation);
  }
}

void StickmanSkeletonPoseHolder::SavePose(const std::string& poseName, const IStickmanSkeletonHolder& holder) {
  StickmanSkeletonPose pose;
  pose.poseName = poseName;
  if (eng::Transform* root = RootNode(holder)) {
    for (StickmanSkeletonLimb* l : holder.GetSkeletonLimbs()) {
      if (!l) continue;
      pose.limbsLocations.push_back(
          {l->GetLimbName(), PhysicsUtils::GetLimbLocationRelative(*root, *l->GetLimbTransform())});
    }
  }
  for (auto& p : poses)
    if (p.poseName == poseName) {
      p = std::move(pose);
      return;
    }
  poses.push_back(std::move(pose));
}

}  // namespace sh
