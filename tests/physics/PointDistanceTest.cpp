// The nearest point of a shape to a point, solved directly, against Box2D's own GJK distance: the
// same bits for every shape kind the colliders build, at every distance from inside the skin out.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/physics/PointDistance.h"

using eng::physics_detail::DistanceToPoint;
using eng::physics_detail::PointDistance;

namespace {

// Computes the reference answer by treating the point as a circle of zero radius moved to p. With
// useRadii set, Box2D measures from the shape's outer skin, and the returned point lies on that
// skin.
PointDistance Gjk(const b2Shape& shape, int child, const b2Transform& xf, b2Vec2 p) {
  b2CircleShape dot;
  dot.m_radius = 0;
  dot.m_p.SetZero();
  b2DistanceInput in;
  in.proxyA.Set(&shape, child);
  in.proxyB.Set(&dot, 0);
  in.transformA = xf;
  in.transformB.Set(p, 0);
  in.useRadii = true;
  b2SimplexCache cache;
  // b2Distance reads the cache as a warm start, so the count must be zero before the first call.
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return {out.pointA, out.distance};
}

// Compares the stored bytes, so unlike == it tells 0 from -0 and accepts two identical NaNs.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The capsule outline the colliders build: straight sides and three cuts at each round end.
b2PolygonShape Capsule(float half, float r) {
  // Box2D adds its polygon skin around the hull, so the hull is drawn in by that much for the
  // outside to come out at r. With the default skin of 0.01, r = 0.07 gives an inner of 0.06.
  const float inner = r - b2_polygonRadius, near = inner * 0.26794919f, cut = inner * 0.57735027f;
  const b2Vec2 pts[8] = {{half + near, -inner}, {half + inner, -cut}, {half + inner, cut}, {half + near, inner},
                         {-half - near, inner}, {-half - inner, cut}, {-half - inner, -cut}, {-half - near, -inner}};
  b2PolygonShape s;
  s.Set(pts, 8);
  return s;
}

}  // namespace

TEST(PointDistance, MatchesBoxTwoDsDistanceBitForBit) {
  // The fixed seed repeats the same generator sequence on every run, so a mismatch can be
  // reproduced.
  std::mt19937 rng(20261224);
  auto uni = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  struct Kind {
    const char* name;
    std::vector<b2Shape*> shapes;
  };
  b2PolygonShape box, smallBox, capsule = Capsule(0.2f, 0.07f), longCapsule = Capsule(0.45f, 0.05f), triangle;
  box.SetAsBox(0.4f, 0.55f);
  smallBox.SetAsBox(0.05f, 0.02f, {0.3f, -0.1f}, 0.4f);
  const b2Vec2 tri[3] = {{0, 0}, {1.2f, 0.1f}, {0.3f, 0.9f}};
  triangle.Set(tri, 3);
  b2CircleShape ball;
  ball.m_radius = 0.12f;
  ball.m_p.Set(0.05f, -0.02f);
  b2EdgeShape edge;
  edge.SetTwoSided({-1, 0.2f}, {1.5f, -0.3f});
  const b2Vec2 links[4] = {{-2, 0}, {-1, 0.5f}, {0.5f, 0.4f}, {2, -0.2f}};
  b2ChainShape chain;
  // Four points make three child edges, each tested separately. The last two arguments are the
  // ghost vertices beyond the ends and add no edges.
  chain.CreateChain(links, 4, {-3, 0}, {3, 0});
  const Kind kinds[] = {{"boxes", {&box, &smallBox}},
                        {"capsules", {&capsule, &longCapsule}},
                        {"triangle", {&triangle}},
                        {"circle", {&ball}},
                        {"edge and chain", {&edge, &chain}}};
  for (const Kind& kind : kinds) {
    int cases = 0, mismatches = 0;
    for (b2Shape* shape : kind.shapes)
      for (int child = 0; child < shape->GetChildCount(); ++child)
        for (int n = 0; n < 4000; ++n) {
          b2Transform xf;
          xf.Set({uni(-50, 50), uni(-5, 20)}, uni(-4, 4));
          // From inside the skin to a blast's reach away, around every side.
          const float angle = uni(0, 6.2831853f);
          // A quarter of the points stay within 0.05 of the body's origin, a quarter within 0.6
          // and half within 5. The reach is measured from the origin, not from the surface.
          const float reach = n % 4 == 0 ? uni(0, 0.05f) : (n % 4 == 1 ? uni(0, 0.6f) : uni(0, 5));
          const b2Vec2 p = xf.p + b2Vec2(reach * std::cos(angle), reach * std::sin(angle));
          // TestPoint leaves out a polygon's skin, so points between hull and skin are still
          // compared. Edges and chains contain no point, so none of theirs are skipped.
          if (shape->TestPoint(xf, p)) continue;  // the collider answers those itself
          b2DistanceProxy proxy;
          proxy.Set(shape, child);
          const PointDistance ours = DistanceToPoint(proxy, xf, p);
          const PointDistance theirs = Gjk(*shape, child, xf, p);
          ++cases;
          if (!SameBits(ours.point.x, theirs.point.x) || !SameBits(ours.point.y, theirs.point.y) ||
              !SameBits(ours.distance, theirs.distance))
            ++mismatches;
        }
    // Guards against a run in which nearly every point was skipped and zero mismatches would prove
    // nothing.
    EXPECT_GT(cases, 1000) << kind.name;
    EXPECT_EQ(mismatches, 0) << kind.name << ": " << mismatches << " of " << cases;
  }
}
