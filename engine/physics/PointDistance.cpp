#include "engine/physics/PointDistance.h"

#include <box2d/b2_settings.h>

namespace eng::physics_detail {

namespace {

// Box2D's own answer, for what the direct solution below leaves to it.
PointDistance Gjk(const b2DistanceProxy& proxy, const b2Transform& xf, const b2Transform& xfPoint) {
  static const b2Vec2 origin(0, 0);
  b2DistanceInput in;
  in.proxyA = proxy;
  in.proxyB.Set(&origin, 1, 0);
  in.transformA = xf;
  in.transformB = xfPoint;
  in.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return {out.pointA, out.distance};
}

}  // namespace

PointDistance DistanceToPoint(const b2DistanceProxy& proxy, const b2Transform& xf, b2Vec2 p) {
  b2Transform xfPoint;
  xfPoint.Set(p, 0);
  const int n = proxy.GetVertexCount();
  if (n < 1 || n > b2_maxPolygonVertices) return Gjk(proxy, xf, xfPoint);
  // GJK's support points: the shape's vertices in the world, the point, and their differences
  // (the point's shape less the vertex), in which the nearest feature is the one nearest the
  // origin.
  const b2Vec2 wB = b2Mul(xfPoint, b2Vec2(0, 0));
  b2Vec2 wA[b2_maxPolygonVertices], w[b2_maxPolygonVertices];
  int nearest = 0;
  float nearestSq = 0;
  for (int i = 0; i < n; ++i) {
    wA[i] = b2Mul(xf, proxy.GetVertex(i));
    w[i] = wB - wA[i];
    const float sq = w[i].LengthSquared();
    if (i == 0 || sq < nearestSq) {
      nearest = i;
      nearestSq = sq;
    }
  }
  // An edge whose inside holds the origin's foot beats its vertices (as GJK moves on from a
  // vertex to such an edge), and the nearest such edge wins. A polygon that holds the point goes
  // to GJK: the caller tests that case first.
  int edgeFrom = -1, edgeTo = -1;
  float edgeSq = 0, from = 0, to = 0;
  bool outside = n < 3;
  const int edges = n == 1 ? 0 : (n == 2 ? 1 : n);
  for (int k = 0; k < edges; ++k) {
    const int i = k, j = (k + 1) % n;
    const b2Vec2 e = w[j] - w[i];
    if (n >= 3 && b2Cross(e, -w[i]) < 0) outside = true;
    // GJK's solution of a segment: the barycentric weights of its ends.
    const float dTo = -b2Dot(w[i], e);
    if (dTo <= 0) continue;
    const float dFrom = b2Dot(w[j], e);
    if (dFrom <= 0) continue;
    const float inv = 1.0f / (dFrom + dTo);
    const float aFrom = dFrom * inv, aTo = dTo * inv;
    const b2Vec2 c = aFrom * w[i] + aTo * w[j];
    const float sq = c.LengthSquared();
    if (edgeFrom < 0 ? sq <= nearestSq : sq < edgeSq) {
      edgeFrom = i;
      edgeTo = j;
      edgeSq = sq;
      from = aFrom;
      to = aTo;
    }
  }
  if (!outside) return Gjk(proxy, xf, xfPoint);
  b2Vec2 pointA, pointB;
  if (edgeFrom >= 0) {
    pointA = from * wA[edgeFrom] + to * wA[edgeTo];
    pointB = from * wB + to * wB;
  } else {
    pointA = wA[nearest];
    pointB = wB;
  }
  // GJK's witness points moved out by the shape's radius (the point has none).
  float distance = b2Distance(pointA, pointB);
  const float rA = proxy.m_radius, rB = 0;
  if (distance > rA + rB && distance > b2_epsilon) {
    distance -= rA + rB;
    b2Vec2 normal = pointB - pointA;
    normal.Normalize();
    pointA += rA * normal;
  } else {
    pointA = 0.5f * (pointA + pointB);
    distance = 0;
  }
  return {pointA, distance};
}

}  // namespace eng::physics_detail
