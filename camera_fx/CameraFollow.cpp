/*
 * Moves the side-view camera by per-frame updates and by routines that suspend until the next
 * frame. The temporary follow and the two state routines turn Advance's progress into a blend of
 * position and size; LateUpdate glides toward the free target only while none of them is active.
 * Who may move the camera is decided by shared state: tempFollow_, currentState and
 * isLerpingCameraState. Update takes the ground widening off and LateUpdate puts it on last, so
 * the steps between them work on the plain framing.
 */
#include "camera_fx/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/SavedKeys.h"
#include "game/SlowmotionManager.h"
#include "stickman/StickmanPlayer.h"

namespace sh {

namespace {

// One step of a phase's progress: frame time / duration. A phase without length completes in
// its first step (also while the game is paused, where 0 x infinity would give no number).
float Advance(float t, float duration) {
  // The phase loops run while t <= 1, so 2 ends them after a single pass; the negated test catches
  // a NaN duration too.
  if (!(duration > 0)) return 2.f;
  // With 0.06 s frames a 0.2 s phase goes 0.3, 0.6, 0.9, 1.2: the pass that exceeds 1 still does
  // its step, and Blend clamps the curve's value.
  return t + eng::Time::deltaTime() * (1.f / duration);
}

eng::Vec3 LerpUnclamped(eng::Vec3 a, eng::Vec3 b, float t) { return a + (b - a) * t; }

}  // namespace

TempFollowSettings TempFollowSettings::CloseUp(eng::Transform* target) {
  TempFollowSettings s;
  s.target = target;
  s.targetCamSize = 5;
  s.offset = {0, 0, 0};
  s.inTransitionTime = 0.2f;
  s.followTime = 1;
  s.outTransitionTime = 0.5f;
  return s;
}

// The target stays empty until AfterEnterZoneFollow fills it in. A follow time of FLT_MAX hardly
// moves the progress off 0, so this follow holds until StopTempFollow.
CameraFollow::CameraFollow() {
  afterEnterZoneFollowSettings.targetCamSize = 15;
  afterEnterZoneFollowSettings.offset = {4, 4, 0};
  afterEnterZoneFollowSettings.inTransitionTime = 0.2f;
  afterEnterZoneFollowSettings.followTime = FLT_MAX;
  afterEnterZoneFollowSettings.outTransitionTime = 0.5f;
}

// Sizes outside 5..10 take the nearer end; size 7.5 gives t = 0.5 and the offset (2.605, 4.12).
eng::Vec3 CameraFollow::FollowOffsetForSize(float size) {
  const float t = eng::mathf::Clamp01((size - 5.f) / 5.f);
  return eng::Vec3::Lerp({0.21f, 3.24f, 0}, {5, 5, 0}, t);
}

void CameraFollow::Awake() {
  instance = this;
  if (!cam) cam = GetComponent<eng::Camera>();
  if (!cam) cam = eng::Camera::main();
  SetCameraSize(eng::Preferences::GetFloatWithin(keys::camera_size, keys::defaults::camera_size,
                                                keys::limits::camera_size_min, keys::limits::camera_size_max));
  // The saved size must be applied before this line: the offset and the starting size are both
  // read from the camera.
  followOffset = FollowOffsetForSize(cameraSize());
  startCamSize = cameraSize();
  startCamPosition = CamTransform().position();
  targetPosition = startCamPosition;
  // Leaving a state that was never entered goes back to the starting framing, not to size 0.
  lastFollowInfo = {target_, startCamSize, followOffset};
  if (startTarget) SetCameraTarget(startTarget.get());
}

// Another camera may have taken over `instance` in its own Awake; that one must stay registered.
void CameraFollow::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

// Without a camera this object's own transform is moved, so the follows still have something to
// act on.
eng::Transform& CameraFollow::CamTransform() const { return cam ? cam->transform() : transform(); }

float CameraFollow::cameraSize() const { return cam ? cam->orthographicSize : 0.f; }

void CameraFollow::SetCameraSize(float size) {
  if (cam) cam->orthographicSize = size;
}

float CameraFollow::Blend(const eng::AnimationCurve& curve, float t) const {
  return eng::mathf::Clamp01(curve.Evaluate(t));
}

// The depth is the starting one whatever the target's z. A locked axis keeps its starting value
// even when the target is gone.
eng::Vec3 CameraFollow::FollowGoal(const eng::Transform* t, eng::Vec3 offset) const {
  const eng::Vec3 base = t ? t->position() + offset : CamTransform().position();
  return {lockX ? startCamPosition.x : base.x, lockY ? startCamPosition.y : base.y, startCamPosition.z};
}

// Covers a fraction of the remaining way: at speed 7 a 0.02 s frame covers 14 percent. The clamp
// makes a frame longer than 1/7 s land on the goal instead of passing it.
void CameraFollow::SmoothStepToward(eng::Vec3 goal) {
  eng::Transform& tr = CamTransform();
  const eng::Vec3 p = tr.position();
  tr.SetPosition(p + (goal - p) * eng::mathf::Clamp01(eng::Time::deltaTime() * followSpeed));
}

// ---- Free follow ----

void CameraFollow::SetCameraTarget(eng::Transform* t) {
  target_ = t;
  // The running routine reads its target from here each frame, while offset, size and times stay
  // those of its own copy.
  if (!TempFollowStopped()) currentRunningSettings.target = t;
}

void CameraFollow::Update() { TakeOffGroundFraming(); }

void CameraFollow::LateUpdate() {
  if (target_ && TempFollowStopped() && !currentState && !isLerpingCameraState) {
    targetPosition = FollowGoal(target_.get(), followOffset);
    SmoothStepToward(targetPosition);
  }
  PutOnGroundFraming();
}

// ---- Ground framing ----

const eng::Transform* CameraFollow::FramedTarget() const {
  // A temporary follow whose target is empty or gone leaves the ground probe on the free target.
  if (!TempFollowStopped() && currentRunningSettings.target) return currentRunningSettings.target.get();
  return target_.get();
}

std::optional<float> CameraFollow::GroundBelow(eng::Vec3 p) const {
  constexpr int kWaterLayer = 4;
  for (const eng::RaycastHit& hit : eng::Physics::RaycastAll(p, {0, -1, 0}, groundFraming.probeDistance,
                                                            groundFraming.groundMask, eng::QueryTriggerInteraction::Collide)) {
    // The query includes triggers because water is a trigger volume; triggers on other layers are
    // passed over here.
    const eng::Collider* c = hit.collider;
    if (c && (!c->isTrigger() || c->gameObject().layer() == kWaterLayer)) return hit.point.y;
  }
  return std::nullopt;
}

void CameraFollow::TakeOffGroundFraming() {
  if (!wideningOn_) return;
  wideningOn_ = false;
  eng::Transform& tr = CamTransform();
  const eng::Vec3 p = tr.position();
  // The pose is compared with the one PutOnGroundFraming recorded; subtracting the widening from a
  // camera placed by other code would shift that new framing.
  if (std::fabs(p.y - widenedY_) > 1e-4f || std::fabs(cameraSize() - widenedSize_) > 1e-4f) {
    // Something else placed the camera since (the replay, a follow started earlier this frame):
    // what it shows now is the framing to go on from.
    widening_ = {0, 0};
    return;
  }
  // widening_ itself is kept, so that PutOnGroundFraming goes on easing from it instead of
  // starting at zero.
  tr.SetPosition({p.x, p.y - widening_.centerY, p.z});
  SetCameraSize(cameraSize() - widening_.size);
}

void CameraFollow::PutOnGroundFraming() {
  wideningOn_ = false;
  if (!cam || currentState || isLerpingCameraState) {
    // A fixed framing is exact: it eases from wherever the camera was shown.
    widening_ = {0, 0};
    return;
  }
  eng::Transform& tr = CamTransform();
  const eng::Vec3 p = tr.position();
  // Stays zero when framing is off, y is locked, or there is no target or ground, so an existing
  // widening eases out rather than snapping off.
  VerticalFraming wanted{0, 0};
  const eng::Transform* t = FramedTarget();
  if (groundFraming.enabled && !lockY && t) {
    const eng::Vec3 at = t->position();
    if (const std::optional<float> ground = GroundBelow(at)) {
      const VerticalFraming base{p.y, cameraSize()};
      // With the default settings, a base of centre 20 and size 5, a target at 18 and ground at 0
      // give centre 10 and size 12.5, so the wanted change is -10 and +7.5.
      const VerticalFraming framed = FrameWithGround(base, at.y, *ground, groundFraming);
      wanted = {framed.centerY - base.centerY, framed.size - base.size};
    }
  }
  // At smoothing 8 a 0.02 s frame takes 16 percent of the difference: from zero, -10 and +7.5
  // become -1.6 and +1.2.
  const float k = eng::mathf::Clamp01(eng::Time::deltaTime() * groundFraming.smoothing);
  widening_.centerY += (wanted.centerY - widening_.centerY) * k;
  widening_.size += (wanted.size - widening_.size) * k;
  if (std::fabs(widening_.centerY) < 1e-4f && std::fabs(widening_.size) < 1e-4f) {
    widening_ = {0, 0};
    return;
  }
  tr.SetPosition({p.x, p.y + widening_.centerY, p.z});
  SetCameraSize(cameraSize() + widening_.size);
  // The shown pose is remembered for the check at the next Update.
  widenedY_ = p.y + widening_.centerY;
  widenedSize_ = cameraSize();
  wideningOn_ = true;
}

// ---- Temporary follows ----

void CameraFollow::TempFollow(const TempFollowSettings& settings) {
  // A request made while another follow runs is dropped, not queued; to replace one, call
  // StopTempFollow first.
  if (!TempFollowStopped() || currentState) return;
  tempFollow_ = StartRoutine(TempFollowRoutine(settings));
}

void CameraFollow::StopTempFollow() {
  if (TempFollowStopped()) return;
  tempFollow_.Stop();
  tempFollow_ = {};
  isLerpingCameraState = false;
}

bool CameraFollow::TempFollowStopped() const { return !tempFollow_.running(); }

// The settings are taken by value because the routine outlives the call that started it, and
// callers pass local records.
eng::Routine CameraFollow::TempFollowRoutine(TempFollowSettings settings) {
  currentRunningSettings = settings;
  eng::Transform& tr = CamTransform();
  const eng::Vec3 p0 = tr.position();
  // Usually the starting size; a follow that takes over from a stopped one starts where that
  // one left the size, so that the view does not jump back first.
  const float z0 = cameraSize();
  // The follow already counts as running during the delay, so the free follow rests and the start
  // pose read above stays valid.
  if (settings.delayBeforeFollow > 0) co_await eng::WaitSeconds(settings.delayBeforeFollow);

  // In: eased from where the camera stood to the new framing, size included.
  for (float t = 0; t <= 1;) {
    t = Advance(t, settings.inTransitionTime);
    const float b = Blend(tempFollowCurve, t);
    // Recomputed each frame while p0 stays fixed, so the blend ends on the target's present
    // position even if it moved meanwhile.
    const eng::Vec3 goal = FollowGoal(currentRunningSettings.target.get(), settings.offset);
    tr.SetPosition(LerpUnclamped(p0, goal, b));
    SetCameraSize(eng::mathf::LerpUnclamped(z0, settings.targetCamSize, b));
    co_await eng::NextFrame();
  }
  // Follow: the smoothed follow on the temporary target.
  for (float t = 0; t <= 1;) {
    t = Advance(t, settings.followTime);
    SmoothStepToward(FollowGoal(currentRunningSettings.target.get(), settings.offset));
    co_await eng::NextFrame();
  }
  // Out: the smoothed free follow while the size eases back.
  for (float t = 0; t <= 1;) {
    t = Advance(t, settings.outTransitionTime);
    const float b = Blend(tempFollowCurve, t);
    SmoothStepToward(FollowGoal(target_.get(), followOffset));
    SetCameraSize(eng::mathf::LerpUnclamped(settings.targetCamSize, startCamSize, b));
    co_await eng::NextFrame();
  }
  // Ends on the exact starting size, whatever the curve's last value was.
  SetCameraSize(startCamSize);
  tempFollow_ = {};
}

void CameraFollow::AfterEnterZoneFollow(eng::Transform& t) {
  afterEnterZoneFollowSettings.target = &t;
  TempFollow(afterEnterZoneFollowSettings);
}

void CameraFollow::TempFollowPlayerOnEnter(eng::Transform& limb) {
  TempFollowSettings s;
  s.target = &limb;
  s.targetCamSize = cameraSize();
  s.offset = followOffset;
  s.inTransitionTime = 0.2f;
  s.followTime = 100000;
  s.outTransitionTime = 0.5f;
  TempFollow(s);
}

// The slow motion starts even if TempFollow then refuses, so a running follow has to be stopped
// beforehand, as CameraFollowBindings does.
void CameraFollow::TempFollowPlayerDeath(StickmanPlayer& player) {
  SlowmotionManager::instance().CreateSlowmotion(SlowmotionParams(0.1f, 0.2f, 0.6f, 0.4f));
  TempFollowSettings s;
  s.target = player.GetSkeletonLimb("spine1");
  s.targetCamSize = 4;
  s.inTransitionTime = 0.2f;
  s.followTime = 0.2f;
  s.outTransitionTime = 0.5f;
  if (instance) instance->TempFollow(s);
}

void CameraFollow::AddDefaultTempCameraFollow() {
  TempFollowSettings s;
  s.targetCamSize = 10;
  s.offset = {5.73f, 0, 0};
  s.inTransitionTime = 1.5f;
  s.followTime = 2;
  s.outTransitionTime = 1;
  // The target is left empty here; DefaultSequence fills it in just before playing the entry.
  defaultTempFollows.insert(defaultTempFollows.begin(), s);
}

void CameraFollow::OnStartRunning() { StartRoutine(DefaultSequence()); }

eng::Routine CameraFollow::DefaultSequence() {
  for (size_t i = 0; i < defaultTempFollows.size(); ++i) {
    defaultTempFollows[i].target = target_;
    TempFollow(defaultTempFollows[i]);
    // Waits at least one frame, even if TempFollow refused. Any follow running then is waited for,
    // so a death close-up delays the next entry, and StopTempFollow lets the sequence go on.
    do {
      co_await eng::NextFrame();
    } while (!TempFollowStopped());
  }
}

// ---- Camera states ----

void CameraFollow::SetCameraState(int stateID, const CameraStateTransition* transition) {
  // An index outside `states` is ignored and the camera keeps its present mode.
  if (stateID < 0 || stateID >= static_cast<int>(states.size())) return;
  SetCameraState(states[static_cast<size_t>(stateID)], transition);
}

void CameraFollow::SetCameraState(const CameraState& state, const CameraStateTransition* transition) {
  currentState = state;
  lastFollowInfo = {target_, cameraSize(), followOffset};
  // One state transition at a time: a new one takes over from wherever the last one left the camera.
  stateRoutine_.Stop();
  stateRoutine_ = StartRoutine(CameraStateRoutine(state, transition ? *transition : defaultTransition));
}

// State and transition are copies, so changing `states` or the caller's transition during the
// easing has no effect on it. currentState stays set afterwards, which keeps the free follow off
// and so holds the framing.
eng::Routine CameraFollow::CameraStateRoutine(CameraState state, CameraStateTransition transition) {
  isLerpingCameraState = true;
  eng::Transform& tr = CamTransform();
  const eng::Vec3 p0 = tr.position();
  const float z0 = cameraSize();
  for (float t = 0; t <= 1;) {
    t = Advance(t, transition.time);
    targetPosition = {state.center.x, state.center.y, tr.position().z};
    const float b = Blend(transition.curve, t);
    tr.SetPosition(LerpUnclamped(p0, targetPosition, b));
    SetCameraSize(eng::mathf::LerpUnclamped(z0, state.size, b));
    co_await eng::NextFrame();
  }
  tr.SetPosition(targetPosition);
  isLerpingCameraState = false;
}

bool CameraFollow::ReturnFromCameraState(const CameraStateTransition* transition) {
  if (isLerpingCameraState) return false;
  stateRoutine_.Stop();
  stateRoutine_ = StartRoutine(ReturnRoutine(transition ? *transition : defaultTransition));
  return true;
}

eng::Routine CameraFollow::ReturnRoutine(CameraStateTransition transition) {
  isLerpingCameraState = true;
  eng::Transform& tr = CamTransform();
  const eng::Vec3 p0 = tr.position();
  const float z0 = cameraSize();
  // From here isLerpingCameraState alone keeps the free follow off until the easing ends.
  currentState.reset();
  // Fixed once for the whole easing; the free follow makes up for whatever the target moved
  // meanwhile.
  const eng::Vec3 goal = FollowGoal(target_.get(), followOffset);
  for (float t = 0; t <= 1;) {
    t = Advance(t, transition.time);
    const float b = Blend(transition.curve, t);
    tr.SetPosition(LerpUnclamped(p0, goal, b));
    SetCameraSize(eng::mathf::LerpUnclamped(z0, lastFollowInfo.cameraSize, b));
    co_await eng::NextFrame();
  }
  isLerpingCameraState = false;
}

}  // namespace sh
