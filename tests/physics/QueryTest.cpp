// Ray casts, overlaps, closest points and bounds, by layer mask and trigger choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"

using namespace eng;
using physics_test::PhysicsTest;

namespace {
Collider& StaticBox(const char* name, Vec3 at, Vec3 size, int layer = 0, bool trigger = false, float zDeg = 0) {
  GameObject& o = CreateObject(name);
  o.SetLayer(layer);
  o.transform().SetPosition(at);
  o.transform().SetRotation(Rz(zDeg));
  auto& b = o.AddComponent<BoxCollider>();
  b.SetSize(size);
  b.SetIsTrigger(trigger);
  return b;
}

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
  std::vector<std::string> n;
  for (Collider* c : cs) n.push_back(c->name());
  std::sort(n.begin(), n.end());
  return n;
}
}  // namespace

TEST_F(PhysicsTest, RaycastFindsTheNearestHitByMaskAndTriggerChoice) {
  StaticBox("zone", {3, 0, 0}, {1, 4, 1}, 0, true);
  StaticBox("wall", {6, 0, 0}, {1, 4, 1}, 8);
  StaticBox("far", {10, 0, 0}, {1, 4, 1}, 0);
  StaticBox("hidden", {4.5f, 0, 0}, {0.5f, 4, 1}, 2);  // "Ignore Raycast"
  struct Case {
    LayerMask mask;
    QueryTriggerInteraction q;
    float maxDistance;
    const char* expected;  // nullptr: no hit
    float distance;
  } cases[] = {
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide, 100, "zone", 2.5f},
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, 100, "wall", 5.5f},
      {Layers::Bit(0), QueryTriggerInteraction::Ignore, 100, "far", 9.5f},
      {Layers::Bit(2), QueryTriggerInteraction::Ignore, 100, "hidden", 4.25f},
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, 5, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected ? c.expected : "none");
    RaycastHit hit;
    bool found = Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, c.maxDistance, c.mask, c.q);
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.y, 1, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_EQ(hit.transform, &hit.collider->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
  auto all = Physics::RaycastAll({0, 1, 0}, {1, 0, 0}, 100, kAllLayers, QueryTriggerInteraction::Collide);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].collider->name(), "zone");
  EXPECT_EQ(all[3].collider->name(), "far");
  // A hit on a body reports it.
  Rigidbody& ball = Ball({0, 10, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vec3::down(), hit));
  EXPECT_EQ(hit.rigidbody, &ball);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsTest, OverlapsOfCircleAndRotatedBoxByMask) {
  StaticBox("a", {0, 0, 0}, {1, 1, 1});
  StaticBox("b", {3, 0, 0}, {1, 1, 1}, 8);
  StaticBox("t", {0, 3, 0}, {1, 1, 1}, 0, true);
  StaticBox("far", {20, 0, 0}, {1, 1, 1});
  EXPECT_EQ(Names(Physics::OverlapSphere({1.5f, 0, 0}, 1.2f)), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({1.5f, 0, 0}, 0.9f)), std::vector<std::string>{});
  EXPECT_EQ(Names(Physics::OverlapSphere({1.5f, 0, 0}, 1.2f, Layers::Bit(8))), (std::vector<std::string>{"b"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 1.5f, 0}, 1.2f)), (std::vector<std::string>{"a", "t"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 1.5f, 0}, 1.2f, kAllLayers, QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{"a"}));
  // A long thin box reaches "b" only when turned along the X axis.
  EXPECT_EQ(Names(Physics::OverlapBox({0, 1.6f, 0}, {3, 0.2f, 1}, Rz(90))), (std::vector<std::string>{"a", "t"}));
  EXPECT_EQ(Names(Physics::OverlapBox({1.5f, 0, 0}, {2, 0.2f, 1}, Rz(0))), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Names(Physics::OverlapBox({1.5f, 0, 0}, {2, 0.2f, 1}, Rz(90))), std::vector<std::string>{});
}

// Circles small and large, near and far, around bodies that have just moved fast (their boxes in
// the broad phase cover the whole move): a collider is found exactly when its closest point lies
// within the radius.
TEST_F(PhysicsTest, SphereOverlapFindsExactlyTheShapesWithinTheRadius) {
  Physics::SetGravity({0, 0, 0});
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 6; ++i) {
    const float x = static_cast<float>(i) * 1.7f;
    Rigidbody& rb = i % 2 ? Box({x, 0, 0}, {0.8f, 0.3f, 1}, 1, 30.f * static_cast<float>(i)) : Ball({x, 0, 0}, 0.35f);
    rb.SetVelocity({static_cast<float>(i - 3) * 9, static_cast<float>(i % 3) * 7, 0});
    bodies.push_back(&rb);
  }
  Steps(2);
  int found = 0, cases = 0;
  for (float cx = -2; cx <= 12; cx += 0.37f)
    for (float cy = -3; cy <= 5; cy += 0.41f)
      for (float r : {0.2f, 0.9f, 2.5f, 6.f}) {
        const Vec3 centre{cx, cy, 0};
        std::vector<Collider*> got = Physics::OverlapSphere(centre, r);
        for (Rigidbody* rb : bodies) {
          Collider* c = rb->attachedColliders().front();
          const float d = (c->ClosestPoint(centre) - centre).xy().magnitude();
          if (std::fabs(d - r) < 2e-3f) continue;  // on the rim: within the exact test's tolerance
          const bool listed = std::find(got.begin(), got.end(), c) != got.end();
          EXPECT_EQ(listed, d <= r) << "circle (" << cx << ", " << cy << ") r " << r << ", shape at " << d;
          found += listed;
          ++cases;
        }
      }
  EXPECT_GT(found, cases / 10) << "the circles reach the shapes often enough to tell";
}

TEST_F(PhysicsTest, ClosestPointAndBoundsFollowTheShape) {
  Collider& box = StaticBox("box", {0, 0, 0}, {2, 2, 1}, 0, false, 45);
  Vec3 p = box.ClosestPoint({5, 0, 0});
  EXPECT_NEAR(p.x, std::sqrt(2.f), 0.02f) << "the corner of the turned box";
  EXPECT_NEAR(p.y, 0, 0.02f);
  EXPECT_EQ(box.ClosestPoint({0.2f, 0.1f, 0}), Vec3(0.2f, 0.1f, 0)) << "inside";
  Bounds b = box.bounds();
  EXPECT_NEAR(b.extents.x, std::sqrt(2.f), 0.02f);
  EXPECT_TRUE(b.Contains({1.3f, 0, 0}));
  EXPECT_FALSE(b.Contains({1.5f, 0, 0}));
  // Capsule and edge shapes answer too.
  GameObject& c = CreateObject("capsule");
  c.transform().SetPosition({10, 0, 0});
  auto& cap = c.AddComponent<CapsuleCollider>();
  cap.SetRadius(0.5f);
  cap.SetHeight(3);
  EXPECT_NEAR(cap.ClosestPoint({10, 10, 0}).y, 1.5f, 0.02f);
  EXPECT_NEAR(cap.bounds().extents.y, 1.5f, 0.02f);
  EXPECT_NEAR(cap.bounds().extents.x, 0.5f, 0.02f);
  EXPECT_EQ(cap.fixtures().size(), 1u) << "one shape, so neighbouring limbs make one contact";
  // Round ends and sides lie on the capsule's outline or just outside it (its axis runs from 1
  // below the middle to 1 above it): a point far out in any direction meets the shape a radius
  // from the axis, or at one of the corners between the end's cuts, which stand out to a radius
  // over cos 30 degrees.
  for (float degrees : {0.f, 20.f, 45.f, 60.f, 75.f, 90.f, 135.f, 180.f}) {
    SCOPED_TRACE(degrees);
    const float a = degrees * kDeg2Rad;
    const Vec3 end{10, 1, 0};
    const Vec3 far = end + Vec3{std::sin(a), std::cos(a), 0} * 10.f;
    const Vec3 onCapsule = cap.ClosestPoint(far);
    const float fromAxis = Vec3::Distance(onCapsule, {10, std::clamp(onCapsule.y, -1.f, 1.f), 0});
    EXPECT_GE(fromAxis, 0.5f - 0.01f);
    EXPECT_LE(fromAxis, 0.5f / std::cos(30 * kDeg2Rad) + 0.01f);
  }
  // A capsule no longer than it is wide is a disc.
  GameObject& shortOne = CreateObject("short capsule");
  shortOne.transform().SetPosition({14, 0, 0});
  auto& disc = shortOne.AddComponent<CapsuleCollider>();
  disc.SetRadius(0.5f);
  disc.SetHeight(0.9f);
  EXPECT_NEAR(Vec3::Distance(disc.ClosestPoint({20, 6, 0}), {14, 0, 0}), 0.5f, 0.01f);
  GameObject& e = CreateObject("edge");
  auto& edge = e.AddComponent<EdgeCollider>();
  edge.SetPoints({{20, 0}, {24, 0}, {24, 4}});
  EXPECT_NEAR(Vec3::Distance(edge.ClosestPoint({26, 2, 0}), {24, 2, 0}), 0, 0.02f);
}

// Queries between steps follow nodes that game code moved, also through a moved parent, and
// repeated queries with nothing moved in between answer alike.
TEST_F(PhysicsTest, QueriesFollowNodesMovedBetweenThem) {
  GameObject& holder = CreateObject("holder");
  Rigidbody& ball = Ball({0, 5, 0});
  ball.SetIsKinematic(true);
  ball.transform().SetParent(&holder.transform());
  Collider& wall = StaticBox("wall", {8, 5, 0}, {1, 4, 1});
  auto hitX = [] {
    RaycastHit hit;
    return Physics::Raycast({-5, 5, 0}, {1, 0, 0}, hit, 50) ? hit.point.x : 1e9f;
  };
  EXPECT_NEAR(hitX(), -0.5f, 1e-3f);
  EXPECT_NEAR(hitX(), -0.5f, 1e-3f);
  ball.transform().SetPosition({2, 5, 0});
  EXPECT_NEAR(hitX(), 1.5f, 1e-3f);
  holder.transform().SetPosition({1, 0, 0});  // the parent carries the ball along
  EXPECT_NEAR(hitX(), 2.5f, 1e-3f);
  holder.transform().SetPosition({0, -3, 0});  // out of the ray's way: the wall is next
  EXPECT_NEAR(hitX(), 7.5f, 1e-3f);
  EXPECT_EQ(Names(Physics::OverlapSphere({2, 2, 0}, 0.2f)), (std::vector<std::string>{"ball"}));
  wall.transform().SetPosition({8, 20, 0});  // a static collider moved away
  EXPECT_EQ(hitX(), 1e9f);
  Steps(1);
  EXPECT_EQ(hitX(), 1e9f);
  EXPECT_NEAR(ball.position().y, 2, 1e-4f);
  // A node that held no body until the ball was put under it carries it from then on, and one
  // that holds none moves nothing.
  GameObject& carrier = CreateObject("carrier");
  carrier.transform().SetPosition({0, 1, 0});
  EXPECT_EQ(hitX(), 1e9f);
  ball.transform().SetParent(&carrier.transform());
  carrier.transform().SetPosition({0, 4, 0});  // the ball goes up 3, back into the ray
  EXPECT_NEAR(hitX(), 1.5f, 1e-3f);
  CreateObject("bystander").transform().SetPosition({2, 5, 0});
  EXPECT_NEAR(hitX(), 1.5f, 1e-3f);
}
