#include "vehicles/VehicleRider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "stickman/StickmanAnimationController.h"
#include "stickman/StickmanPhysicsAnimation.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"
#include "stickman/StickmanPlayer.h"
#include "vehicles/VehicleController.h"

namespace sh {

namespace {

// Every hinge joint on the rider's limbs other than the limbs' own ragdoll joints.
template <class F>
void ForEachConnectionJoint(const StickmanPlayer& stickman, F&& f) {
  StickmanPhysicsController* pc = stickman.PhysicsController();
  if (!pc) return;
  for (StickmanPhysicsLimb* limb : pc->GetPhysicsLimbs()) {
    eng::HingeJoint* own = limb->hj.get();
    for (eng::HingeJoint* joint : limb->gameObject().GetComponents<eng::HingeJoint>())
      if (joint != own && !joint->destroying()) f(*limb, *joint);
  }
}

}  // namespace

void VehicleRider::Awake() {
  if (!stickman) stickman = GetComponent<StickmanPlayer>();
}

const VehiclePose* VehicleRider::GetPose(const std::string& vehicleName, const std::string& poseName) const {
  for (const auto& set : vehiclePosesSet) {
    if (set.vehicleName != vehicleName) continue;
    for (const auto& pose : set.poses)
      if (pose.poseName == poseName) return &pose;
  }
  return nullptr;
}

void VehicleRider::LoadVehiclePose(const std::string& vehicleName, const std::string& poseName) {
  LoadVehiclePose(GetPose(vehicleName, poseName));
}

eng::Transform& VehicleRider::StickmanRoot() const {
  return stickman ? stickman->transform() : transform();
}

void VehicleRider::PlaceOnVehicle(const VehiclePose& pose) {
  eng::Vec3 root = target ? target->GetRootPosition() : eng::Vec3{};
  StickmanRoot().SetPosition(root + pose.stickmanLocalPosition);
}

void VehicleRider::LoadVehiclePose(const VehiclePose* pose) {
  if (!pose || !stickman || !target) {
    eng::LogError("VehicleRider: cannot seat ", name(), ":", pose ? "" : " no pose", stickman ? "" : " no stickman",
                  target ? "" : " no vehicle");
    return;
  }
  // Copy: the pose list may change while the rider is seated.
  const VehiclePose seat = *pose;
  PlaceOnVehicle(seat);
  if (StickmanAnimationController* anim = stickman->AnimationController())
    anim->currentAppliedPoseName = seat.stickmanPoseName;
  stickman->Initialize(seat.stickmanPoseName);
  CleanConnectionJoints();

  StickmanPhysicsController* pc = stickman->PhysicsController();
  for (const JointConnection& c : seat.jointConnections) {
    StickmanPhysicsLimb* limb = pc ? pc->GetLimb(c.stickmanLimbName) : nullptr;
    const VehiclePart* part = target->GetPart(c.vehiclePartName);
    eng::Rigidbody* partBody = part && part->partObject ? part->partObject->GetComponentInParent<eng::Rigidbody>() : nullptr;
    if (!limb || !partBody) {
      eng::LogError("VehicleRider: no joint from limb ", c.stickmanLimbName, " to part ", c.vehiclePartName);
      continue;
    }
    eng::HingeJoint& joint = HingeJointUtils::GetJoint(limb->gameObject(), c.jointSettings);
    joint.SetConnectedBody(partBody);
  }
  IgnoreContacts(target->gameObject());
  if (StickmanPhysicsAnimation* bridge = stickman->PhysicsAnimation()) bridge->BeginRide();
}

void VehicleRider::IgnoreContacts(const eng::GameObject& other) { IgnorePairs(other, nullptr); }

void VehicleRider::IgnoreContacts(VehicleRider& other) { IgnorePairs(other.gameObject(), &other); }

void VehicleRider::IgnorePairs(const eng::GameObject& other, VehicleRider* alsoRecordOn) {
  // In the side plane a seated body overlaps its vehicle (legs across the frame, hands on the
  // bars); a rider sits beside the vehicle in depth, so the two never touch. Pairs that were off
  // already (for some other reason) are left to whoever turned them off.
  if (!stickman) return;
  freed_ = false;
  auto mine = stickman->gameObject().GetComponentsInChildren<eng::Collider>(true);
  auto theirs = other.GetComponentsInChildren<eng::Collider>(true);
  for (eng::Collider* a : mine)
    for (eng::Collider* b : theirs) {
      if (!a->hasShapes() || !b->hasShapes() || eng::Physics::GetIgnoreCollision(*a, *b)) continue;
      eng::Physics::IgnoreCollision(*a, *b);
      ignoredContacts_.push_back({a, b});
      if (alsoRecordOn) alsoRecordOn->ignoredContacts_.push_back({b, a});
    }
}

namespace {
eng::Vec3 VelocityOf(const eng::Collider& c) {
  const eng::Rigidbody* rb = c.attachedRigidbody();
  return rb ? rb->velocity() : eng::Vec3{};
}

// Two colliders have separated once their bounds, grown by a small margin, neither meet now nor
// will within a short while at their present speeds: a thrown body that has yet to pass over its
// fellow rider or the wreck goes on through it, as it would beside it in depth.
bool Separated(const eng::Collider& a, const eng::Collider& b) {
  constexpr float kMargin = 0.05f, kLookAhead = 0.25f;  // metres, seconds
  const eng::Bounds ba = a.bounds(), bb = b.bounds();
  const eng::Vec3 d = ba.center - bb.center, v = VelocityOf(a) - VelocityOf(b);
  // On each axis, the times within [0, kLookAhead] at which the two overlap on it.
  float from = 0, to = kLookAhead;
  auto clip = [&](float gap, float speed, float reach) {
    if (std::fabs(speed) < 1e-6f) {
      if (std::fabs(gap) > reach) to = -1;  // apart on this axis for good
      return;
    }
    float t0 = (-reach - gap) / speed, t1 = (reach - gap) / speed;
    if (t0 > t1) std::swap(t0, t1);
    from = std::max(from, t0);
    to = std::min(to, t1);
  };
  clip(d.x, v.x, ba.extents.x + bb.extents.x + kMargin);
  clip(d.y, v.y, ba.extents.y + bb.extents.y + kMargin);
  return from > to;
}
}  // namespace

void VehicleRider::FixedUpdate() {
  if (freed_ && !ignoredContacts_.empty()) RestoreSeparatedContacts();
}

void VehicleRider::RestoreSeparatedContacts() {
  std::erase_if(ignoredContacts_, [](const IgnoredContact& c) {
    eng::Collider* a = c.mine.get();
    eng::Collider* b = c.theirs.get();
    if (!a || !b) return true;
    if (!Separated(*a, *b)) return false;
    eng::Physics::IgnoreCollision(*a, *b, false);
    return true;
  });
}

void VehicleRider::CleanConnectionJoints() {
  if (!stickman) return;
  if (StickmanPhysicsAnimation* bridge = stickman->PhysicsAnimation(); bridge && bridge->isRiding()) {
    bridge->EndRide();
    freed_ = true;
  }
  std::vector<eng::HingeJoint*> doomed;
  ForEachConnectionJoint(*stickman, [&](StickmanPhysicsLimb&, eng::HingeJoint& joint) { doomed.push_back(&joint); });
  for (eng::HingeJoint* joint : doomed) {
    if (inEditor) {
      eng::Engine::Get().DestroyImmediate(joint);
    } else {
      // Out of the simulation at once (a dismount throws the body in this very physics step);
      // the component itself goes at the end of the frame.
      joint->SetEnabled(false);
      eng::Destroy(joint);
    }
  }
}

void VehicleRider::SetJointsFrequency(JointsFrequencyState state) {
  if (StickmanPhysicsController* pc = stickman ? stickman->PhysicsController() : nullptr)
    pc->SetJointsFrequencyState(state);
}

void VehicleRider::UseBuoyancyPhysics() {
  if (StickmanPhysicsController* pc = stickman ? stickman->PhysicsController() : nullptr) {
    pc->useBuoyancyPhysics = true;
    pc->InitializeBuoyancyPhysics();
  }
}

std::vector<JointConnection> VehicleRider::GetJointConnections() const {
  std::vector<JointConnection> out;
  if (!stickman || !target) return out;
  ForEachConnectionJoint(*stickman, [&](StickmanPhysicsLimb& limb, eng::HingeJoint& joint) {
    eng::Rigidbody* other = joint.connectedBody().get();
    if (!other) return;
    if (const VehiclePart* part = target->GetPart(other->gameObject()))
      out.push_back(JointConnection{part->name, limb.limbName, HingeJointUtils::GetSettings(joint)});
  });
  return out;
}

void VehicleRider::SaveVehiclePose(int vehicleID, int poseID) {
  if (vehicleID < 0 || vehicleID >= static_cast<int>(vehiclePosesSet.size())) return;
  auto& poses = vehiclePosesSet[static_cast<size_t>(vehicleID)].poses;
  if (poseID < 0 || poseID >= static_cast<int>(poses.size())) return;

  VehiclePose pose;
  if (currentEditorVehicleID >= 0 && currentEditorVehicleID < static_cast<int>(vehiclePosesSet.size())) {
    const auto& editorPoses = vehiclePosesSet[static_cast<size_t>(currentEditorVehicleID)].poses;
    if (currentEditorPoseID >= 0 && currentEditorPoseID < static_cast<int>(editorPoses.size()) &&
        editorPoses[static_cast<size_t>(currentEditorPoseID)].poseName != VehiclePose::kNewPoseName)
      pose.poseName = editorPoses[static_cast<size_t>(currentEditorPoseID)].poseName;
  }
  if (StickmanAnimationController* anim = stickman ? stickman->AnimationController() : nullptr)
    pose.stickmanPoseName = anim->currentAppliedPoseName;
  eng::Vec3 root = target ? target->GetRootPosition() : eng::Vec3{};
  pose.stickmanLocalPosition = StickmanRoot().position() - root;
  pose.jointConnections = GetJointConnections();
  poses[static_cast<size_t>(poseID)] = std::move(pose);
}

void VehicleRider::LoadVehiclePosePreview(const VehiclePose* pose) {
  eng::LogInfo("VehicleRider preview: stickman missing ", !stickman, ", target missing ", !target,
               ", pose missing ", pose == nullptr);
  if (!pose || !stickman) return;
  PlaceOnVehicle(*pose);
  if (StickmanAnimationController* anim = stickman->AnimationController()) anim->ApplyPose(pose->stickmanPoseName);
}

}  // namespace sh
