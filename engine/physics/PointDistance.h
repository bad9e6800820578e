#pragma once
// The nearest point of one shape child to a point in the plane, as Box2D's GJK distance gives it
// for that shape against a lone point (`b2Distance` with radii), without the iterations. A blast
// asks this of every body it reaches, and GJK walks up to the shape's nearest feature from its
// first vertex each time; here every vertex and edge is looked at once and the nearest feature is
// solved with GJK's own formulas, so the answer is the same to the bit (tests compare the two).
#include <box2d/b2_distance.h>
#include <box2d/b2_math.h>

namespace eng::physics_detail {

struct PointDistance {
  b2Vec2 point;    // on the shape's outer surface (with its radius), or where the point is
  float distance;  // from the surface; 0 when the point is on or within the radius
};

// `proxy` in the frame `xf`, against the point `p`.
PointDistance DistanceToPoint(const b2DistanceProxy& proxy, const b2Transform& xf, b2Vec2 p);

}  // namespace eng::physics_detail
