#include "engine/physics/WheelCollider.h"

#include <algorithm>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
using namespace physics_detail;

float WheelFrictionCurve::Evaluate(float slip) const {
  float s = std::fabs(slip), v;
  if (s <= extremumSlip) v = extremumSlip > 0 ? extremumValue * s / extremumSlip : extremumValue;
  else if (s < asymptoteSlip)
    v = extremumValue + (asymptoteValue - extremumValue) * (s - extremumSlip) / (asymptoteSlip - extremumSlip);
  else v = asymptoteValue;
  return v * stiffness;
}

float WheelFrictionCurve::Capacity(float slip) const {
  float s = std::fabs(slip);
  if (s <= extremumSlip) return extremumValue * stiffness;
  return Evaluate(s);
}

void WheelCollider::OnEnable() {
  Collider::OnEnable();
  PhysicsWorld::Get().AddWheel(*this);
}

void WheelCollider::OnDisable() {
  if (auto* w = PhysicsWorld::TryGet()) w->RemoveWheel(*this);
  grounded_ = false;
  Collider::OnDisable();
}

void WheelCollider::OnDestroy() {
  if (auto* w = PhysicsWorld::TryGet()) w->RemoveWheel(*this);
  Collider::OnDestroy();
}

namespace {

// Nearest hit of the suspension ray that the wheel can stand on.
class WheelRay : public b2RayCastCallback {
 public:
  WheelRay(const WheelCollider& wheel, b2Body* own, const Settings& s, const std::unordered_set<uint64_t>& ignored)
      : wheel_(wheel), own_(own), s_(s), ignored_(ignored) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (f->GetBody() == own_ || f->IsSensor()) return -1;
    auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
    if (!c) return -1;
    int la = wheel_.gameObject().layer() & 31, lb = c->gameObject().layer() & 31;
    if ((s_.layerIgnore[la] >> lb) & 1u) return -1;
    if (!ignored_.empty() && ignored_.count(PairKey(wheel_.instanceId(), c->instanceId()))) return -1;
    hit = true;
    fixture = f;
    this->point = point;
    this->normal = normal;
    this->fraction = fraction;
    return fraction;
  }
  bool hit = false;
  b2Fixture* fixture = nullptr;
  b2Vec2 point, normal;
  float fraction = 1;

 private:
  const WheelCollider& wheel_;
  b2Body* own_;
  const Settings& s_;
  const std::unordered_set<uint64_t>& ignored_;
};

}  // namespace

void WheelCollider::Simulate(float dt) {
  Rigidbody* rb = ownerBody();
  b2Body* b = rb ? rb->b2body() : nullptr;
  if (!b || !isActiveAndEnabled()) {
    grounded_ = false;
    return;
  }
  PhysicsWorld& w = PhysicsWorld::Get();
  // The wheel's geometry in the body's frame, then where the body really is.
  Frame2 frame = Frame2::Of(rb->transform(), rb->tilt_);
  const Transform& node = transform();
  b2Vec2 localC = frame.ToLocal(node.TransformPoint(center_));
  b2Vec2 localUp = frame.DirToLocal(node.up());
  b2Vec2 localRight = frame.DirToLocal(node.right());
  localUp.Normalize();
  localRight.Normalize();
  const b2Transform& xf = b->GetTransform();
  b2Vec2 c = b2Mul(xf, localC), up = b2Mul(xf.q, localUp), right = b2Mul(xf.q, localRight);

  const float travel = std::max(0.f, suspensionDistance_);
  const float r = std::max(1e-3f, radius_);
  const float inertia = std::max(1e-4f, 0.5f * std::max(mass_, 1e-3f) * r * r);
  // The engine drives the wheel; the brake is solved with the tyre below.
  spin_ += motorTorque_ / inertia * dt;
  spin_ /= 1.f + std::max(0.f, wheelDampingRate_) * dt / inertia;
  const float brakeImpulse = std::max(0.f, brakeTorque_) * dt;
  auto brakeFreely = [&] {
    float b = brakeImpulse / inertia;
    spin_ = spin_ > 0 ? std::max(0.f, spin_ - b) : std::min(0.f, spin_ + b);
  };

  WheelRay ray(*this, b, GlobalSettings(), w.impl().ignoredPairs);
  float length = travel + r;
  b2Vec2 end = c - length * up;
  if (length > 0) w.world().RayCast(&ray, c, end);
  grounded_ = ray.hit;
  if (!ray.hit) {
    brakeFreely();
    extension_ = travel;
    hitCollider_ = {};
    hit_ = WheelHit{};
    spinAngle_ += spin_ * dt;
    return;
  }
  float ext = std::clamp(ray.fraction * length - r, 0.f, travel);
  extension_ = ext;
  b2Body* ground = ray.fixture->GetBody();
  b2Vec2 n = ray.normal;
  b2Vec2 p = ray.point;

  // Suspension: spring towards the rest point, damper on the travel rate; it only pushes.
  b2Vec2 vRel = b->GetLinearVelocityFromWorldPoint(p) - ground->GetLinearVelocityFromWorldPoint(p);
  float rate = b2Dot(vRel, up);
  float rest = std::clamp(suspensionSpring_.targetPosition, 0.f, 1.f) * travel;
  float force = std::max(0.f, suspensionSpring_.spring * (rest - ext) - suspensionSpring_.damper * rate);
  b2Vec2 at = c - (ext + r) * up + forceAppPointDistance_ * up;
  b->ApplyForce(force * up, at, true);
  if (ground->GetType() == b2_dynamicBody) ground->ApplyForce(-force * up, p, true);

  // Tyre: the impulse that makes the contact roll without slipping, up to the grip.
  b2Vec2 t(n.y, -n.x);
  if (b2Dot(t, right) < 0) t = -t;
  // The wheel carries its share of the body (by load), and the tyre also takes out what gravity
  // adds along the ground during the step, instead of one step late.
  b2Vec2 g = b->GetGravityScale() * w.world().GetGravity();
  float share = std::clamp(force / std::max(1e-3f, b->GetMass() * std::fabs(b2Dot(g, n))), 1e-3f, 1.f);
  float vLong = b2Dot(vRel, t) + b2Dot(g, t) * dt;
  float slip = spin_ * r - vLong;
  auto invInertia = [](const b2Body* body) {
    b2Vec2 lc = body->GetLocalCenter();
    float ic = body->GetInertia() - body->GetMass() * b2Dot(lc, lc);  // about the centre of mass
    return ic > 0 ? 1.f / ic : 0.f;
  };
  float invMass = 1.f / std::max(1e-6f, share * b->GetMass());
  if (ground->GetType() == b2_dynamicBody) {
    float gn = b2Cross(p - ground->GetWorldCenter(), t);
    invMass += 1.f / std::max(1e-6f, ground->GetMass()) + gn * gn * invInertia(ground);
  }
  float slipRatio = slip / std::max(1.f, std::fabs(vLong));
  float grip = forwardFriction_.Capacity(slipRatio) * force * dt;
  // A brake strong enough holds the wheel still and the tyre stops the car as far as grip allows.
  float impulse = std::clamp(-vLong / invMass, -grip, grip);
  float held = inertia * spin_ - impulse * r;  // what the brake must take to keep the wheel still
  if (brakeImpulse > 0 && std::fabs(held) <= brakeImpulse) {
    spin_ = 0;
  } else {
    brakeFreely();
    slip = spin_ * r - vLong;
    impulse = std::clamp(slip / (invMass + r * r / inertia), -grip, grip);
    spin_ -= impulse * r / inertia;
  }
  b->ApplyLinearImpulse(impulse * t, p, true);
  if (ground->GetType() == b2_dynamicBody) ground->ApplyLinearImpulse(-impulse * t, p, true);
  spinAngle_ += spin_ * dt;

  auto* other = reinterpret_cast<Collider*>(ray.fixture->GetUserData().pointer);
  hitCollider_ = Ref<Collider>(other);
  float z = node.position().z;
  hit_.point = V3(p, z);
  hit_.normal = V3(n);
  hit_.forwardDir = V3(t);
  hit_.sidewaysDir = Vec3::forward();
  hit_.force = force;
  hit_.forwardSlip = slipRatio;
  hit_.sidewaysSlip = 0;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  const Transform& node = transform();
  float ext = extension_ < 0 ? suspensionDistance_ : extension_;
  position = node.TransformPoint(center_) - node.up() * ext;
  rotation = Rz(-spinAngle_ * kRad2Deg) * node.rotation();
}

float WheelCollider::rpm() const { return spin_ / (2 * kPi) * 60.f; }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  hit.collider = hitCollider_.get();
  return hit.collider != nullptr;
}

}  // namespace eng
