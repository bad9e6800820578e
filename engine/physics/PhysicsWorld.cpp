#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/core/EngineLocal.h"

namespace eng {
using namespace physics_detail;

Settings& physics_detail::GlobalSettings() {
  return EngineLocal<Settings>();
}

namespace {

template <class T>
void EraseValue(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
Rigidbody* BodyOf(b2Body* b) { return reinterpret_cast<Rigidbody*>(b->GetUserData().pointer); }

float WrapPi(float a) {
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}

// True when a component might react to contacts: everything except the physics components.
bool MayListen(const GameObject& o) {
  for (const auto& c : o.components()) {
    Component* p = c.get();
    if (!dynamic_cast<Rigidbody*>(p) && !dynamic_cast<Collider*>(p) && !dynamic_cast<Joint*>(p)) return true;
  }
  return false;
}

GameObject* BodyObject(const Collider& c) {
  Rigidbody* rb = c.ownerBody();
  return rb && &rb->gameObject() != &c.gameObject() ? &rb->gameObject() : nullptr;
}

// Calls f on every live, enabled component of the collider's object and of its body's object.
// The components are taken before the first call (a call may add or remove some); an object
// rarely has more than a handful, so they are held on the stack.
template <class F>
void ForReceivers(Collider& self, F&& f) {
  GameObject* objects[2] = {&self.gameObject(), BodyObject(self)};
  for (GameObject* o : objects) {
    if (!o) continue;
    constexpr size_t kHeld = 16;
    const size_t n = o->components().size();
    std::array<Ref<Component>, kHeld> held;
    std::vector<Ref<Component>> more;
    if (n > kHeld) more.reserve(n);
    size_t i = 0;
    for (const auto& c : o->components()) {
      if (i < kHeld) held[i] = Ref<Component>(c.get());
      else more.emplace_back(c.get());
      ++i;
    }
    for (size_t k = 0; k < n; ++k) {
      Component* c = (k < kHeld ? held[k] : more[k - kHeld]).get();
      if (!c || c->destroying() || !c->enabled() || !self.alive()) continue;
      f(*c);
    }
  }
}

}  // namespace

// ------------------------------------------------------------------ module

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  world = std::make_unique<b2World>(GlobalSettings().gravity);
  world->SetContactListener(this);
  world->SetContactFilter(this);
  world->SetDestructionListener(this);
  world->SetAutoClearForces(true);
  b2BodyDef bd;
  ground = world->CreateBody(&bd);
}

PhysicsWorld::Impl::~Impl() {
  // Components normally go first; anything still linked is cut loose before the world goes.
  for (Rigidbody* rb : bodies) rb->body_ = nullptr;
  for (Collider* c : staticColliders) {
    c->fixtures_.clear();
    c->staticBody_ = nullptr;
  }
  for (Joint* j : joints) j->joint_ = nullptr;
  world->SetDestructionListener(nullptr);
  world->SetContactListener(nullptr);
  world->SetContactFilter(nullptr);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
  Engine& e = Engine::Get();
  if (auto* w = e.GetModule<PhysicsWorld>()) return *w;
  return e.AddModule<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::TryGet() {
  Engine* e = Engine::TryGet();
  return e ? e->GetModule<PhysicsWorld>() : nullptr;
}

b2World& PhysicsWorld::world() { return *impl_->world; }
b2Body* PhysicsWorld::groundBody() { return impl_->ground; }

std::span<Rigidbody* const> PhysicsWorld::bodies() const { return impl_->bodies; }

void PhysicsWorld::AddBody(Rigidbody& rb) {
  impl_->bodies.push_back(&rb);
  impl_->bodiesSorted = false;
}
void PhysicsWorld::RemoveBody(Rigidbody& rb) { EraseValue(impl_->bodies, &rb); }

void PhysicsWorld::MarkCollider(Collider& c) { impl_->pendingColliders.push_back(&c); }
void PhysicsWorld::RemoveCollider(Collider& c) {
  EraseValue(impl_->pendingColliders, &c);
  EraseValue(impl_->staticColliders, &c);
  c.dirty_ = false;
}

void PhysicsWorld::MarkJoint(Joint& j) {
  auto& p = impl_->pendingJoints;
  if (std::find(p.begin(), p.end(), &j) == p.end()) p.push_back(&j);
  auto& all = impl_->joints;
  if (std::find(all.begin(), all.end(), &j) == all.end()) all.push_back(&j);
}
void PhysicsWorld::RemoveJoint(Joint& j) {
  EraseValue(impl_->pendingJoints, &j);
  EraseValue(impl_->joints, &j);
}

void PhysicsWorld::AddWheel(WheelCollider& w) {
  if (std::find(impl_->wheels.begin(), impl_->wheels.end(), &w) == impl_->wheels.end()) impl_->wheels.push_back(&w);
}
void PhysicsWorld::RemoveWheel(WheelCollider& w) { EraseValue(impl_->wheels, &w); }

void PhysicsWorld::ReattachUnder(Transform& node) {
  for (Collider* c : node.gameObject().GetComponentsInChildren<Collider>(false)) c->MarkDirty();
}

void PhysicsWorld::RefilterAll() {
  for (b2Body* b = impl_->world->GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void PhysicsWorld::Impl::SortBodies() {
  std::stable_sort(bodies.begin(), bodies.end(), [](Rigidbody* a, Rigidbody* b) { return a->depth_ < b->depth_; });
  bodiesSorted = true;
}

void PhysicsWorld::SyncTransforms() {
  Impl& m = *impl_;
  // No node that a body or static collider follows moved since the last pass: every one still
  // matches its node (queries and pushes between steps come here one after another, while
  // effects and the camera move nodes of their own).
  const uint64_t epoch = Transform::followedPoseEpoch();
  if (m.syncedEpoch == epoch) return;
  for (Rigidbody* rb : m.bodies) {
    if (!rb->body_) continue;
    Transform& t = rb->transform();
    uint64_t stamp = PoseStamp(t);
    if (stamp == rb->syncedStamp_) continue;
    // Game code moved the node: the body follows at once.
    Vec3 p = t.position();
    float a = PlaneAngle(t.rotation(), rb->tilt_);
    rb->body_->SetTransform(B2(p), a);
    rb->body_->SetAwake(true);
    rb->z_ = p.z;
    rb->shownValid_ = false;
    rb->cur_ = rb->prev_ = {p.x, p.y, a};
    rb->frozenX_ = p.x;
    rb->frozenY_ = p.y;
    rb->syncedStamp_ = stamp;
    for (const Ref<Collider>& c : rb->colliders_)
      if (c) c->RebuildIfScaled();
  }
  for (Collider* c : m.staticColliders) {
    if (!c->staticBody_) continue;
    uint64_t stamp = PoseStamp(c->transform());
    if (stamp == c->syncedStamp_) continue;
    Frame2 f = Frame2::Of(c->transform(), c->tilt_);
    c->staticBody_->SetTransform(f.xf.p, f.xf.q.GetAngle());
    c->syncedStamp_ = stamp;
    c->RebuildIfScaled();
  }
  m.syncedEpoch = epoch;
}

void PhysicsWorld::Flush() {
  Impl& m = *impl_;
  if (m.flushing || m.world->IsLocked()) return;
  m.flushing = true;
  SyncTransforms();
  while (!m.pendingColliders.empty()) {
    auto pending = std::move(m.pendingColliders);
    m.pendingColliders.clear();
    for (Collider* c : pending) {
      if (!c->dirty_) continue;
      c->dirty_ = false;
      c->Detach();
      if (c->registered_ && c->alive() && !c->destroying() && c->gameObject().activeInHierarchy()) c->Attach();
    }
  }
  if (!m.pendingJoints.empty()) {
    auto pending = std::move(m.pendingJoints);
    m.pendingJoints.clear();
    for (Joint* j : pending) {
      j->dirty_ = false;
      j->Release();
      if (!j->registered_ || j->broken_ || !j->alive() || j->destroying()) continue;
      j->joint_ = j->Build();
      if (j->joint_) j->joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(j);
    }
  }
  if (m.massPending) {
    m.massPending = false;
    for (Rigidbody* rb : m.bodies)
      if (rb->massDirty_) rb->ApplyMass();
  }
  if (!m.bodiesSorted) m.SortBodies();
  m.flushing = false;
}

template <class Pose>
void PhysicsWorld::Impl::ShowBodyPose(Rigidbody& rb, const Pose& p) {
  Transform& t = rb.transform();
  // The same pose bit for bit: -0 and +0 (or two NaNs) are not the same write.
  if (rb.shownValid_ && std::memcmp(&rb.shown_, &p, sizeof p) == 0 && PoseStamp(t) == rb.shownStamp_) return;
  t.SetPositionAndRotation({p.x, p.y, rb.z_}, Rz(p.angle * kRad2Deg) * rb.tilt_);
  rb.shown_ = p;
  rb.shownStamp_ = PoseStamp(t);
  rb.shownValid_ = true;
}

void PhysicsWorld::Impl::WritePoses() {
  for (Rigidbody* rb : bodies)
    if (rb->body_) ShowBodyPose(*rb, rb->cur_);
}

void PhysicsWorld::Impl::UpdateStamps() {
  for (Rigidbody* rb : bodies)
    if (rb->body_) rb->syncedStamp_ = PoseStamp(rb->transform());
}

// Writes a pose chosen by `pose` into the node of every interpolating body that is in step with
// its node. Bodies in step before the pass count as in step after it (a body's node also moves
// when an interpolating body above it is written); a node that game code moved since the last
// step keeps its old stamp, so that the next step or query teleports its body there.
template <class PoseOf>
bool PhysicsWorld::Impl::WriteDrawnPoses(PoseOf&& pose) {
  inStep.resize(bodies.size());
  for (size_t i = 0; i < bodies.size(); ++i)
    inStep[i] = bodies[i]->body_ && PoseStamp(bodies[i]->transform()) == bodies[i]->syncedStamp_;
  bool any = false;
  for (size_t i = 0; i < bodies.size(); ++i) {
    Rigidbody* rb = bodies[i];
    if (!inStep[i] || rb->interpolation_ != RigidbodyInterpolation::Interpolate) continue;
    ShowBodyPose(*rb, pose(*rb));
    any = true;  // also when the node already showed it: the next frame restores the simulated pose
  }
  if (any)
    for (size_t i = 0; i < bodies.size(); ++i)
      if (inStep[i]) bodies[i]->syncedStamp_ = PoseStamp(bodies[i]->transform());
  return any;
}

void PhysicsWorld::Impl::ShowPose(Rigidbody& body, Vec3 position, Quat rotation) {
  std::vector<Rigidbody*> moved = body.gameObject().GetComponentsInChildren<Rigidbody>(true);
  std::vector<char> wasInStep(moved.size());
  for (size_t i = 0; i < moved.size(); ++i)
    wasInStep[i] = moved[i]->body_ && PoseStamp(moved[i]->transform()) == moved[i]->syncedStamp_;
  body.transform().SetPositionAndRotation(position, rotation);
  for (size_t i = 0; i < moved.size(); ++i)
    if (wasInStep[i]) moved[i]->syncedStamp_ = PoseStamp(moved[i]->transform());
}

void PhysicsWorld::SceneUnloaded(Scene&) {
  const Impl& m = *impl_;
  if (!m.bodies.empty() || !m.staticColliders.empty() || !m.pendingColliders.empty() || !m.joints.empty() ||
      !m.pendingJoints.empty() || !m.wheels.empty()) {
    LogDebug("Physics: ", m.bodies.size(), " bodies outlive the scene; the world is kept");
    return;
  }
  std::unique_ptr<Impl> used = std::exchange(impl_, std::make_unique<Impl>(*this));
}

void PhysicsWorld::FrameBegin() {
  // Physics-step code reads the simulated pose, not the drawn one.
  Impl& m = *impl_;
  if (!m.interpolatedWritten) return;
  m.interpolatedWritten = false;
  m.WriteDrawnPoses([](const Rigidbody& rb) { return rb.cur_; });
}

void PhysicsWorld::FixedStepsDone() {
  Impl& m = *impl_;
  float fixed = Time::fixedDeltaTime();
  float alpha = fixed > 0 ? static_cast<float>(Engine::Get().time().accumulator / fixed) : 1.f;
  alpha = std::clamp(alpha, 0.f, 1.f);
  m.interpolatedWritten |= m.WriteDrawnPoses([alpha](const Rigidbody& rb) {
    const auto &a = rb.prev_, &b = rb.cur_;
    return Rigidbody::Pose{a.x + (b.x - a.x) * alpha, a.y + (b.y - a.y) * alpha,
                           a.angle + WrapPi(b.angle - a.angle) * alpha};
  });
}

void PhysicsWorld::PhysicsStep(float dt) {
  Impl& m = *impl_;
  if (dt <= 0) return;
  Flush();
  const Settings& s = GlobalSettings();

  for (Joint* j : m.joints)
    if (j->joint_) j->BeforeStep(dt);
  for (WheelCollider* w : m.wheels) w->Simulate(dt);

  for (Rigidbody* rb : m.bodies) {
    b2Body* b = rb->body_;
    if (!b) continue;
    rb->preVelocity_ = V3(b->GetLinearVelocity());
    if (rb->hasMoveTarget_) {
      b->SetLinearVelocity((1.f / dt) * (B2(rb->moveTarget_) - b->GetPosition()));
    }
    if (rb->hasMoveRotation_) b->SetAngularVelocity(WrapPi(rb->moveAngle_ - b->GetAngle()) / dt);
    if (HasFlag(rb->constraints_, RigidbodyConstraints::FreezePositionX) ||
        HasFlag(rb->constraints_, RigidbodyConstraints::FreezePositionY)) {
      b2Vec2 v = b->GetLinearVelocity();
      if (HasFlag(rb->constraints_, RigidbodyConstraints::FreezePositionX)) v.x = 0;
      if (HasFlag(rb->constraints_, RigidbodyConstraints::FreezePositionY)) v.y = 0;
      b->SetLinearVelocity(v);
    }
  }

  m.world->Step(dt, std::max(1, s.solverIterations), std::max(1, s.velocityIterations));

  for (Rigidbody* rb : m.bodies) {
    b2Body* b = rb->body_;
    if (!b) continue;
    if (rb->hasMoveTarget_ || rb->hasMoveRotation_) {
      if (rb->hasMoveTarget_) b->SetLinearVelocity(b2Vec2_zero);
      if (rb->hasMoveRotation_) b->SetAngularVelocity(0);
      rb->hasMoveTarget_ = rb->hasMoveRotation_ = false;
    }
    float w = b->GetAngularVelocity();
    if (std::fabs(w) > rb->maxAngularVelocity_) b->SetAngularVelocity(w > 0 ? rb->maxAngularVelocity_ : -rb->maxAngularVelocity_);
    bool fx = HasFlag(rb->constraints_, RigidbodyConstraints::FreezePositionX);
    bool fy = HasFlag(rb->constraints_, RigidbodyConstraints::FreezePositionY);
    if (fx || fy) {
      b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
      if (fx) { p.x = rb->frozenX_; v.x = 0; }
      if (fy) { p.y = rb->frozenY_; v.y = 0; }
      b->SetTransform(p, b->GetAngle());
      b->SetLinearVelocity(v);
    }
    rb->prev_ = rb->cur_;
    rb->cur_ = {b->GetPosition().x, b->GetPosition().y, b->GetAngle()};
  }
  m.WritePoses();
  m.UpdateStamps();

  // Joints that carried more than they may break now; their calls follow the contact calls.
  float invDt = 1.f / dt;
  for (Joint* j : m.joints) {
    if (!j->joint_ || j->broken_) continue;
    if (std::isinf(j->breakForce_) && std::isinf(j->breakTorque_)) continue;
    float f = j->joint_->GetReactionForce(invDt).Length();
    float t = std::fabs(j->joint_->GetReactionTorque(invDt));
    if (f > j->breakForce_ || t > j->breakTorque_) {
      j->broken_ = true;
      j->Release();
      m.breaks.push_back({Ref<Joint>(j), f});
    }
  }

  m.Deliver(dt);
}

// ------------------------------------------------------------------ Box2D callbacks

namespace {
// A pair's colliders are kept older first: the order of its two sides' calls is then the same
// on every run, wherever the colliders lie in memory.
bool Older(const Collider* x, const Collider* y) { return x->instanceId() < y->instanceId(); }
}  // namespace

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
  Collider* a = ColliderOf(contact->GetFixtureA());
  Collider* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  if (Older(b, a)) std::swap(a, b);
  auto [it, fresh] = pairs.try_emplace({a, b});
  ContactPair& p = it->second;
  if (fresh || !p.a || !p.b) {
    p = ContactPair{};
    p.a = Ref<Collider>(a);
    p.b = Ref<Collider>(b);
    p.order = nextPairOrder++;
  }
  p.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  ++p.touching;
  // Materials combine by their mean (friction and bounciness alike).
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  contact->SetFriction(0.5f * (fa->GetFriction() + fb->GetFriction()));
  contact->SetRestitution(0.5f * (fa->GetRestitution() + fb->GetRestitution()));
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
  Collider* a = ColliderOf(contact->GetFixtureA());
  Collider* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  if (Older(b, a)) std::swap(a, b);
  auto it = pairs.find({a, b});
  if (it != pairs.end() && it->second.touching > 0) --it->second.touching;
}

void PhysicsWorld::Impl::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
  Collider* a = ColliderOf(contact->GetFixtureA());
  Collider* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  bool flip = Older(b, a);
  if (flip) std::swap(a, b);
  auto it = pairs.find({a, b});
  if (it == pairs.end()) return;
  ContactPair& p = it->second;
  if (!p.listeners && p.listenerSig != ~size_t{0}) return;
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  b2Vec2 tangent = b2Cross(wm.normal, 1.0f);
  for (int i = 0; i < impulse->count; ++i) {
    // Box2D pushes fixture B along the normal.
    b2Vec2 j = impulse->normalImpulses[i] * wm.normal + impulse->tangentImpulses[i] * tangent;
    p.impulseOnB += flip ? -j : j;
  }
}

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider* a = ColliderOf(fa);
  Collider* b = ColliderOf(fb);
  if (!a || !b) return true;
  const Settings& s = GlobalSettings();
  int la = a->gameObject().layer() & 31, lb = b->gameObject().layer() & 31;
  if ((s.layerIgnore[la] >> lb) & 1u) return false;
  Rigidbody* ra = BodyOf(fa->GetBody());
  Rigidbody* rb = BodyOf(fb->GetBody());
  if ((ra && !ra->detectCollisions_) || (rb && !rb->detectCollisions_)) return false;
  if (!ignoredPairs.empty() && ignoredPairs.count(PairKey(a->instanceId(), b->instanceId()))) return false;
  return true;
}

void PhysicsWorld::Impl::SayGoodbye(b2Joint* joint) {
  if (Joint* j = reinterpret_cast<Joint*>(joint->GetUserData().pointer)) {
    j->joint_ = nullptr;
    j->MarkDirty();
  }
}

void PhysicsWorld::Impl::SayGoodbye(b2Fixture* fixture) {
  if (Collider* c = ColliderOf(fixture)) {
    EraseValue(c->fixtures_, fixture);
    c->MarkDirty();
  }
}

// ------------------------------------------------------------------ contact calls

namespace {

bool Awake(const Collider* c) {
  return c && !c->fixtures().empty() && c->fixtures().front()->GetBody()->IsAwake();
}

// True while some component on the pair's objects may do something with a contact that stays
// (most have only the base class's empty call, and are known to once it has run).
bool AnyStayReceiver(const ContactPair& p) {
  for (const Collider* c : {p.a.get(), p.b.get()}) {
    if (!c) continue;
    const GameObject* objects[2] = {&c->gameObject(), BodyObject(*c)};
    for (const GameObject* o : objects)
      if (o)
        for (const auto& component : o->components())
          if (component->MayHandleCollisionStay()) return true;
  }
  return false;
}

}  // namespace

// Contacts and joint breaks of the step reach the components: first the pairs that have a
// listener are found, then their contact points gathered, then the enter / stay / exit calls go
// out pair by pair, then the broken joints are announced and removed.
void PhysicsWorld::Impl::Deliver(float /*dt*/) {
  ++deliveryStep;
  if (RefreshListeners()) GatherContacts();
  DeliverPairs();
  DeliverJointBreaks();
}

// Which pairs have someone listening (re-checked when the component lists change).
bool PhysicsWorld::Impl::RefreshListeners() {
  bool anyListeners = false;
  for (auto& [key, p] : pairs) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (!a || !b) continue;
    GameObject* objs[4] = {&a->gameObject(), BodyObject(*a), &b->gameObject(), BodyObject(*b)};
    size_t sig = 0;
    for (GameObject* o : objs) sig = sig * 131 + (o ? o->components().size() + 1 : 0);
    if (sig != p.listenerSig) {
      p.listenerSig = sig;
      p.listeners = false;
      for (GameObject* o : objs)
        if (o && MayListen(*o)) p.listeners = true;
    }
    anyListeners |= p.listeners;
  }
  return anyListeners;
}

namespace {
// The body whose contact list holds the pair's contacts: a moving one (a static body may touch
// everything in the level).
b2Body* ListingBody(const Collider& a, const Collider& b) {
  b2Body* ba = a.fixtures().empty() ? nullptr : a.fixtures().front()->GetBody();
  b2Body* bb = b.fixtures().empty() ? nullptr : b.fixtures().front()->GetBody();
  if (!ba || !bb) return nullptr;
  return ba->GetType() == b2_staticBody ? bb : ba;
}
}  // namespace

// Contact points of this step, gathered per listened collider pair that will read them: the
// pairs that touch for the first time, and those whose stay someone may handle. A body lists its
// contacts newest first, as the world does, so a pair's points come in the world's order.
void PhysicsWorld::Impl::GatherContacts() {
  for (auto& [key, g] : pairs) {
    Collider* a = g.a.get();
    Collider* b = g.b.get();
    if (!a || !b || g.touching <= 0 || g.trigger || !g.listeners) continue;
    if (g.entered && !AnyStayReceiver(g)) continue;
    b2Body* body = ListingBody(*a, *b);
    if (!body) continue;
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
      b2Contact* c = e->contact;
      if (!c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
      Collider* ca = ColliderOf(c->GetFixtureA());
      Collider* cb = ColliderOf(c->GetFixtureB());
      const bool flip = ca == b && cb == a;
      if (!flip && !(ca == a && cb == b)) continue;
      if (g.gatheredStep != deliveryStep) {
        g.gatheredStep = deliveryStep;
        g.points.clear();
        g.separations.clear();
      }
      b2WorldManifold wm;
      c->GetWorldManifold(&wm);
      const b2Manifold* man = c->GetManifold();
      b2Vec2 n = flip ? -wm.normal : wm.normal;
      for (int i = 0; i < man->pointCount; ++i) {
        g.points.emplace_back(wm.points[i], n);
        g.separations.push_back(wm.separations[i]);
      }
    }
  }
}

namespace {
// The collision as `self` sees it, written over `col`: the other collider, the relative velocity
// before the solve, the impulse of the step and the contact points (when `withPoints`) with
// normals from the other towards self.
void MakeCollision(Collision& col, Collider& self, Collider* other, const ContactPair& p, bool withPoints,
                   bool selfIsA) {
  col.collider = Ref<Collider>(other);
  col.thisCollider = Ref<Collider>(&self);
  col.gameObject = nullptr;
  col.rigidbody = nullptr;
  col.relativeVelocity = {};
  if (other) {
    col.gameObject = Ref<GameObject>(&other->gameObject());
    col.rigidbody = Ref<Rigidbody>(other->ownerBody());
    Rigidbody* orb = other->ownerBody();
    Rigidbody* srb = self.ownerBody();
    col.relativeVelocity = (orb ? PhysicsWorld::Impl::PreStepVelocity(*orb) : Vec3{}) -
                           (srb ? PhysicsWorld::Impl::PreStepVelocity(*srb) : Vec3{});
  }
  b2Vec2 imp = selfIsA ? -p.impulseOnB : p.impulseOnB;
  col.impulse = V3(imp);
  col.contacts.clear();
  if (withPoints) {
    float z = self.transform().position().z;
    for (size_t i = 0; i < p.points.size(); ++i) {
      ContactPoint& cp = col.contacts.emplace_back();
      cp.point = V3(p.points[i].first, z);
      b2Vec2 n = selfIsA ? -p.points[i].second : p.points[i].second;
      cp.normal = V3(n);
      cp.separation = p.separations[i];
      cp.thisCollider = col.thisCollider;
      cp.otherCollider = col.collider;
    }
  }
}
}  // namespace

Vec3 PhysicsWorld::Impl::PreStepVelocity(const Rigidbody& body) { return body.preVelocity_; }

// Enter, stay and exit calls for every pair, on both sides; trigger pairs get the trigger calls.
void PhysicsWorld::Impl::DeliverPairs() {
  enum Kind { Enter, Stay, Exit };
  // The calls may destroy colliders (which only counts their contacts down) but add no pair.
  deliveryOrder.clear();
  for (auto& entry : pairs) deliveryOrder.push_back(&entry);
  std::sort(deliveryOrder.begin(), deliveryOrder.end(),
            [](const PairMap::value_type* x, const PairMap::value_type* y) { return x->second.order < y->second.order; });
  std::vector<PairMap::key_type> ended;
  for (PairMap::value_type* entry : deliveryOrder) {
    ContactPair& p = entry->second;
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    Kind kind;
    if (p.touching > 0 && a && b) {
      kind = p.entered ? Stay : Enter;
      p.entered = true;
      if (kind == Stay && !Awake(a) && !Awake(b)) continue;
      // A stay whose points were gathered this step had a listener when they were: the
      // components are looked through again only for the others.
      if (kind == Stay && !p.trigger && p.gatheredStep != deliveryStep && !AnyStayReceiver(p)) {
        p.impulseOnB.SetZero();
        continue;
      }
    } else {
      if (!p.entered || p.touching > 0) {
        ended.push_back(entry->first);
        continue;
      }
      kind = Exit;
      p.entered = false;
    }
    bool deliver = p.listeners || kind == Exit;
    if (deliver && p.trigger) {
      for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? p.a.get() : p.b.get();
        Collider* other = side == 0 ? p.b.get() : p.a.get();
        if (!self || !other) continue;
        ForReceivers(*self, [&](Component& c) {
          if (!other->alive()) return;
          if (kind == Enter) c.OnTriggerEnter(*other);
          else if (kind == Stay) c.OnTriggerStay(*other);
          else c.OnTriggerExit(*other);
        });
      }
    } else if (deliver) {
      const bool withPoints = kind != Exit && p.gatheredStep == deliveryStep;
      for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? p.a.get() : p.b.get();
        Collider* other = side == 0 ? p.b.get() : p.a.get();
        if (!self) continue;
        Collision& col = collision;
        MakeCollision(col, *self, other, p, withPoints, side == 0);
        ForReceivers(*self, [&](Component& c) {
          if (kind == Enter) c.OnCollisionEnter(col);
          else if (kind == Stay) c.OnCollisionStay(col);
          else c.OnCollisionExit(col);
        });
      }
    }
    p.impulseOnB.SetZero();
    if (kind == Exit) ended.push_back(entry->first);
  }
  for (const PairMap::key_type& key : ended) pairs.erase(key);
}

// Broken joints: both objects hear of it, then the joint goes.
void PhysicsWorld::Impl::DeliverJointBreaks() {
  auto broken = std::move(breaks);
  breaks.clear();
  for (auto& br : broken) {
    Joint* j = br.joint.get();
    if (!j) continue;
    GameObject* own = &j->gameObject();
    Rigidbody* other = j->connectedBody_.get();
    LogDebug("Joint of '", own->name(), "' broke under ", br.force, " N at ", Time::time(), " s");
    GameObject* objs[2] = {own, other && &other->gameObject() != own ? &other->gameObject() : nullptr};
    for (GameObject* o : objs) {
      if (!o) continue;
      std::vector<Ref<Component>> list;
      for (const auto& c : o->components()) list.emplace_back(c.get());
      for (auto& r : list)
        if (Component* c = r.get(); c && !c->destroying() && c->enabled()) c->OnJointBreak(br.force);
    }
    if (br.joint) Engine::Get().Destroy(br.joint.get());
  }
}

}  // namespace eng
