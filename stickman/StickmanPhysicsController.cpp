/*
 * Turns the animated pose into joint targets for the rigid limbs and handles what those limbs
 * meet: ground, water, things to grab and hits. Initialize runs first, because it stores the
 * bridge through which the animated model is reached. Stiffness travels in two steps: a chosen
 * state writes spring and damper onto the animated limbs, and a later joint pass copies them into
 * the hinges. Target angles go straight from the animated skeleton to the hinges. Contact counts
 * and the time of the last change between ground and air choose the state, while hits are turned
 * into colour flashes and passed on as events.
 */
#include "stickman/StickmanPhysicsController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "stickman/PhysicsUtils.h"
#include "stickman/StickmanAnimationController.h"
#include "stickman/StickmanPhysicsAnimation.h"
#include "stickman/StickmanSkeletonUtils.h"

namespace sh {

namespace {
float Now() { return static_cast<float>(eng::Time::time()); }
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
}  // namespace

// One shared set of hooks, built on first use. It starts with both functions unset, so they have
// to be filled in before limbs ask for floating components.
BuoyancyHooks& BuoyancyHooks::Get() {
  static BuoyancyHooks hooks;
  return hooks;
}

// The default treatment for a limb that has just been placed: it comes to rest, so speed from its
// earlier pose is not carried into the new one.
StickmanPhysicsController::StickmanPhysicsController() {
  defaultCloneRbFunc = [](eng::Rigidbody& rb) {
    rb.SetVelocity({});
    rb.SetAngularVelocity({});
  };
}

// Null until a bridge has been stored, so callers test the result before reaching for the animated
// model.
StickmanAnimationController* StickmanPhysicsController::AnimationController() const {
  return animationPhysicsController ? animationPhysicsController->animationController.get() : nullptr;
}

StickmanPhysicsLimb* StickmanPhysicsController::GetLimb(const std::string& name) const {
  return StickmanSkeletonUtils::GetSkeletonPhysicsLimb(*this, name);
}

// Empty slots are dropped and the order is kept, so an index into this result need not match an
// index into physicsLimbs.
std::vector<StickmanPhysicsLimb*> StickmanPhysicsController::GetPhysicsLimbs() const {
  std::vector<StickmanPhysicsLimb*> out;
  for (const auto& l : physicsLimbs)
    if (l) out.push_back(l.get());
  return out;
}

// Builds a separate vector because a vector of limb references cannot be converted to one of
// base-class pointers. Empty slots are dropped here too.
std::vector<StickmanSkeletonLimb*> StickmanPhysicsController::GetSkeletonLimbs() const {
  std::vector<StickmanSkeletonLimb*> out;
  for (const auto& l : physicsLimbs)
    if (l) out.push_back(l.get());
  return out;
}

// ---- Set-up ----

void StickmanPhysicsController::Initialize(StickmanPhysicsAnimation& controller) {
  // Stored before anything else: AnimationController() on the next line reads it.
  animationPhysicsController = &controller;
  StickmanAnimationController* anim = AnimationController();

  // The facing side comes from the pose applied at the moment. Without an animated model or a
  // known pose, the limits of "right" are used.
  std::string group = "right";
  if (anim)
    if (const StickmanSkeletonPose* pose = anim->posesHolder.GetPose(anim->currentAppliedPoseName))
      group = pose->angleJointsGroup;
  currentJointGroupID = GetAngleJointGroupByName(group);
  // The lookup gives -1 for an unknown name. The range test keeps that from becoming a huge index,
  // and the joints then keep the limits they had.
  if (currentJointGroupID >= 0 && currentJointGroupID < static_cast<int>(jointsAngles.size()))
    ApplyJointsAngles(jointsAngles[static_cast<size_t>(currentJointGroupID)]);
  else
    eng::LogError("Stickman: no joint-angle group named \"", group, "\"");

  // The back pointer is what lets a limb report its hits to this controller. Every present limb
  // gets it before the second loop records angles.
  for (auto& limb : physicsLimbs) {
    if (!limb) continue;
    limb->physicsController = this;
    if (limb->rb) limb->rb->SetMaxAngularVelocity(10.f);
    limb->collisionDamageModificator = StickmanSkeletonUtils::CollisionDamageModificator(limb->GetLimbName());
    if (limb->spriteRenderer)
      limb->spriteRenderer->sortingOrder = StickmanSkeletonUtils::PhysicsOrderLayer(limb->GetLimbName());
  }

  // Records the rest pose that later angle matching measures from, so the limbs of both models
  // must still stand in their start pose here. A limb without an animated twin gets no target
  // transform from this loop.
  for (auto& limb : physicsLimbs) {
    if (!limb) continue;
    StickmanAnimationLimb* twin = anim ? StickmanSkeletonUtils::GetSkeletonAnimationLimb(*anim, limb->GetLimbName()) : nullptr;
    JointAngleCalculationInfo& info = limb->jointAngleCalculationInfo;
    eng::Transform* node = limb->GetLimbTransform();
    info.joint = limb->hj;
    info.startJointRotation = node->rotation();
    // The negated start angle brings the limb back to zero when added: a limb standing at 30
    // degrees stores -30.
    info.worldAngleToZeroAngle = -eng::Z(node->rotation());
    if (twin) {
      eng::Transform* t = twin->GetLimbTransform();
      info.targetTransform = t;
      info.startTargetRotation = t->rotation();
      info.startTargetLocalRotation = t->localRotation();
    }
    // Comes last, after the joint, start rotations and target have been filled in.
    info.Prepare(limb->GetLimbName());
  }

  if (animationPhysicsController->useJointsInfoAnimation) ApplyJointsFrequency();
  InitializeBuoyancyPhysics();
}

// Only links the objects. Joint limits, stiffness and bodies stay as they were set in the scene.
void StickmanPhysicsController::InitializeInEditor(StickmanPhysicsAnimation& controller) {
  animationPhysicsController = &controller;
  for (auto& limb : physicsLimbs)
    if (limb) limb->physicsController = this;
}

// Makes the limbs simulated bodies again, at rest and with the default mass for their limb name.
// Inactive limb objects are switched on as well.
void StickmanPhysicsController::InitializePhysics() {
  for (auto& limb : physicsLimbs) {
    if (!limb) continue;
    limb->gameObject().SetActive(true);
    limb->physicsController = this;
    if (eng::Rigidbody* rb = limb->rb.get()) {
      rb->SetIsKinematic(false);
      rb->SetVelocity({});
      rb->SetAngularVelocity({});
      rb->SetMass(StickmanSkeletonUtils::PhysicsLimbInfo(limb->GetLimbName()).defaultLimbMass);
    }
  }
}

void StickmanPhysicsController::InitializeBuoyancyPhysics() {
  if (!useBuoyancyPhysics) return;
  BuoyancyHooks& hooks = BuoyancyHooks::Get();
  if (!hooks.add) {
    eng::LogWarning("Stickman: water physics asked for, but no floating component is available");
    return;
  }
  BuoyancySettings settings{buoyancyFactor, buoyancyDamper, buoyancySinking, buoyancyCenterOfMass};
  for (auto& limb : physicsLimbs) {
    // A limb that already floats is passed over, so calling this again does not stack a second
    // component on it.
    if (!limb || limb->buoyancyComponent) continue;
    if (eng::Component* c = hooks.add(limb->gameObject(), settings)) limb->buoyancyComponent = c;
  }
}

// ---- Stiffness ----

void StickmanPhysicsController::SetJointsFrequencyState(JointsFrequencyState state) {
  // Stored before applying, because ApplyJointsFrequency reads the stored state.
  jointsFrequencyState_ = state;
  ApplyJointsFrequency();
}

// Writes the state's spring and damper onto the animated limbs, not the hinges; MatchJointsInfo
// carries them over. The limb-to-entry search compares names, so its result is kept per state and
// reused while the vectors stay the same.
void StickmanPhysicsController::SetJointsFrequency(JointsFrequencyState state) {
  StickmanAnimationController* anim = AnimationController();
  if (!anim) return;
  const auto index = static_cast<size_t>(state);
  // The state is used as an array index, so a value beyond the lookup table is ignored.
  if (index >= std::size(frequencyLookup_)) return;
  FrequencyLookup& lookup = frequencyLookup_[index];
  const JointFrequencyGroup* group = GetJointFrequencyGroup(ToString(state));
  const auto& limbs = anim->animationLimbs;
  // Compares addresses and sizes only. Changed spring or damper numbers need no new search, since
  // they are read afresh below, but a limb or entry renamed in place keeps its old match.
  const bool current = lookup.found && lookup.groups == jointsFrequencyGroups.data() &&
                       lookup.groupCount == jointsFrequencyGroups.size() && lookup.limbs == limbs.data() &&
                       lookup.limbCount == limbs.size() &&
                       (group ? lookup.entries == group->jointsFrequencies.data() &&
                                    lookup.entryCount == group->jointsFrequencies.size()
                              : lookup.entries == nullptr);
  if (!current) {
    lookup.groups = jointsFrequencyGroups.data();
    lookup.groupCount = jointsFrequencyGroups.size();
    lookup.limbs = limbs.data();
    lookup.limbCount = limbs.size();
    lookup.entries = group ? group->jointsFrequencies.data() : nullptr;
    lookup.entryCount = group ? group->jointsFrequencies.size() : 0;
    // Each limb starts at -1, meaning no entry. With no group for this state the search is skipped
    // and all of them stay that way.
    lookup.entryOfLimb.assign(limbs.size(), -1);
    for (size_t i = 0; i < limbs.size() && group; ++i) {
      if (!limbs[i]) continue;
      const std::string& name = limbs[i]->GetLimbName();
      // The first entry with the limb's name wins; later duplicates are ignored.
      for (size_t e = 0; e < group->jointsFrequencies.size(); ++e)
        if (group->jointsFrequencies[e].limbName == name) {
          lookup.entryOfLimb[i] = static_cast<int>(e);
          break;
        }
    }
    lookup.found = true;
  }
  for (size_t i = 0; i < limbs.size(); ++i) {
    StickmanAnimationLimb* limb = limbs[i].get();
    if (!limb) continue;
    // With no group every index is -1, so the null group is never read. A limb without an entry
    // gets zero spring and damper, which leaves its joint limp instead of holding the previous
    // state's stiffness.
    const int e = lookup.entryOfLimb[i];
    const JointFrequency* f = e >= 0 ? &group->jointsFrequencies[static_cast<size_t>(e)] : nullptr;
    limb->spring = f ? f->spring : 0;
    limb->damper = f ? f->damper : 0;
  }
}

// A change between ground and air only stamps the time and returns, so the old stiffness lasts
// until the next call. If the last contact is lost at 5.0, that call sets inAirEnterTime to 5.0; a
// call at 5.1 then looks up 0.1 seconds of air time.
void StickmanPhysicsController::UpdateJointsFreqency() {
  const int n = GetGroundedLimbsCount();
  const float now = Now();
  std::string checkType;
  float elapsed = 0;
  if (isGrounded) {
    if (n == 0) {
      inAirEnterTime = now;
      isGrounded = false;
      return;
    }
    checkType = "ground";
    elapsed = now - groundEnterTime;
  } else {
    if (n > 0) {
      groundEnterTime = now;
      isGrounded = true;
      return;
    }
    checkType = "air";
    elapsed = now - inAirEnterTime;
  }
  jointsFrequencyState_ = GetJointsFrequencyStateByCondition(elapsed, checkType);
  ApplyJointsFrequency();
  isGrounded = n > 0;
}

// If a limb still touches the ground, the next stiffness update sees the contact and switches back
// to grounded with a new ground time.
void StickmanPhysicsController::StartAirborne(float now) {
  isGrounded = false;
  inAirEnterTime = now;
}

// The first condition that fits wins, so longer times must be listed before shorter ones. With air
// minimums of 1.0 and then 0, an air time of 0.4 takes the second; in the reverse order the 0
// entry would win at any air time. If nothing fits, the default state is returned.
JointsFrequencyState StickmanPhysicsController::GetJointsFrequencyStateByCondition(float timeValue,
                                                                                   const std::string& checkType) const {
  for (const auto& c : jointsFrequencyConditions) {
    if (checkType == "ground" && timeValue >= c.minGroundTimeNeeded) return c.stateValue;
    if (checkType == "air" && timeValue >= c.minAirTimeNeeded) return c.stateValue;
  }
  return JointsFrequencyState::default_joint;
}

const JointFrequencyGroup* StickmanPhysicsController::GetJointFrequencyGroup(const std::string& stateName) const {
  for (const auto& g : jointsFrequencyGroups)
    if (g.stateName == stateName) return &g;
  return nullptr;
}

// An unknown state or limb yields zero stiffness under the requested limb name, so the caller
// needs no null test.
JointFrequency StickmanPhysicsController::GetJointFrequency(const std::string& stateName, const std::string& limbName) const {
  if (const JointFrequencyGroup* g = GetJointFrequencyGroup(stateName))
    for (const auto& f : g->jointsFrequencies)
      if (f.limbName == limbName) return f;
  return {limbName, 0, 0};
}

// ---- Joints ----

void StickmanPhysicsController::MatchJointsInfo() {
  if (!animationPhysicsController) return;
  for (auto& [a, p] : animationPhysicsController->connectedSpecializedLimbs) {
    if (!a || !p || p->GetPhysicsLimbType() != PhysicsLimbType::child || !p->hj) continue;
    // The whole spring is read, changed and written back, so its other settings survive.
    eng::JointSpring s = p->hj->spring();
    s.spring = a->spring;
    s.damper = a->damper;
    p->hj->SetSpring(s);
  }
}

void StickmanPhysicsController::MatchJointsWithAnimation() {
  StickmanAnimationController* anim = AnimationController();
  if (!anim) return;
  // Worked out once from the animated model and shared by all limbs in the loop.
  const PhysicsUtils::SkeletonMatch skeleton = PhysicsUtils::MatchOf(*anim);
  for (auto& limb : physicsLimbs) {
    if (!limb || limb->GetPhysicsLimbType() != PhysicsLimbType::child || !limb->hj) continue;
    PhysicsUtils::MatchJointWithTransform(limb->jointAngleCalculationInfo, limb->GetLimbName(), skeleton);
  }
}

// Angles are paired with limbs by position, not name, so a group must follow the order of
// physicsLimbs. A skipped limb, such as one that is not a child, still uses up its place.
// Whichever list is shorter ends the loop.
void StickmanPhysicsController::ApplyJointsAngles(const LimbsJointsAngleGroup& group) {
  for (size_t i = 0; i < physicsLimbs.size() && i < group.angles.size(); ++i) {
    StickmanPhysicsLimb* limb = physicsLimbs[i].get();
    if (!limb || limb->GetPhysicsLimbType() != PhysicsLimbType::child || !limb->hj) continue;
    eng::JointLimits l = limb->hj->limits();
    limb->hj->SetUseLimits(group.angles[i].useLimits);
    l.min = group.angles[i].min;
    l.max = group.angles[i].max;
    limb->hj->SetLimits(l);
  }
}

// Gives the index of the first group with that name, or -1, which callers must test before
// indexing.
int StickmanPhysicsController::GetAngleJointGroupByName(const std::string& name) const {
  for (size_t i = 0; i < jointsAngles.size(); ++i)
    if (jointsAngles[i].groupName == name) return static_cast<int>(i);
  return -1;
}

// ---- Ground and water ----

void StickmanPhysicsController::UpdateGroundedInfo() { isGrounded = GetGroundedLimbsCount() > 0; }

int StickmanPhysicsController::GetGroundedLimbsCount() const {
  int n = 0;
  for (const auto& l : physicsLimbs)
    if (l && l->isGrounded) ++n;
  return n;
}

// True means the body is clear of the ground: no solid collider of the ground layers lies within 2
// units of spine0. It is also true when that limb is absent. ApplyTorque uses it to tell air from
// ground.
bool StickmanPhysicsController::GroundStuntsAllowed() const {
  StickmanPhysicsLimb* root = GetLimb("spine0");
  if (!root) return true;
  return eng::Physics::OverlapSphere(root->GetLimbTransform()->position(), 2.f, groundedLayerMask,
                                     eng::QueryTriggerInteraction::Ignore)
      .empty();
}

void StickmanPhysicsController::UpdateBuoyancyInfo() {
  bool any = false;
  for (const auto& l : physicsLimbs)
    if (l && l->isInBuoyancy()) {
      any = true;
      break;
    }
  // The time is stamped only when the first limb enters the water. It is not renewed while any
  // limb stays in, but leaving fully and entering again stamps it anew.
  if (any && !isInBuoyancy) lastBuoyancyEnterTime = Now();
  isInBuoyancy = any;
}

// ---- Forces ----

void StickmanPhysicsController::ApplyTorque(float airTorque, float groundTorque) {
  eng::LogDebug("TORQUWE");
  // Holding on to something counts as being in the air, even close to the ground.
  const float t = (GroundStuntsAllowed() || isGrabbing()) ? airTorque : groundTorque;
  for (auto& l : torqueControllPhysicsLimbs)
    if (l && l->rb) l->rb->AddTorque({0, 0, t}, eng::ForceMode::Force);
}

// The direction is normalised, so its length does not change the strength: (3, 4) with force 100
// gives (60, 80). Each limb receives that full force, so the total push grows with the number of
// limbs.
void StickmanPhysicsController::ApplyJumpForce(eng::Vec2 jumpDirection, float jumpForce) {
  const eng::Vec2 d = jumpDirection.normalized();
  for (auto& l : physicsLimbs)
    if (l && l->rb) l->rb->AddForce({d.x * jumpForce, d.y * jumpForce, 0}, eng::ForceMode::Force);
}

// ---- Grabbing ----

bool StickmanPhysicsController::isGrabbing() const {
  return std::any_of(grabLimbs.begin(), grabLimbs.end(), [](const GrabLimb& g) { return g.state == GrabLimbState::grab; });
}

namespace {
IGrabListener* ListenerOn(eng::GameObject& o) { return o.GetComponent<IGrabListener>(); }
}  // namespace

// Each free hand looks for a collider around its grab point and, if the wait rule allows, is
// hinged to the body it belongs to. Hands that already hold something are passed over.
void StickmanPhysicsController::StepGrab() {
  if (grabMask == 0) return;  // no layer may be grabbed: no query could find anything
  const float now = Now();
  for (GrabLimb& g : grabLimbs) {
    if (g.state != GrabLimbState::none || !g.limb || !g.grabPoint) continue;
    const eng::Vec3 point = g.grabPoint->position();
    std::vector<eng::Collider*> hits =
        eng::Physics::OverlapSphere(point, grabRadius, grabMask, eng::QueryTriggerInteraction::Ignore);
    if (hits.empty()) continue;
    eng::GameObject& candidate = hits.front()->gameObject();
    // Keeps a hand from catching again at once what it has just let go. With a release at 10.0 and
    // a delay of 0.75, anything under the same root is refused until after 10.75, while an object
    // under another root can be taken immediately.
    const bool allowed = now > g.lastGrabTime + onGrabLostDelay || !g.lastGrabObject ||
                         &candidate.transform().root() != &g.lastGrabObject->root();
    if (!allowed) continue;
    g.lastGrabObject = &candidate.transform();

    eng::Vec3 closest = point;
    float best = INFINITY;
    for (eng::Collider* c : hits) {
      eng::Vec3 p = c->ClosestPoint(point);
      float d = (p - point).sqrMagnitude();
      // Squared distances are enough for finding the smallest, and starting from infinity lets the
      // first hit replace the initial value.
      if (d < best) {
        best = d;
        closest = p;
      }
    }

    // The joint needs a body to hold. The object's own is preferred, then one found through its
    // parents. Scenery without either gets a kinematic body, which the hand's pull cannot move;
    // Ungrab leaves that body in place.
    eng::Rigidbody* body = candidate.GetComponent<eng::Rigidbody>();
    if (!body) body = GetComponentInParentRecursively<eng::Rigidbody>(candidate.transform(), false);
    if (!body) {
      body = &candidate.AddComponent<eng::Rigidbody>();
      body->SetIsKinematic(true);
    }
    eng::GameObject& hand = g.limb->gameObject();
    auto& joint = hand.AddComponent<eng::HingeJoint>();
    // Automatic anchoring is turned off because the connected anchor is set by hand below.
    joint.SetAutoConfigureConnectedAnchor(false);
    joint.SetAxis({0, 0, 1});
    joint.SetConnectedBody(body);
    // Each anchor is in the local space of its own body: the grab point in the hand's, the touched
    // point in that of the held body.
    joint.SetAnchor(hand.transform().InverseTransformPoint(g.grabPoint->position()));
    joint.SetConnectedAnchor(body->transform().InverseTransformPoint(closest));
    joint.SetBreakForce(grabBreakForce);
    joint.SetBreakTorque(grabBreakTorque);
    g.connectionHJ = &joint;
    g.state = GrabLimbState::grab;
    g.lastGrabTime = now;

    // A listener on the object and one found through its parents are both told, after the joint
    // and the hand's state are complete.
    if (IGrabListener* l = ListenerOn(candidate)) l->OnGrab(g, *body);
    if (IGrabListener* l = GetComponentInParentRecursively<IGrabListener>(candidate.transform(), false)) l->OnGrab(g, *body);
  }
}

void StickmanPhysicsController::Ungrab(bool /*backend*/) {
  for (GrabLimb& g : grabLimbs) {
    if (!g.connectionHJ) continue;
    // Restarts the wait for grabbing the same object. lastGrabObject is deliberately kept, since
    // StepGrab compares against it.
    g.lastGrabTime = Now();
    // The listener is told before the joint is destroyed, so it can still read the connection from
    // the hand.
    if (g.lastGrabObject)
      if (IGrabListener* l = g.lastGrabObject->gameObject().GetComponentInParent<IGrabListener>()) l->OnUngrab(g);
    eng::Destroy(g.connectionHJ.get());
    g.connectionHJ.reset();
    g.state = GrabLimbState::none;
  }
}

// ---- Sprites ----

void StickmanPhysicsController::ShowAllGraphics(bool show) {
  // Acts only on a real change. Hiding twice would otherwise record every sprite as disabled and
  // lose the flags needed for showing them again.
  if (isGraphicsShown && !show) {
    cachedGraphicsState.clear();
    for (eng::SpriteRenderer* s : gameObject().GetComponentsInChildren<eng::SpriteRenderer>(true)) {
      cachedGraphicsState[s->instanceId()] = s->enabled();
      s->SetEnabled(false);
    }
    hasGraphicsCache = true;
    isGraphicsShown = false;
  } else if (!isGraphicsShown && show && hasGraphicsCache) {
    ShowAllGraphicsFromCache();
    isGraphicsShown = true;
  }
}

void StickmanPhysicsController::ShowAllGraphicsFromCache() {
  for (eng::SpriteRenderer* s : gameObject().GetComponentsInChildren<eng::SpriteRenderer>(true)) {
    // A sprite that was not there when the model was hidden has no saved flag and is switched on.
    auto it = cachedGraphicsState.find(s->instanceId());
    s->SetEnabled(it == cachedGraphicsState.end() ? true : it->second);
  }
}

// ---- Placing ----

void StickmanPhysicsController::CloneLimbsToAnimationLimbs(const RbFunc& rbFunc) {
  StickmanAnimationController* anim = AnimationController();
  if (!anim) return;
  const StickmanPoseConvertionInfoGroup& table = anim->GetInitializationConvertionGroup();
  const bool right = physicsCharacterOrientation == PhysicsCharacterOrientation::right;
  for (auto& a : anim->animationLimbs) {
    if (!a) continue;
    const std::string& name = a->GetLimbName();
    StickmanPhysicsLimb* p = GetLimb(name);
    if (!p) continue;
    StickmanPoseConvertionInfo info = StickmanSkeletonUtils::GetConvertionInfo(table, name);
    if (info.limbName == "NULL") info.relativePosition = {};  // no entry: place on the twin itself
    eng::Transform* A = a->GetLimbTransform();
    eng::Transform* P = p->GetLimbTransform();
    const eng::Quat ar = A->rotation();
    // The table's rotation is applied in the animated limb's own frame, after the limb's rotation.
    P->SetRotation(ar * info.relativeRotation);
    eng::Vec3 pos;
    // The offset is turned differently for each kind of limb. For an unrotated twin at (2, 3) and
    // an offset of (1, 0), an arm or leg3 lands at (3, 3) facing right and (1, 3) facing left,
    // leg1 and leg2 at (2, 4), and the rest at (2, 2).
    if (Contains(name, "arm") || Contains(name, "leg3"))
      pos = right ? A->position() + ar * info.relativePosition : A->position() - ar * info.relativePosition;
    else if (Contains(name, "leg1") || Contains(name, "leg2"))
      pos = A->position() + (ar * eng::Rz(90)) * info.relativePosition;
    else
      pos = A->position() + (ar * eng::Rz(270)) * info.relativePosition;
    P->SetPosition(pos);
    // Hands the new transform to the physics world before the body is touched, so the function
    // below works on a body that is already in its new place.
    eng::Physics::SyncTransforms();
    // A function passed in replaces the default one, so it must clear the velocities itself if the
    // limb is to start at rest.
    if (eng::Rigidbody* rb = p->rb.get()) (rbFunc ? rbFunc : defaultCloneRbFunc)(*rb);
  }
}

// The opposite direction: the animated limbs are moved onto the ragdoll, for example to let
// animation take over from where the body lies.
void StickmanPhysicsController::CloneAnimationLimbsToPhysicsLimbs(StickmanAnimationController& anim) {
  const StickmanPoseConvertionInfoGroup& table = anim.GetInitializationConvertionGroup();
  for (auto& a : anim.animationLimbs) {
    if (!a) continue;
    const std::string& name = a->GetLimbName();
    StickmanPhysicsLimb* p = GetLimb(name);
    if (!p) continue;
    StickmanPoseConvertionInfo info = StickmanSkeletonUtils::GetConvertionInfo(table, name);
    eng::Transform* A = a->GetLimbTransform();
    eng::Transform* P = p->GetLimbTransform();
    // Undoes the placing rotation: where physical = animated * relative, animated = physical *
    // inverse(relative).
    A->SetRotation(P->rotation() * eng::Quat::Inverse(info.relativeRotation));
    A->SetPosition(P->TransformPoint(-info.relativePosition));
    // For arms and leg3 this replaces the position just set. With an offset of (1, 0) the local
    // point is (-1, 0) in general, (0, 1) for an arm and (0, -1) for leg3.
    if (Contains(name, "arm")) A->SetPosition(P->TransformPoint(eng::Rz(90) * info.relativePosition));
    else if (Contains(name, "leg3")) A->SetPosition(P->TransformPoint(eng::Rz(270) * info.relativePosition));
  }
}

void StickmanPhysicsController::ApplyRbFuncToAllLimbs(const RbFunc& func) {
  // Calling an empty std::function throws, so an empty one is ignored.
  if (!func) return;
  for (auto& l : physicsLimbs)
    if (l && l->rb) func(*l->rb);
}

void StickmanPhysicsController::ActivateLimbs(bool activate) {
  for (auto& l : physicsLimbs)
    if (l) l->gameObject().SetActive(activate);
}

// Unlike ActivateLimbs, this keeps the limb objects active: their bodies become kinematic and the
// colliders stop touching anything. Switching back on enables every collider found below this
// object, including any that was disabled before.
void StickmanPhysicsController::VisuallyActivateLimbs(bool activate) {
  for (auto& l : physicsLimbs)
    if (l && l->rb) l->rb->SetIsKinematic(!activate);
  for (eng::Collider* c : gameObject().GetComponentsInChildren<eng::Collider>(true)) c->SetEnabled(activate);
}

// ---- Limb-alignment forces ----

void StickmanPhysicsController::FixedUpdate() {
  if (!doSystem) return;
  for (size_t i = 0; i < physicsLimbs.size() && i < followLimbs.size(); ++i) {
    StickmanPhysicsLimb* limb = physicsLimbs[i].get();
    eng::Transform* follow = followLimbs[i].get();
    if (!limb || !limb->rb || !follow) continue;
    const float a = eng::Z(follow->rotation());
    eng::Transform* L = limb->GetLimbTransform();
    const eng::Vec3 p = L->position();
    limb->rb->AddForceAtPosition({0, force + upwardForce, 0}, p + eng::Rz(a) * L->TransformPoint({0, offset, 0}),
                                 eng::ForceMode::Force);
    limb->rb->AddForceAtPosition({0, upwardForce - force, 0}, p + eng::Rz(a) * L->TransformPoint({0, -offset, 0}),
                                 eng::ForceMode::Force);
  }
}

// ---- Damage relays ----

void StickmanPhysicsController::GetLimbCollisionDamage(const CollisionDamageArgs& args, StickmanPhysicsLimb& limb) {
  float d = PhysicsUtils::GetDamageByCollision(args.collision);
  if (eng::Collider* other = args.collision.collider.get()) {
    // A hit by something that moves (it or an ancestor has a body) counts five times.
    eng::Transform& node = other->transform();
    eng::Rigidbody* body = node.gameObject().GetComponent<eng::Rigidbody>();
    if (!body) body = GetComponentInParentRecursively<eng::Rigidbody>(node, true);
    if (body) d *= 5.f;
  }
  const DamageEffectParameters& p = collisionDamageParameters;
  if (d > p.minCollisionDamageThreshold) {
    const float range = p.maxCollisionDamage - p.minCollisionDamageThreshold;
    // Position of the damage between threshold and maximum: with 10 and 60, damage 35 gives 0.5.
    // It goes above 1 for harder hits, and the event receives it unclamped. An empty range counts
    // as 1 to avoid dividing by zero.
    const float t = range != 0 ? (d - p.minCollisionDamageThreshold) / range : 1.f;
    const float blend = eng::mathf::Clamp01(p.colorLerpCurve.Evaluate(t));
    const eng::Color finalColor = eng::Color::Lerp(p.normalLimbColor, p.maxDamageColor, blend);
    // Harder hits flash up faster and fade more slowly. At t = 0.5 the times are 0.05 and 0.6; at
    // t = 1 they are 0.03 and 0.9.
    const float in = eng::mathf::Clamp(1.f - t, 0.3f, 2.f) * 0.1f;
    const float out = eng::mathf::Clamp(2.f * t, 0.5f, 1.5f) * 0.6f;
    // Starting from the current colour lets a new hit during a running flash go on without a jump.
    const eng::Color start = limb.spriteRenderer ? limb.spriteRenderer->color : p.normalLimbColor;
    limb.DamageColorAnimation(start, finalColor, in, out);
    OnLimbCollision.Invoke(args.collision, limb, LimbCollisionDamage{p.minCollisionDamageThreshold, p.maxCollisionDamage, d, t});
  }
  // Sent for every collision, even one below the threshold, whereas OnLimbCollision above is sent
  // only for hits that exceed it.
  OnLimbCollisionDamage.Invoke(args, limb);
}

// There is no threshold or scaling: each bullet flashes at full strength, with the same times a
// collision gets at t = 1. Listeners are told before the flash starts.
void StickmanPhysicsController::GetLimbBulletDamage(const BulletDamageArgs& args, StickmanPhysicsLimb& limb) {
  OnLimbBulletDamage.Invoke(args, limb);
  const DamageEffectParameters& p = collisionDamageParameters;
  const eng::Color finalColor =
      eng::Color::Lerp(p.normalLimbColor, p.maxDamageColor, eng::mathf::Clamp01(p.colorLerpCurve.Evaluate(1.f)));
  limb.DamageColorAnimation(p.normalLimbColor, finalColor, 0.03f, 0.9f);
}

// Only passes the damage on; this kind causes no colour flash here.
void StickmanPhysicsController::GetLimbOtherDamage(const OtherDamageArgs& args, StickmanPhysicsLimb& limb) {
  OnLimbOtherDamage.Invoke(args, limb);
}

}  // namespace sh
