/*
 * Gives a scene node one Box2D body, made when first needed and dropped when the component is
 * disabled or destroyed. Settings such as mass, drag and constraints are kept in fields and pushed
 * to the body when there is one, so they can be set before it exists and survive its loss. The
 * body moves in the plane only; depth and the tilt out of the plane are kept aside and added again
 * when a pose is read. Mass comes from the component, not from fixture densities, so it must be
 * applied again whenever Box2D recomputes it. Queries that depend on colliders flush the world
 * first, then refresh a dirty mass.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {
using namespace physics_detail;

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::Awake() {}

void Rigidbody::OnEnable() {
  EnsureBody();
  // The body must exist before this call, so that colliders below the node can find it as their
  // new owner.
  if (auto* w = PhysicsWorld::TryGet()) w->ReattachUnder(transform());
}

void Rigidbody::OnDisable() {
  DestroyBody();
  if (auto* w = PhysicsWorld::TryGet()) w->ReattachUnder(transform());
}

void Rigidbody::OnDestroy() { DestroyBody(); }

// Returns null while the component is dead, being destroyed or inactive in the scene, so callers
// must test the result. It is const because getters also create the body on demand.
b2Body* Rigidbody::EnsureBody() const {
  if (!body_ && alive() && !destroying() && gameObject().activeInHierarchy()) CreateBody();
  return body_;
}

void Rigidbody::CreateBody() const {
  PhysicsWorld& w = PhysicsWorld::Get();
  Transform& t = const_cast<Rigidbody*>(this)->transform();
  Quat q = t.rotation();
  Vec3 p = t.position();
  // Splits the rotation into a tilt and an angle in the plane; rotation() multiplies them together
  // again. The tilt must be known first, because the angle is measured against it.
  tilt_ = TiltOf(q);
  z_ = p.z;
  shownValid_ = false;
  b2BodyDef bd;
  bd.type = isKinematic_ ? b2_kinematicBody : b2_dynamicBody;
  bd.position = B2(p);
  bd.angle = PlaneAngle(q, tilt_);
  bd.linearVelocity = B2(pendingVelocity_);
  bd.angularVelocity = pendingAngular_;
  bd.bullet = bullet_;
  bd.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = w.world().CreateBody(&bd);
  // Both poses start out equal, so there is no motion between them to interpolate.
  cur_ = prev_ = {p.x, p.y, bd.angle};
  // Counts the ancestors: 0 for a root node, 2 for a grandchild.
  depth_ = 0;
  for (const Transform* a = t.parent(); a; a = a->parent()) ++depth_;
  w.AddBody(const_cast<Rigidbody&>(*this));
  t.Follow();
  syncedStamp_ = PoseStamp(t);
  // Flags go before mass: a change of fixed rotation makes Box2D recompute the mass from the
  // fixtures, which would overwrite what ApplyMass sets.
  ApplyFlags();
  massDirty_ = true;
  ApplyMass();
}

void Rigidbody::DestroyBody() {
  if (!body_) return;
  PhysicsWorld* w = PhysicsWorld::TryGet();
  // Colliders lose their fixtures here and look for a new home before the next step.
  auto colliders = std::move(colliders_);
  // A moved-from vector has no promised content, so it is emptied explicitly.
  colliders_.clear();
  for (auto& r : colliders) {
    Collider* c = r.get();
    if (!c) continue;
    for (b2Fixture* f : c->fixtures_) body_->DestroyFixture(f);
    c->fixtures_.clear();
    c->body_ = {};
    c->MarkDirty();
  }
  if (w) {
    w->RemoveBody(*this);
    w->world().DestroyBody(body_);  // joints on it say goodbye and wait to be rebuilt
  }
  body_ = nullptr;
}

// Does nothing without a body, since CreateBody calls it again later. Callers that may change the
// rotation freeze must call ApplyMass afterwards.
void Rigidbody::ApplyFlags() const {
  if (!body_) return;
  body_->SetLinearDamping(drag_);
  body_->SetAngularDamping(angularDrag_);
  body_->SetGravityScale(useGravity_ ? 1.f : 0.f);
  body_->SetFixedRotation(HasFlag(constraints_, RigidbodyConstraints::FreezeRotationZ));
  body_->SetBullet(bullet_);
}

// Fixture densities only decide how the mass is spread; the total is always mass_. Example:
// fixtures with mass 2, centre (3, 0) and inertia 20 about the body origin have 20 - 2*9 = 2 about
// their centre. With mass_ 10 that scales by 5 to 10, and Box2D is handed 10 + 10*9 = 100.
void Rigidbody::ApplyMass() const {
  massDirty_ = false;
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  float m0 = 0, i0 = 0;
  b2Vec2 c(0, 0);
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    if (f->GetDensity() <= 0) continue;
    b2MassData fm;
    f->GetMassData(&fm);
    m0 += fm.mass;
    c += fm.mass * fm.center;
    i0 += fm.I;
  }
  float ic;
  if (m0 > 0) {
    c = (1.f / m0) * c;
    // The lower bound keeps the inertia positive when rounding eats up a tiny shape's value.
    ic = std::max(1e-9f, (i0 - m0 * b2Dot(c, c)) * (mass_ / m0));
  } else {
    c.SetZero();
    // With no fixture that has mass, the inertia falls back to a tenth of the mass: 0.5 for mass
    // 5.
    ic = mass_ * 0.1f;
  }
  if (customCenter_) {
    Transform& t = const_cast<Rigidbody*>(this)->transform();
    // Goes from node space through the world into the body's frame. Only the centre moves; the
    // inertia worked out above is kept and now counts about the new centre.
    c = Frame2::Of(t, tilt_).ToLocal(t.TransformPoint(centerOfMass_));
  }
  inertia_ = ic;
  b2MassData md;
  md.mass = mass_;
  md.center = c;
  // Box2D expects the inertia about the body origin and takes this second term off again itself.
  md.I = ic + mass_ * b2Dot(c, c);
  body_->SetMassData(&md);
}

// ------------------------------------------------------------------ settings

void Rigidbody::SetMass(float mass) {
  // Box2D replaces a mass of zero with 1, so a tiny positive mass is kept instead.
  mass_ = std::max(1e-7f, mass);
  if (body_) ApplyMass();
}

Vec3 Rigidbody::centerOfMass() const {
  if (!EnsureBody()) return centerOfMass_;
  // Pending colliders must be attached before the mass is worked out, or they would be left out of
  // the centre.
  if (auto* w = PhysicsWorld::TryGet()) w->Flush();
  if (massDirty_) ApplyMass();
  Transform& t = const_cast<Rigidbody*>(this)->transform();
  b2Vec2 world = b2Mul(Frame2::Of(t, tilt_).xf, body_->GetLocalCenter());
  return t.InverseTransformPoint(V3(world, t.position().z));
}

void Rigidbody::SetCenterOfMass(Vec3 local) {
  centerOfMass_ = local;
  customCenter_ = true;
  if (body_) ApplyMass();
}

void Rigidbody::ResetCenterOfMass() {
  customCenter_ = false;
  if (body_) ApplyMass();
}

Vec3 Rigidbody::worldCenterOfMass() const {
  if (!EnsureBody()) return const_cast<Rigidbody*>(this)->transform().position();
  if (auto* w = PhysicsWorld::TryGet()) w->Flush();
  if (massDirty_) ApplyMass();
  return V3(body_->GetWorldCenter(), z_);
}

float Rigidbody::inertia() const {
  if (!EnsureBody()) return 0;
  if (auto* w = PhysicsWorld::TryGet()) w->Flush();
  if (massDirty_) ApplyMass();
  return inertia_;
}

// Reads the simulated pose from the body, which can differ from the interpolated pose shown in the
// node.
Vec3 Rigidbody::position() const {
  if (!body_) return const_cast<Rigidbody*>(this)->transform().position();
  return V3(body_->GetPosition(), z_);
}

Quat Rigidbody::rotation() const {
  if (!body_) return const_cast<Rigidbody*>(this)->transform().rotation();
  return Rz(body_->GetAngle() * kRad2Deg) * tilt_;
}

void Rigidbody::SetPosition(Vec3 p) {
  if (!EnsureBody()) return;
  body_->SetTransform(B2(p), body_->GetAngle());
  body_->SetAwake(true);
  // Overwriting both poses makes this a jump; otherwise interpolation would sweep the body across
  // the gap.
  cur_ = prev_ = {p.x, p.y, body_->GetAngle()};
}

void Rigidbody::SetRotation(Quat q) {
  if (!EnsureBody()) return;
  float a = PlaneAngle(q, tilt_);
  body_->SetTransform(body_->GetPosition(), a);
  body_->SetAwake(true);
  cur_ = prev_ = {body_->GetPosition().x, body_->GetPosition().y, a};
}

Vec3 Rigidbody::velocity() const { return body_ ? V3(body_->GetLinearVelocity()) : pendingVelocity_; }

void Rigidbody::SetVelocity(Vec3 v) {
  if (HasFlag(constraints_, RigidbodyConstraints::FreezePositionX)) v.x = 0;
  if (HasFlag(constraints_, RigidbodyConstraints::FreezePositionY)) v.y = 0;
  v.z = 0;
  // Stored before EnsureBody, because a body created there takes its starting velocity from this
  // field.
  pendingVelocity_ = v;
  if (EnsureBody()) body_->SetLinearVelocity(B2(v));
}

Vec3 Rigidbody::angularVelocity() const { return {0, 0, body_ ? body_->GetAngularVelocity() : pendingAngular_}; }

void Rigidbody::SetAngularVelocity(Vec3 w) {
  float z = HasFlag(constraints_, RigidbodyConstraints::FreezeRotationZ) ? 0.f : w.z;
  z = std::clamp(z, -maxAngularVelocity_, maxAngularVelocity_);
  pendingAngular_ = z;
  if (EnsureBody()) body_->SetAngularVelocity(z);
}

// A negative limit would give std::clamp a lower bound above its upper one. The current spin is
// not clamped again here.
void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) { maxAngularVelocity_ = std::max(0.f, radiansPerSecond); }

void Rigidbody::SetDrag(float d) {
  drag_ = std::max(0.f, d);
  ApplyFlags();
}
void Rigidbody::SetAngularDrag(float d) {
  angularDrag_ = std::max(0.f, d);
  ApplyFlags();
}
void Rigidbody::SetUseGravity(bool g) {
  useGravity_ = g;
  ApplyFlags();
  // Box2D does not integrate sleeping bodies, so a resting body would otherwise hang where it is.
  if (body_) body_->SetAwake(true);
}

void Rigidbody::SetIsKinematic(bool k) {
  if (k == isKinematic_) return;
  isKinematic_ = k;
  if (!body_) return;
  body_->SetType(k ? b2_kinematicBody : b2_dynamicBody);
  if (k) {
    // A kinematic body has no damping or contact response to slow it, so leftover velocity would
    // carry it on forever.
    body_->SetLinearVelocity(b2Vec2_zero);
    body_->SetAngularVelocity(0);
  }
  ApplyFlags();
  // SetType makes Box2D reset the mass data, so the component's mass has to be put back.
  ApplyMass();
  body_->SetAwake(true);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  // Motion out of the plane stays frozen whatever the caller asks for.
  constraints_ = c | RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                 RigidbodyConstraints::FreezeRotationY;
  ApplyFlags();
  if (body_) ApplyMass();
  frozenX_ = position().x;
  frozenY_ = position().y;
}

void Rigidbody::SetDetectCollisions(bool d) {
  if (d == detectCollisions_) return;
  detectCollisions_ = d;
  if (!body_) return;
  // Contacts that already exist keep their old filter result until they are flagged for another
  // check.
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void Rigidbody::SetContinuousCollision(bool on) {
  bullet_ = on;
  ApplyFlags();
}

// ------------------------------------------------------------------ forces

namespace {
// Ignores z, so a force purely along depth neither creates nor wakes a body.
bool IsZero(Vec3 v) { return v.x == 0 && v.y == 0; }
}  // namespace

// The two modes that ignore mass are multiplied by it to cancel Box2D's division: a velocity
// change of 3 on mass 4 is an impulse of 12, which adds a speed of 3.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (IsZero(force) || isKinematic_ || !EnsureBody()) return;
  b2Vec2 f = B2(force);
  switch (mode) {
    case ForceMode::Force: body_->ApplyForceToCenter(f, true); break;
    case ForceMode::Acceleration: body_->ApplyForceToCenter(mass_ * f, true); break;
    case ForceMode::Impulse: body_->ApplyLinearImpulseToCenter(f, true); break;
    case ForceMode::VelocityChange: body_->ApplyLinearImpulseToCenter(mass_ * f, true); break;
  }
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
  AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (torque.z == 0 || isKinematic_ || !EnsureBody()) return;
  // The modes below that scale by inertia_ need its current value.
  if (massDirty_) ApplyMass();
  float t = torque.z;
  switch (mode) {
    case ForceMode::Force: body_->ApplyTorque(t, true); break;
    case ForceMode::Acceleration: body_->ApplyTorque(inertia_ * t, true); break;
    case ForceMode::Impulse: body_->ApplyAngularImpulse(t, true); break;
    case ForceMode::VelocityChange: body_->ApplyAngularImpulse(inertia_ * t, true); break;
  }
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 point, ForceMode mode) {
  if (IsZero(force) || isKinematic_ || !EnsureBody()) return;
  b2Vec2 f = B2(force), p = B2(point);
  switch (mode) {
    case ForceMode::Force: body_->ApplyForce(f, p, true); break;
    case ForceMode::Acceleration: body_->ApplyForce(mass_ * f, p, true); break;
    case ForceMode::Impulse: body_->ApplyLinearImpulse(f, p, true); break;
    case ForceMode::VelocityChange: body_->ApplyLinearImpulse(mass_ * f, p, true); break;
  }
}

// Only computes the push and its point, and applies nothing. The caller flushes first so that the
// collider list is current, and ignores both outputs when the result is false.
bool Rigidbody::ExplosionPush(float force, Vec3 center, float radius, float upwardsModifier, Vec3& push, Vec3& at) const {
  if (force == 0 || isKinematic_ || !EnsureBody()) return false;
  if (massDirty_) ApplyMass();
  const Vec3 com = V3(body_->GetWorldCenter(), z_);
  // The nearest point of the body to the blast is where it is pushed.
  at = com;
  float best = INFINITY;
  for (auto& r : colliders_) {
    Collider* c = r.get();
    if (!c || c->isTrigger()) continue;
    Vec2 on;
    // A collider that yields no closest point is represented by its node's position.
    const Vec3 p = c->ClosestPointOnFixtures(center.xy(), on) ? Vec3{on.x, on.y, z_} : c->transform().position();
    float d = (p - center).xy().magnitude();
    if (d < best) {
      best = d;
      at = p;
    }
  }
  float distance = (at - center).xy().magnitude();
  if (radius > 0 && distance > radius) return false;
  // The push fades linearly: with radius 10, a body 4 away gets 0.6 of the force and one at 10
  // gets none. A radius of zero or less means no limit and no fading.
  float scale = radius > 0 ? 1.f - distance / radius : 1.f;
  // Lowering the origin tilts only the direction; the distance is already measured from the real
  // centre. With a modifier of 2, a point 2 to the side at blast height is pushed up at 45
  // degrees.
  Vec3 origin = center - Vec3(0, upwardsModifier, 0);
  Vec3 dir = (at - origin);
  dir.z = 0;
  // A blast inside the shape can have its nearest point at the blast itself, so the direction is
  // taken towards the centre of mass instead.
  if (dir.sqrMagnitude() < 1e-10f) dir = com - origin;
  dir.z = 0;
  dir = dir.normalized();
  if (dir.sqrMagnitude() == 0) return false;
  push = dir * (force * scale);
  return true;
}

void Rigidbody::AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier, ForceMode mode) {
  if (force == 0 || isKinematic_ || !EnsureBody()) return;
  if (auto* w = PhysicsWorld::TryGet()) w->Flush();
  Vec3 push, at;
  if (ExplosionPush(force, center, radius, upwardsModifier, push, at)) AddForceAtPosition(push, at, mode);
}

// A kinematic body only records its target here, while a dynamic one jumps at once.
void Rigidbody::MovePosition(Vec3 p) {
  if (!EnsureBody()) return;
  if (isKinematic_) {
    hasMoveTarget_ = true;
    moveTarget_ = p;
  } else {
    SetPosition(p);
  }
}

void Rigidbody::MoveRotation(Quat q) {
  if (!EnsureBody()) return;
  if (isKinematic_) {
    hasMoveRotation_ = true;
    // EnsureBody has to run first, as creating the body sets the tilt this angle is measured
    // against.
    moveAngle_ = PlaneAngle(q, tilt_);
  } else {
    SetRotation(q);
  }
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  if (!body_) return {};
  // Includes the spin: turning at 2 rad/s, a point 3 to the right of the centre of mass moves up 6
  // faster than the centre.
  return V3(body_->GetLinearVelocityFromWorldPoint(B2(worldPoint)));
}

Vec3 Rigidbody::GetRelativePointVelocity(Vec3 localPoint) const {
  Transform& t = const_cast<Rigidbody*>(this)->transform();
  return GetPointVelocity(t.TransformPoint(localPoint));
}

bool Rigidbody::IsSleeping() const { return body_ && !body_->IsAwake(); }
void Rigidbody::WakeUp() {
  if (EnsureBody()) body_->SetAwake(true);
}
void Rigidbody::Sleep() {
  // Putting a Box2D body to sleep also clears its velocities and pending forces.
  if (body_) body_->SetAwake(false);
}

std::vector<Collider*> Rigidbody::attachedColliders() const {
  // Flushing first includes colliders still waiting to be attached. The returned pointers are not
  // owned by the caller.
  if (auto* w = PhysicsWorld::TryGet()) w->Flush();
  std::vector<Collider*> out;
  for (auto& r : colliders_)
    if (Collider* c = r.get()) out.push_back(c);
  return out;
}

}  // namespace eng
