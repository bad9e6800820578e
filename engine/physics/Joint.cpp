#include "engine/physics/Joint.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
using namespace physics_detail;

namespace {
float WrapPi(float a) {
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}

// The two ends of a joint, ready to build, or false (and the joint waits).
struct Ends {
  Rigidbody* own = nullptr;
  Rigidbody* other = nullptr;
  b2Body* bodyA = nullptr;  // connected body or the world
  b2Body* bodyB = nullptr;  // the joint's own body
  Frame2 frameA, frameB;
};
}  // namespace

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::SetConnectedBody(Ref<Rigidbody> body) {
  connectedBody_ = body;
  hadConnectedBody_ = static_cast<bool>(body);
  MarkDirty();
}
void Joint::SetAnchor(Vec3 a) {
  anchor_ = a;
  MarkDirty();
}
Vec3 Joint::connectedAnchor() const { return connectedAnchor_; }
void Joint::SetConnectedAnchor(Vec3 a) {
  connectedAnchor_ = a;
  if (!autoConfigure_) MarkDirty();
}
void Joint::SetAutoConfigureConnectedAnchor(bool on) {
  if (on == autoConfigure_) return;
  autoConfigure_ = on;
  if (on) MarkDirty();
}
void Joint::SetAxis(Vec3 a) {
  bool flip = (a.z < 0) != (axis_.z < 0);
  axis_ = a;
  if (flip) MarkDirty();
}
void Joint::SetEnableCollision(bool on) {
  if (on == enableCollision_) return;
  enableCollision_ = on;
  MarkDirty();
}

Vec3 Joint::currentForce() const {
  if (!joint_) return {};
  return V3(joint_->GetReactionForce(1.f / Time::fixedDeltaTime()));
}
Vec3 Joint::currentTorque() const {
  if (!joint_) return {};
  return {0, 0, joint_->GetReactionTorque(1.f / Time::fixedDeltaTime())};
}

void Joint::OnEnable() {
  registered_ = true;
  MarkDirty();
}

void Joint::OnDisable() {
  registered_ = false;
  Release();
}

void Joint::OnDestroy() {
  registered_ = false;
  Release();
  if (auto* w = PhysicsWorld::TryGet()) w->RemoveJoint(*this);
}

void Joint::MarkDirty() {
  dirty_ = true;
  if (registered_ && Engine::TryGet()) PhysicsWorld::Get().MarkJoint(*this);
}

void Joint::Release() {
  if (!joint_) return;
  if (auto* w = PhysicsWorld::TryGet()) w->world().DestroyJoint(joint_);
  joint_ = nullptr;
}

namespace {
bool ResolveEnds(Joint& j, Rigidbody* connected, bool hadConnected, Ends& e) {
  e.own = j.GetComponent<Rigidbody>();
  if (!e.own || !e.own->enabled() || e.own->destroying()) {
    LogWarning("Joint on '", j.name(), "' needs a Rigidbody on its object");
    return false;
  }
  e.bodyB = e.own->EnsureBody();
  if (!e.bodyB) return false;
  // A joint whose connected body went away stays loose rather than pinning itself to the world.
  if (hadConnected && !connected) return false;
  e.other = connected;
  if (e.other) {
    if (!e.other->enabled() || e.other->destroying()) return false;
    e.bodyA = e.other->EnsureBody();
    if (!e.bodyA || e.bodyA == e.bodyB) return false;
  } else {
    e.bodyA = PhysicsWorld::Get().groundBody();
  }
  return true;
}
}  // namespace

// ------------------------------------------------------------------ hinge

void HingeJoint::SetUseLimits(bool on) {
  useLimits_ = on;
  ApplyLimits();
}
void HingeJoint::SetLimits(JointLimits l) {
  limits_ = l;
  ApplyLimits();
}

void HingeJoint::ApplyLimits() {
  if (!joint_) return;
  auto* rj = static_cast<b2RevoluteJoint*>(joint_);
  float s = axisSign();
  float lo = s * limits_.min * kDeg2Rad, hi = s * limits_.max * kDeg2Rad;
  if (lo > hi) std::swap(lo, hi);
  rj->SetLimits(lo, hi);
  rj->EnableLimit(useLimits_);
}

b2Joint* HingeJoint::Build() {
  Ends e;
  if (!ResolveEnds(*this, connectedBody_.get(), hadConnectedBody_, e)) return nullptr;
  Transform& own = e.own->transform();
  Frame2 fB = Frame2::Of(own, e.own->tilt_);
  Frame2 fA;
  fA.xf.SetIdentity();
  if (e.other) fA = Frame2::Of(e.other->transform(), e.other->tilt_);
  Vec3 anchorWorld = transform().TransformPoint(anchor_);
  Vec3 connectedWorld;
  if (autoConfigure_) {
    connectedWorld = anchorWorld;
    connectedAnchor_ = e.other ? e.other->transform().InverseTransformPoint(anchorWorld) : anchorWorld;
  } else {
    connectedWorld = e.other ? e.other->transform().TransformPoint(connectedAnchor_) : connectedAnchor_;
  }
  b2RevoluteJointDef d;
  d.bodyA = e.bodyA;
  d.bodyB = e.bodyB;
  d.localAnchorA = fA.ToLocal(connectedWorld);
  d.localAnchorB = fB.ToLocal(anchorWorld);
  d.referenceAngle = fB.xf.q.GetAngle() - fA.xf.q.GetAngle();
  d.collideConnected = enableCollision_;
  float s = axisSign();
  float lo = s * limits_.min * kDeg2Rad, hi = s * limits_.max * kDeg2Rad;
  if (lo > hi) std::swap(lo, hi);
  d.enableLimit = useLimits_;
  d.lowerAngle = lo;
  d.upperAngle = hi;
  lastK_ = lastC_ = -1;
  return PhysicsWorld::Get().world().CreateJoint(&d);
}

float HingeJoint::angle() const {
  if (!joint_) return 0;
  return axisSign() * WrapPi(static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle()) * kRad2Deg;
}

float HingeJoint::velocity() const {
  if (!joint_) return 0;
  return axisSign() * static_cast<b2RevoluteJoint*>(joint_)->GetJointSpeed() * kRad2Deg;
}

// The spring as a servo on the revolute motor, solved by Box2D together with the whole chain:
// the motor chases the speed of an implicitly integrated, overdamped spring (so it never pushes
// past the target, whatever the stiffness), with a torque budget of the spring force plus a
// small hold (kHoldAngle's worth of spring) plus the damper force on the speed error. Near the
// target the motor is not saturated and holds like a stiff joint; loads above the budget bend it
// like a spring.
namespace {
constexpr float kHoldAngle = 0.05f;  // radians
// At most this share of the error is taken out per step: a chain solved iteratively lags a
// little, and a servo that tried to close the whole error in one step would overshoot.
constexpr float kMaxStepGain = 0.25f;
float ServoSpeed(float k, float c, float e, float dt) {
  return e * std::min(k / (c + k * dt), kMaxStepGain / dt);
}
}  // namespace

// Box2D's revolute joint measures its angle as the raw difference of the two bodies' angles minus
// the reference angle, and its limits act on that raw number. Game code places bodies one by one
// with angles wrapped into (-pi, pi], so a limb placed across that line comes out a whole turn off
// and its limit would push it the long way round. Of all the raw angles that mean the same pose,
// the one within half a turn of the limits' middle is where the nearest limit is also the nearest
// the short way; the reference angle moves by whole turns to get there (the bodies stay put). The
// Box2D joint has no setter for it, so it is rebuilt from its own settings.
void HingeJoint::KeepNearLimits() {
  auto* rj = static_cast<b2RevoluteJoint*>(joint_);
  const float mid = 0.5f * (rj->GetLowerLimit() + rj->GetUpperLimit());
  const float turns = std::round((rj->GetJointAngle() - mid) / (2 * kPi));
  if (turns == 0) return;
  b2RevoluteJointDef d;
  d.bodyA = rj->GetBodyA();
  d.bodyB = rj->GetBodyB();
  d.localAnchorA = rj->GetLocalAnchorA();
  d.localAnchorB = rj->GetLocalAnchorB();
  d.referenceAngle = rj->GetReferenceAngle() + turns * 2 * kPi;
  d.collideConnected = rj->GetCollideConnected();
  d.enableLimit = rj->IsLimitEnabled();
  d.lowerAngle = rj->GetLowerLimit();
  d.upperAngle = rj->GetUpperLimit();
  d.enableMotor = rj->IsMotorEnabled();
  d.motorSpeed = rj->GetMotorSpeed();
  d.maxMotorTorque = rj->GetMaxMotorTorque();
  b2World& world = PhysicsWorld::Get().world();
  b2Joint* fresh = world.CreateJoint(&d);
  fresh->GetUserData().pointer = rj->GetUserData().pointer;
  world.DestroyJoint(rj);
  joint_ = fresh;
}

void HingeJoint::BeforeStep(float dt) {
  if (useLimits_) KeepNearLimits();
  auto* rj = static_cast<b2RevoluteJoint*>(joint_);
  const float s = axisSign();
  if (useMotor_) {
    float speed = s * motor_.targetVelocity * kDeg2Rad;
    float torque = std::max(0.f, motor_.force);
    if (motor_.freeSpin) {
      float w = rj->GetJointSpeed();
      if ((speed >= 0 && w >= speed) || (speed < 0 && w <= speed)) torque = 0;  // never brakes
    }
    rj->EnableMotor(true);
    rj->SetMotorSpeed(speed);
    rj->SetMaxMotorTorque(torque);
    return;
  }
  const float k = std::max(0.f, spring_.spring), c = std::max(0.f, spring_.damper);
  if (!useSpring_ || (k == 0 && c == 0)) {
    rj->EnableMotor(false);
    return;
  }
  const float target = s * spring_.targetPosition * kDeg2Rad;
  // A resting chain may sleep: only a new setting wakes it.
  bool asleep = !rj->GetBodyA()->IsAwake() && !rj->GetBodyB()->IsAwake();
  if (asleep && target == lastTarget_ && k == lastK_ && c == lastC_) return;
  lastTarget_ = target;
  lastK_ = k;
  lastC_ = c;
  float e = WrapPi(target - rj->GetJointAngle());
  float w = rj->GetJointSpeed();
  float speed = ServoSpeed(k, c, e, dt);
  float torque = k * (std::fabs(e) + kHoldAngle) + c * std::fabs(speed - w);
  rj->EnableMotor(true);
  rj->SetMotorSpeed(speed);
  rj->SetMaxMotorTorque(torque);
}

// ------------------------------------------------------------------ slider

namespace {
constexpr float kHoldDistance = 0.05f;  // the slider's hold, as the hinge's
}

b2Joint* ConfigurableJoint::Build() {
  Ends e;
  if (!ResolveEnds(*this, connectedBody_.get(), hadConnectedBody_, e)) return nullptr;
  Frame2 fB = Frame2::Of(e.own->transform(), e.own->tilt_);
  Frame2 fA;
  fA.xf.SetIdentity();
  if (e.other) fA = Frame2::Of(e.other->transform(), e.other->tilt_);
  Vec3 anchorWorld = transform().TransformPoint(anchor_);
  Vec3 axisWorld = transform().TransformDirection(secondaryAxis_);
  axisWorld.z = 0;
  axisWorld = axisWorld.normalized();
  if (axisWorld.sqrMagnitude() == 0) axisWorld = Vec3::up();
  if (autoConfigure_)
    connectedAnchor_ = e.other ? e.other->transform().InverseTransformPoint(anchorWorld) : anchorWorld;
  b2PrismaticJointDef d;
  d.bodyA = e.bodyA;
  d.bodyB = e.bodyB;
  d.localAnchorA = fA.ToLocal(anchorWorld);
  d.localAnchorB = fB.ToLocal(anchorWorld);
  d.localAxisA = fA.DirToLocal(axisWorld);
  d.localAxisA.Normalize();
  d.referenceAngle = fB.xf.q.GetAngle() - fA.xf.q.GetAngle();
  d.collideConnected = enableCollision_;
  lastK_ = lastC_ = -1;
  return PhysicsWorld::Get().world().CreateJoint(&d);
}

float ConfigurableJoint::translation() const {
  return joint_ ? static_cast<b2PrismaticJoint*>(joint_)->GetJointTranslation() : 0.f;
}

float ConfigurableJoint::translationSpeed() const {
  return joint_ ? static_cast<b2PrismaticJoint*>(joint_)->GetJointSpeed() : 0.f;
}

void ConfigurableJoint::BeforeStep(float dt) {
  auto* pj = static_cast<b2PrismaticJoint*>(joint_);
  const float k = std::max(0.f, yDrive_.positionSpring), c = std::max(0.f, yDrive_.positionDamper);
  if (k == 0 && c == 0) {
    pj->EnableMotor(false);
    return;
  }
  const float target = targetPosition_.y;
  bool asleep = !pj->GetBodyA()->IsAwake() && !pj->GetBodyB()->IsAwake();
  if (asleep && target == lastTarget_ && k == lastK_ && c == lastC_) return;
  lastTarget_ = target;
  lastK_ = k;
  lastC_ = c;
  float e = target - pj->GetJointTranslation();
  float v = pj->GetJointSpeed();
  float speed = ServoSpeed(k, c, e, dt);
  float force = std::min(k * (std::fabs(e) + kHoldDistance) + c * std::fabs(speed - v), std::max(0.f, yDrive_.maximumForce));
  pj->EnableMotor(true);
  pj->SetMotorSpeed(speed);
  pj->SetMaxMotorForce(force);
}

}  // namespace eng
