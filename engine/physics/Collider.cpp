/*
 * Builds Box2D fixtures from the colliders' shapes and answers bounds and closest-point queries
 * from those fixtures. A change marks the collider dirty with the PhysicsWorld; Attach builds its
 * shapes in the frame of the nearest usable Rigidbody up the hierarchy, or of a static body of its
 * own, and Detach takes them down again. The fixtures point back to their collider, so they must
 * be gone before it is. Queries flush the world first and then read the fixtures.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PointDistance.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
using namespace physics_detail;

// Goes through the corners: a box from -1 to 1 on x that takes in 3 runs from -1 to 3, so centre 1
// and extent 2. A point inside changes nothing.
void Bounds::Encapsulate(Vec3 p) {
  Vec3 lo = min(), hi = max();
  lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
  hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  MarkDirty();
}

// Box2D has one friction per fixture, so the two are averaged: 0.4 and 0.6 give 0.5, as in Attach.
// Contacts that already exist keep their old mix.
void Collider::SetMaterial(const PhysicsMaterial& m) {
  material_ = m;
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(0.5f * (m.dynamicFriction + m.staticFriction));
    f->SetRestitution(m.bounciness);
  }
}

void Collider::OnEnable() {
  registered_ = true;
  MarkDirty();
}

void Collider::OnDisable() {
  registered_ = false;
  Detach();
}

void Collider::OnDestroy() {
  registered_ = false;
  Detach();
  if (auto* w = PhysicsWorld::TryGet()) w->RemoveCollider(*this);
}

// dirty_ lets several changes before a rebuild reach the world as one entry.
void Collider::MarkDirty() {
  if (!registered_ || dirty_) return;
  if (auto* w = Engine::TryGet() ? &PhysicsWorld::Get() : nullptr) {
    dirty_ = true;
    w->MarkCollider(*this);
  }
}

bool Collider::RebuildIfScaled() {
  if (!registered_ || dirty_ || !hasShapes()) return false;
  const Vec3 now = transform().lossyScale();
  // Relative to the built scale, so float noise does not cause rebuilds: at scale 2 a change must
  // exceed 0.002. The inner floor keeps a tolerance of 0.000001 for a built scale of 0.
  auto moved = [](float a, float b) { return std::fabs(a - b) > 1e-3f * std::max(std::fabs(b), 1e-3f); };
  if (!moved(now.x, builtScale_.x) && !moved(now.y, builtScale_.y)) return false;
  // Bodies resting on the old shapes may sleep: they wake to find out what the new ones hold.
  for (b2Fixture* f : fixtures_)
    for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next)
      if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) e->other->SetAwake(true);
  MarkDirty();
  return dirty_;
}

// Starts at the collider's own object, so a Rigidbody there wins over one on a parent. Disabled or
// dying bodies are passed over and the search goes on upwards.
Rigidbody* Collider::FindOwner() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
    if (rb && rb->enabled() && !rb->destroying() && rb->alive()) return rb;
  }
  return nullptr;
}

// Appends to fixtures_ and the owner lists, so an attached collider must go through Detach first.
void Collider::Attach() {
  PhysicsWorld& w = PhysicsWorld::Get();
  Rigidbody* rb = FindOwner();
  b2Body* body = nullptr;
  Frame2 frame;
  if (rb) body = rb->EnsureBody();
  if (!body) rb = nullptr;
  if (rb) {
    frame = Frame2::Of(rb->transform(), rb->tilt_);
    body_ = rb;
  }
  if (!hasShapes()) return;  // wheels only need to know their body
  if (!rb) {
    // The body's pose and the shapes' local points come from the same frame, so together they land
    // where the transform is.
    tilt_ = TiltOf(transform().rotation());
    frame = Frame2::Of(transform(), tilt_);
    b2BodyDef bd;
    bd.type = b2_staticBody;
    bd.position = frame.xf.p;
    bd.angle = frame.xf.q.GetAngle();
    staticBody_ = w.world().CreateBody(&bd);
    body = staticBody_;
    transform().Follow();
    syncedStamp_ = PoseStamp(transform());
    w.impl().staticColliders.push_back(this);
  } else {
    rb->colliders_.push_back(Ref<Collider>(this));
    rb->massDirty_ = true;
    w.impl().massPending = true;
  }
  ShapeList shapes;
  builtScale_ = transform().lossyScale();
  BuildShapes(shapes, frame);
  b2FixtureDef fd;
  fd.friction = 0.5f * (material_.dynamicFriction + material_.staticFriction);
  fd.restitution = material_.bounciness;
  fd.restitutionThreshold = GlobalSettings().bounceThreshold;
  fd.isSensor = isTrigger_;
  fd.density = isTrigger_ ? 0.f : 1.f;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
  auto add = [&](const b2Shape& s) {
    // CreateFixture copies the shape, so the local list may go away afterwards.
    fd.shape = &s;
    fixtures_.push_back(body->CreateFixture(&fd));
  };
  for (auto& s : shapes.polygons) add(s);
  for (auto& s : shapes.circles) add(s);
  for (auto& s : shapes.edges) add(s);
}

void Collider::Detach() {
  PhysicsWorld* w = PhysicsWorld::TryGet();
  // Fixtures go before their static body, because DestroyBody frees them and would leave these
  // pointers dangling.
  for (b2Fixture* f : fixtures_) f->GetBody()->DestroyFixture(f);
  fixtures_.clear();
  if (staticBody_ && w) {
    w->world().DestroyBody(staticBody_);
    auto& list = w->impl().staticColliders;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  staticBody_ = nullptr;
  if (Rigidbody* rb = body_.get()) {
    auto& list = rb->colliders_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<Collider>& r) { return r.get() == this || !r; }),
               list.end());
    rb->massDirty_ = true;
    if (w) w->impl().massPending = true;
  }
  body_ = {};
}

Rigidbody* Collider::attachedRigidbody() const {
  if (auto* w = PhysicsWorld::TryGet()) w->Flush();
  return body_.get();
}

Bounds Collider::bounds() const {
  if (auto* w = PhysicsWorld::TryGet()) w->Flush();
  Vec3 p = transform().position();
  // No fixtures give a box of no size at the transform's position. Otherwise the result is flat: z
  // comes from the transform and its extent is 0.
  if (fixtures_.empty()) return {p, {}};
  b2AABB box;
  bool first = true;
  for (b2Fixture* f : fixtures_) {
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), i);
      // A new b2AABB holds no set values, so the first box is taken over and not combined.
      if (first) box = a; else box.Combine(a);
      first = false;
    }
  }
  b2Vec2 c = box.GetCenter(), e = box.GetExtents();
  return {{c.x, c.y, p.z}, {e.x, e.y, 0}};
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
  if (auto* w = PhysicsWorld::TryGet()) w->Flush();
  Vec2 on;
  if (!ClosestPointOnFixtures(point.xy(), on)) return transform().position();
  return {on.x, on.y, transform().position().z};
}

// False without fixtures. A point inside one of them is its own answer; otherwise the nearest
// surface point wins, and on equal distances the one found first stays.
bool Collider::ClosestPointOnFixtures(Vec2 point, Vec2& on) const {
  if (fixtures_.empty()) return false;
  b2Vec2 p(point.x, point.y);
  float best = INFINITY;
  b2Vec2 bestPoint = p;
  for (b2Fixture* f : fixtures_) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    if (f->GetShape()->TestPoint(xf, p)) {
      on = point;
      return true;
    }
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2DistanceProxy proxy;
      proxy.Set(f->GetShape(), i);
      const physics_detail::PointDistance d = physics_detail::DistanceToPoint(proxy, xf, p);
      if (d.distance < best) {
        best = d.distance;
        bestPoint = d.point;
      }
    }
  }
  on = {bestPoint.x, bestPoint.y};
  return true;
}

// ------------------------------------------------------------------ shapes

namespace {

// Shoelace formula, with the modulo closing the last side. The unit square sums to 2 and gives 1;
// fabs makes the winding irrelevant.
float Area(const std::vector<b2Vec2>& pts) {
  float a = 0;
  for (size_t i = 0; i < pts.size(); ++i) a += b2Cross(pts[i], pts[(i + 1) % pts.size()]);
  return 0.5f * std::fabs(a);
}

// A convex polygon, split into fans of at most eight points; false when it is degenerate.
bool AddConvex(ShapeList& out, std::vector<b2Vec2> pts) {
  // Drop points closer than Box2D would weld.
  std::vector<b2Vec2> clean;
  // Squared lengths are compared, so the factor 4 means twice b2_linearSlop. Checking against all
  // kept points also drops one that returns to the start.
  for (b2Vec2 v : pts) {
    bool dup = false;
    for (b2Vec2 u : clean)
      if (b2DistanceSquared(u, v) < 4 * b2_linearSlop * b2_linearSlop) dup = true;
    if (!dup) clean.push_back(v);
  }
  if (clean.size() < 3 || Area(clean) < 1e-6f) return false;
  if (clean.size() <= b2_maxPolygonVertices) {
    b2PolygonShape s;
    s.Set(clean.data(), static_cast<int32>(clean.size()));
    out.polygons.push_back(s);
    return true;
  }
  // Fans around the first point; a convex polygon stays convex in every fan.
  for (size_t start = 1; start + 1 < clean.size(); start += b2_maxPolygonVertices - 2) {
    // With a limit of 8 the step is 6: ten points make the fans 0 to 7 and 0, 7, 8, 9. Both use
    // point 7, so no gap is left.
    std::vector<b2Vec2> fan{clean[0]};
    for (size_t i = start; i < clean.size() && fan.size() < b2_maxPolygonVertices; ++i) fan.push_back(clean[i]);
    if (fan.size() >= 3 && Area(fan) >= 1e-6f) {
      b2PolygonShape s;
      s.Set(fan.data(), static_cast<int32>(fan.size()));
      out.polygons.push_back(s);
    }
  }
  return true;
}

// A circle cannot stretch, so the larger side counts: a scale of (2, -3) gives 3.
float PlaneScale(const Transform& t) {
  Vec3 s = t.lossyScale();
  return std::max(std::fabs(s.x), std::fabs(s.y));
}

}  // namespace

void BoxCollider::BuildShapes(ShapeList& out, const Frame2& frame) const {
  const Transform& t = transform();
  Vec3 h = size_ * 0.5f;
  std::vector<b2Vec2> pts;
  for (Vec3 c : {Vec3(-h.x, -h.y), Vec3(h.x, -h.y), Vec3(h.x, h.y), Vec3(-h.x, h.y)})
    pts.push_back(frame.ToLocal(t.TransformPoint(center_ + c)));
  if (!AddConvex(out, pts)) LogWarning("Box collider on '", name(), "' has no area and does not collide");
}

void SphereCollider::BuildShapes(ShapeList& out, const Frame2& frame) const {
  const Transform& t = transform();
  b2CircleShape c;
  c.m_p = frame.ToLocal(t.TransformPoint(center_));
  c.m_radius = std::fabs(radius_) * PlaneScale(t);
  if (c.m_radius <= 0) {
    LogWarning("Sphere collider on '", name(), "' has no radius and does not collide");
    return;
  }
  out.circles.push_back(c);
}

void CapsuleCollider::BuildShapes(ShapeList& out, const Frame2& frame) const {
  const Transform& t = transform();
  Vec3 s = t.lossyScale();
  bool alongX = direction_ == 0;
  Vec3 axis = alongX ? Vec3::right() : Vec3::up();
  float along = std::fabs(alongX ? s.x : s.y), across = std::fabs(alongX ? s.y : s.x);
  float r = std::fabs(radius_) * across;
  if (r <= 0) {
    LogWarning("Capsule collider on '", name(), "' has no radius and does not collide");
    return;
  }
  // Distance from the middle to the centre of each round end: height 2 and radius 0.5 at scale 1
  // leave 0.5. A height below the diameter gives 0 and so a ball.
  float half = std::max(0.f, 0.5f * std::fabs(height_) * along - r);
  b2Vec2 c = frame.ToLocal(t.TransformPoint(center_));
  b2Vec2 d = frame.DirToLocal(t.TransformDirection(axis));
  d.Normalize();
  if (half <= b2_linearSlop) {
    b2CircleShape ball;
    ball.m_radius = r;
    ball.m_p = c;
    out.circles.push_back(ball);
    return;
  }
  // One convex shape (one fixture, so two limbs side by side make one contact, not up to nine):
  // the straight sides, and each round end cut by three lines that touch the half circle at its
  // tip and 60 degrees to either side. Box2D keeps a skin of b2_polygonRadius around every
  // polygon, so the outline is drawn that much inside: with its skin the shape holds the capsule
  // and reaches its tip and sides.
  const float inner = std::max(r - b2_polygonRadius, 0.5f * r);
  const b2Vec2 e1 = c + half * d, e2 = c - half * d;
  const b2Vec2 n(-d.y, d.x);
  const float near = inner * 0.26794919f;  // tan 15: where the side meets the first cut
  const float cut = inner * 0.57735027f;   // tan 30: half the width of the cut at the tip
  // For r = 0.5 and a skin of 0.01, inner is 0.49, near 0.131 and cut 0.283.
  const b2Vec2 side = inner * n, tip = inner * d;
  // Eight corners in order around the outline, the most one Box2D polygon holds by default, so
  // AddConvex has no need to split them.
  AddConvex(out, {e1 + near * d - side, e1 + tip - cut * n, e1 + tip + cut * n, e1 + near * d + side,
                  e2 - near * d + side, e2 - tip + cut * n, e2 - tip - cut * n, e2 - near * d - side});
}

void PolygonCollider::BuildShapes(ShapeList& out, const Frame2& frame) const {
  const Transform& t = transform();
  std::vector<b2Vec2> pts;
  for (Vec2 p : points_) pts.push_back(frame.ToLocal(t.TransformPoint(Vec3(p))));
  // Box2D builds the convex hull of up to eight points, so a dent in such an outline is filled.
  if (!AddConvex(out, pts)) LogWarning("Polygon collider on '", name(), "' needs three points around an area");
}

void EdgeCollider::BuildShapes(ShapeList& out, const Frame2& frame) const {
  const Transform& t = transform();
  std::vector<b2Vec2> pts;
  for (Vec2 p : points_) {
    b2Vec2 v = frame.ToLocal(t.TransformPoint(Vec3(p)));
    // Points that almost touch the last kept one are left out, since an edge needs length.
    if (pts.empty() || b2DistanceSquared(pts.back(), v) > 4 * b2_linearSlop * b2_linearSlop) pts.push_back(v);
  }
  // An open chain: four points make three edges, and the ends join only where points_ comes back
  // to its start.
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    b2EdgeShape e;
    e.SetTwoSided(pts[i], pts[i + 1]);
    out.edges.push_back(e);
  }
  if (pts.size() < 2) LogWarning("Edge collider on '", name(), "' needs two distinct points");
}

}  // namespace eng
