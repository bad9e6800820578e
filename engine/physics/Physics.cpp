#include "engine/physics/Physics.h"

#include <algorithm>
#include <unordered_set>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
using namespace physics_detail;

bool physics_detail::QueryAccepts(const Collider* c, LayerMask mask, bool hitTriggers) {
  if (!c || !c->alive() || c->destroying()) return false;
  if (c->isTrigger() && !hitTriggers) return false;
  return Layers::InMask(mask, c->gameObject().layer());
}

namespace {

bool HitTriggers(QueryTriggerInteraction q) {
  if (q == QueryTriggerInteraction::UseGlobal) return GlobalSettings().queriesHitTriggers;
  return q == QueryTriggerInteraction::Collide;
}

// The world for a query, with pending colliders built; null when no physics exists yet.
PhysicsWorld* QueryWorld() {
  PhysicsWorld* w = PhysicsWorld::TryGet();
  if (w) w->Flush();
  return w;
}

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

class RayCollector : public b2RayCastCallback {
 public:
  RayCollector(LayerMask mask, bool triggers, bool all) : mask_(mask), triggers_(triggers), all_(all) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider* c = ColliderOf(f);
    if (!QueryAccepts(c, mask_, triggers_)) return -1;
    hits.push_back({c, point, normal, fraction});
    return all_ ? 1.f : fraction;
  }
  struct Hit {
    Collider* collider;
    b2Vec2 point, normal;
    float fraction;
  };
  std::vector<Hit> hits;

 private:
  LayerMask mask_;
  bool triggers_, all_;
};

RaycastHit ToHit(const RayCollector::Hit& h, float length, float z) {
  RaycastHit r;
  r.point = V3(h.point, z);
  r.normal = V3(h.normal);
  r.distance = h.fraction * length;
  r.collider = h.collider;
  r.rigidbody = h.collider->ownerBody();
  r.transform = &h.collider->transform();
  return r;
}

// Casts a ray and returns its hits, nearest first (one per collider).
std::vector<RaycastHit> Cast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                             QueryTriggerInteraction q, bool all) {
  std::vector<RaycastHit> out;
  PhysicsWorld* w = QueryWorld();
  Vec2 d = direction.xy().normalized();
  if (!w || d.sqrMagnitude() == 0 || !(maxDistance > 0)) return out;
  float length = std::min(maxDistance, 1e5f);
  b2Vec2 p1 = B2(origin), p2 = p1 + length * B2(d);
  RayCollector rc(mask, HitTriggers(q), all);
  w->world().RayCast(&rc, p1, p2);
  std::sort(rc.hits.begin(), rc.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
  std::unordered_set<const Collider*> seen;
  for (auto& h : rc.hits) {
    if (!seen.insert(h.collider).second) continue;
    out.push_back(ToHit(h, length, origin.z));
    if (!all) break;
  }
  return out;
}

// For a circle: whether a child of a fixture surely overlaps it (1), surely does not (0), or needs
// the exact test (-1), from the child's box in the broad phase, which holds the shape wherever it
// stands (the box covers the shape's last move as well): a box wholly inside the circle holds
// nothing outside it; one that keeps clear of the circle by more than the exact test's tolerance
// holds nothing inside.
int CircleVersusBox(const b2CircleShape& circle, const b2AABB& box) {
  const b2Vec2 c = circle.m_p;
  const float r = circle.m_radius;
  const float nx = std::clamp(c.x, box.lowerBound.x, box.upperBound.x) - c.x;
  const float ny = std::clamp(c.y, box.lowerBound.y, box.upperBound.y) - c.y;
  const float clear = r + 1e-3f;
  if (nx * nx + ny * ny > clear * clear) return 0;
  const float fx = std::max(c.x - box.lowerBound.x, box.upperBound.x - c.x);
  const float fy = std::max(c.y - box.lowerBound.y, box.upperBound.y - c.y);
  return fx * fx + fy * fy <= r * r ? 1 : -1;
}

// The colliders of the mask whose shapes overlap `shape`, in the order the broad phase reports
// them. `circle` is `shape` when it is a circle, which lets most candidates skip the exact test.
std::vector<Collider*> Overlap(const b2Shape& shape, const b2CircleShape* circle, LayerMask mask,
                               QueryTriggerInteraction q) {
  std::vector<Collider*> out;
  PhysicsWorld* w = QueryWorld();
  if (!w) return out;
  b2AABB box;
  // Walks the broad phase's tree itself, as the world's own query does, with the test below
  // compiled into the walk instead of called through the world's wrapper for every box it meets.
  struct Query {
    const b2BroadPhase* broadPhase;
    const b2Shape* shape;
    const b2CircleShape* circle;
    LayerMask mask;
    bool triggers;
    b2Transform id;
    std::vector<Collider*>* out;
    // Only a collider of several fixtures or children can be reported again.
    std::unordered_set<const Collider*> seen;
    bool QueryCallback(int32 proxyId) {
      return ReportFixture(static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId))->fixture);
    }
    bool ReportFixture(b2Fixture* f) {
      Collider* c = ColliderOf(f);
      if (!QueryAccepts(c, mask, triggers)) return true;
      const int children = f->GetShape()->GetChildCount();
      const bool many = children > 1 || c->fixtures().size() > 1;
      if (many && seen.count(c)) return true;
      for (int i = 0; i < children; ++i) {
        const int quick = circle ? CircleVersusBox(*circle, f->GetAABB(i)) : -1;
        if (quick == 1 ||
            (quick == -1 && b2TestOverlap(shape, 0, f->GetShape(), i, id, f->GetBody()->GetTransform()))) {
          if (many) seen.insert(c);
          if (out->empty()) out->reserve(16);  // not one growth after another
          out->push_back(c);
          break;
        }
      }
      return true;
    }
  } query;
  query.shape = &shape;
  query.circle = circle;
  query.mask = mask;
  query.triggers = HitTriggers(q);
  query.id.SetIdentity();
  query.out = &out;
  shape.ComputeAABB(&box, query.id, 0);
  query.broadPhase = &w->world().GetContactManager().m_broadPhase;
  query.broadPhase->Query(&query, box);
  return out;
}

}  // namespace

namespace Physics {

Vec3 gravity() { return V3(GlobalSettings().gravity); }
void SetGravity(Vec3 g) {
  GlobalSettings().gravity = B2(g);
  if (auto* w = PhysicsWorld::TryGet()) {
    w->world().SetGravity(B2(g));
    for (b2Body* b = w->world().GetBodyList(); b; b = b->GetNext()) b->SetAwake(b->GetType() != b2_staticBody);
  }
}
int defaultSolverIterations() { return GlobalSettings().solverIterations; }
void SetDefaultSolverIterations(int n) { GlobalSettings().solverIterations = std::max(1, n); }
int defaultSolverVelocityIterations() { return GlobalSettings().velocityIterations; }
void SetDefaultSolverVelocityIterations(int n) { GlobalSettings().velocityIterations = std::max(1, n); }
float bounceThreshold() { return GlobalSettings().bounceThreshold; }
void SetBounceThreshold(float speed) {
  speed = std::max(0.f, speed);
  GlobalSettings().bounceThreshold = speed;
  PhysicsWorld* w = PhysicsWorld::TryGet();
  if (!w) return;
  for (b2Body* b = w->world().GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->SetRestitutionThreshold(speed);
  for (b2Contact* c = w->world().GetContactList(); c; c = c->GetNext()) c->ResetRestitutionThreshold();
}
float defaultContactOffset() { return GlobalSettings().contactOffset; }
void SetDefaultContactOffset(float offset) { GlobalSettings().contactOffset = std::max(0.f, offset); }
bool queriesHitTriggers() { return GlobalSettings().queriesHitTriggers; }
void SetQueriesHitTriggers(bool hit) { GlobalSettings().queriesHitTriggers = hit; }

bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
             QueryTriggerInteraction q) {
  auto hits = Cast(origin, direction, maxDistance, mask, q, false);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
  return !Cast(origin, direction, maxDistance, mask, q, false).empty();
}

std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                   QueryTriggerInteraction q) {
  return Cast(origin, direction, maxDistance, mask, q, true);
}

std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggerInteraction q) {
  b2CircleShape c;
  c.m_p = B2(center);
  c.m_radius = std::max(0.f, radius);
  return Overlap(c, &c, mask, q);
}

std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, LayerMask mask,
                                  QueryTriggerInteraction q) {
  b2PolygonShape box;
  float hx = std::max(std::fabs(halfExtents.x), 1e-4f), hy = std::max(std::fabs(halfExtents.y), 1e-4f);
  box.SetAsBox(hx, hy, B2(center), PlaneAngle(orientation, TiltOf(orientation)));
  return Overlap(box, nullptr, mask, q);
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  PhysicsWorld& w = PhysicsWorld::Get();
  uint64_t key = PairKey(a.instanceId(), b.instanceId());
  auto& set = w.impl().ignoredPairs;
  bool changed = ignore ? set.insert(key).second : set.erase(key) > 0;
  if (!changed) return;
  for (b2Fixture* f : a.fixtures()) f->Refilter();
  for (b2Fixture* f : b.fixtures()) f->Refilter();
}

bool GetIgnoreCollision(const Collider& a, const Collider& b) {
  PhysicsWorld* w = PhysicsWorld::TryGet();
  return w && w->impl().ignoredPairs.count(PairKey(a.instanceId(), b.instanceId())) > 0;
}

void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return;
  auto& m = GlobalSettings().layerIgnore;
  uint32_t b1 = 1u << layer1, b2 = 1u << layer2;
  uint32_t before = m[layer1];
  if (ignore) {
    m[layer1] |= b2;
    m[layer2] |= b1;
  } else {
    m[layer1] &= ~b2;
    m[layer2] &= ~b1;
  }
  if (m[layer1] != before)
    if (auto* w = PhysicsWorld::TryGet()) w->RefilterAll();
}

bool GetIgnoreLayerCollision(int layer1, int layer2) {
  if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return false;
  return (GlobalSettings().layerIgnore[layer1] >> layer2) & 1u;
}

void SyncTransforms() {
  if (auto* w = PhysicsWorld::TryGet()) w->Flush();
}

void ShowPose(Rigidbody& body, Vec3 position, Quat rotation) { PhysicsWorld::Impl::ShowPose(body, position, rotation); }

}  // namespace Physics
}  // namespace eng
