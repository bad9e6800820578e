/*
 * Answers questions about stickman limbs by name: constants come from one fixed table, and limb
 * objects come from linear searches through the lists a skeleton or controller holds. A limb's
 * identifier is its row in that table, and the name list is built from the same rows, so both
 * share one order. Pairing two models, carrying velocities between sets of bodies, and applying a
 * pose all go through these lookups. Poses are measured against the limb "spine0", so a skeleton
 * without it neither takes nor yields limb locations.
 */
#include "stickman/StickmanSkeletonUtils.h"

#include <limits>

#include "engine/physics/Rigidbody.h"
#include "stickman/PhysicsUtils.h"
#include "stickman/StickmanAnimationController.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"

namespace sh {

// id, name, drawing order, {damage modifier, default mass}
const std::array<StickmanLimbConstants, StickmanSkeletonUtils::limbCount> StickmanSkeletonUtils::limbTable = {{
    {"head", 45, {2.5f, 0.694f}},
    {"spine0", 0, {1.0f, 1.1174f}},
    {"spine1", 15, {1.0f, 1.6327f}},
    {"spine2", 30, {1.0f, 1.5956f}},
    {"rarm1", 60, {0.8f, 0.2707f}},
    {"rarm2", 75, {0.6f, 0.19f}},
    {"larm1", -30, {0.8f, 0.2707f}},
    {"larm2", -45, {0.6f, 0.19f}},
    {"rleg1", 15, {1.0f, 1.4165f}},
    {"rleg2", 30, {0.7f, 0.433f}},
    {"rleg3", 45, {0.35f, 0.7f}},
    {"lleg1", -15, {1.0f, 1.4165f}},
    {"lleg2", -30, {0.7f, 0.433f}},
    {"lleg3", -45, {0.35f, 0.7f}},
}};

// Derived from limbTable, so it has to stay below it: objects in one source file are initialised
// in order of definition. Static initialisers in other source files cannot count on this vector
// being filled yet.
const std::vector<std::string> StickmanSkeletonUtils::skeletonLimbs = [] {
  std::vector<std::string> names;
  for (const auto& limb : limbTable) names.emplace_back(limb.name);
  return names;
}();

namespace {
// The sign is tested before the cast because -1 converted to size_t would become a huge index.
const StickmanLimbConstants* Row(std::string_view name) {
  const int id = StickmanSkeletonUtils::GetSkeletonLimbID(name);
  return id < 0 ? nullptr : &StickmanSkeletonUtils::limbTable[static_cast<size_t>(id)];
}
}  // namespace

// An unknown name gives 0, which is also the value of "spine0", so the result cannot tell the two
// apart. PhysicsOrderLayer divides this value: "head" gives 45 here and 9 there.
int StickmanSkeletonUtils::OrderLayer(const std::string& name) {
  const auto* row = Row(name);
  return row ? row->orderLayer : 0;
}

// An unknown name gets the neutral factor 1; "rarm2", for example, gets 0.6.
float StickmanSkeletonUtils::CollisionDamageModificator(const std::string& name) {
  const auto* row = Row(name);
  return row ? row->physicsInfo.collisionDamageModificator : 1.f;
}

// For an unknown name both members keep their default of 1, so the mass is still usable.
StickmanPhysicsLimbInfo StickmanSkeletonUtils::PhysicsLimbInfo(const std::string& name) {
  const auto* row = Row(name);
  return row ? row->physicsInfo : StickmanPhysicsLimbInfo{};
}

// The first match wins and null entries are passed over, so a list with gaps is acceptable. Null
// means that no limb has the name.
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

// The controller keeps its holder; the bare pointer returned here does not keep the limb alive.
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

// The match is exact and case-sensitive, and the result is the row number: "spine2" gives 3.
// Moving a row in limbTable therefore changes identifiers as well as the order of skeletonLimbs.
int StickmanSkeletonUtils::GetSkeletonLimbID(std::string_view name) {
  for (size_t i = 0; i < limbTable.size(); ++i)
    if (limbTable[i].name == name) return static_cast<int>(i);
  return -1;
}

// The result has one pair for each table name, even when a model lacks that limb, so either side
// of a pair may be null. Limbs whose names are not in the table do not appear.
std::vector<std::pair<StickmanSkeletonLimb*, StickmanSkeletonLimb*>> StickmanSkeletonUtils::GetConnectedLimbs(
    const std::vector<StickmanSkeletonLimb*>& firstLimbs, const std::vector<StickmanSkeletonLimb*>& secondLimbs) {
  std::vector<std::pair<StickmanSkeletonLimb*, StickmanSkeletonLimb*>> out;
  out.reserve(skeletonLimbs.size());
  for (const std::string& name : skeletonLimbs)
    out.emplace_back(GetSkeletonLimb(firstLimbs, name), GetSkeletonLimb(secondLimbs, name));
  return out;
}

// Here the animated limbs lead, unlike in GetConnectedLimbs: the first pointer is never null, the
// second is null when no physical limb has that name, and a physical limb without an animated
// counterpart is left out.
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

// Limbs without a body are skipped, so the result can be shorter than the limb list. Each entry
// carries its name because its position identifies nothing.
std::vector<StickmanLimbPhysicsMotionInfo> StickmanSkeletonUtils::GetPhysicsLimbsMotionInfo(
    const StickmanPhysicsController& controller) {
  std::vector<StickmanLimbPhysicsMotionInfo> out;
  for (const auto& l : controller.physicsLimbs) {
    if (!l || !l->rb) continue;
    out.push_back({l->GetLimbName(), l->rb->velocity(), l->rb->angularVelocity()});
  }
  return out;
}

// Entries are matched by name, so they may come from another controller and in a different order.
// Limbs that are not mentioned keep their current motion, and if a name occurs twice the later
// entry wins.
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

// The pointer leads into the poses vector, so a later SavePose that appends a pose can leave it
// dangling.
const StickmanSkeletonPose* StickmanSkeletonPoseHolder::GetPose(const std::string& poseName) const {
  for (const auto& p : poses)
    if (p.poseName == poseName) return &p;
  return nullptr;
}

void StickmanSkeletonPoseHolder::ApplyPose(const std::string& poseName, IStickmanSkeletonHolder& holder) const {
  if (const StickmanSkeletonPose* p = GetPose(poseName)) ApplyPose(*p, holder);
}

// Locations are relative to the root limb, so the pose is laid out around wherever "spine0" is
// now. Without that limb nothing is moved.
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
  // Without a root the limb list stays empty, yet the pose is still stored under its name;
  // applying it later moves nothing.
  if (eng::Transform* root = RootNode(holder)) {
    for (StickmanSkeletonLimb* l : holder.GetSkeletonLimbs()) {
      if (!l) continue;
      pose.limbsLocations.push_back(
          {l->GetLimbName(), PhysicsUtils::GetLimbLocationRelative(*root, *l->GetLimbTransform())});
    }
  }
  // Replacing in place keeps names unique. GetPose returns the first match, so an appended
  // duplicate would never be found.
  for (auto& p : poses)
    if (p.poseName == poseName) {
      p = std::move(pose);
      return;
    }
  poses.push_back(std::move(pose));
}

}  // namespace sh
