#pragma once
// Shapes that collide. A collider belongs to the nearest Rigidbody on its object or an ancestor
// (several colliders make one compound body); without one it is static. Shapes are taken from the
// node's pose and scale when the collider is attached and whenever one of its settings changes,
// and built again when the node's world scale has changed since (noticed when the collider's
// node, or the node of the body it belongs to, or one of their ancestors moves or scales).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

class b2Fixture;
class b2Body;

namespace eng {

class Rigidbody;
class PhysicsWorld;

struct PhysicsMaterial {
  float dynamicFriction = 0.6f, staticFriction = 0.6f;
  float bounciness = 0;
};

// An axis-aligned box in world space (z extent 0 for shapes of the plane).
struct Bounds {
  Vec3 center, extents;
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.f; }
  bool Contains(Vec3 p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
           p.y <= center.y + extents.y;
  }
  void Encapsulate(Vec3 p);
};

namespace physics_detail {
struct ShapeList;
struct Frame2;
}  // namespace physics_detail

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  const PhysicsMaterial& material() const { return material_; }
  void SetMaterial(const PhysicsMaterial& m);
  // Box2D friction is one number: the mean of the dynamic and static friction. Two touching
  // colliders combine friction and bounciness by their mean.

  // World bounds of the shape (empty at the node's position before the first attach).
  Bounds bounds() const;
  // The point of the shape nearest to `point` (the point itself when inside).
  Vec3 ClosestPoint(Vec3 point) const;
  // The body this collider feeds, or null when static.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Internal to the physics layer.
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  Rigidbody* ownerBody() const { return body_.get(); }
  void MarkDirty();
  // Marks the shapes for a rebuild when the node's world scale is no longer the one they were
  // built at (beyond a thousandth); true when it did.
  bool RebuildIfScaled();
  // Shapes in the frame of the owning body (or the static anchor).
  virtual void BuildShapes(physics_detail::ShapeList& out, const physics_detail::Frame2& frame) const = 0;
  // Wheel colliders have no fixtures.
  virtual bool hasShapes() const { return true; }

 protected:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  friend class Rigidbody;
  Rigidbody* FindOwner() const;
  // ClosestPoint in the plane on the fixtures as they stand, without building what is pending
  // first; false without fixtures.
  bool ClosestPointOnFixtures(Vec2 point, Vec2& on) const;
  void Attach();
  void Detach();

  bool isTrigger_ = false;
  PhysicsMaterial material_{};
  std::vector<b2Fixture*> fixtures_;
  Ref<Rigidbody> body_;  // the owning body; cleared by the body before it goes
  b2Body* staticBody_ = nullptr;
  bool dirty_ = false;
  bool registered_ = false;
  // Static colliders follow their node when game code moves it.
  uint64_t syncedStamp_ = 0;
  Quat tilt_{};
  // The node's world scale when the shapes were built.
  Vec3 builtScale_{1, 1, 1};
};

class BoxCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 c) { center_ = c; MarkDirty(); }
  Vec3 size() const { return size_; }
  void SetSize(Vec3 s) { size_ = s; MarkDirty(); }
  void BuildShapes(physics_detail::ShapeList& out, const physics_detail::Frame2& frame) const override;

 private:
  Vec3 center_{}, size_{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 c) { center_ = c; MarkDirty(); }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; MarkDirty(); }
  void BuildShapes(physics_detail::ShapeList& out, const physics_detail::Frame2& frame) const override;

 private:
  Vec3 center_{};
  float radius_ = 0.5f;
};

// A rectangle with round ends: total length `height` along the local X (direction 0) or Y (1).
class CapsuleCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 c) { center_ = c; MarkDirty(); }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; MarkDirty(); }
  float height() const { return height_; }
  void SetHeight(float h) { height_ = h; MarkDirty(); }
  int direction() const { return direction_; }
  void SetDirection(int d) { direction_ = d; MarkDirty(); }
  void BuildShapes(physics_detail::ShapeList& out, const physics_detail::Frame2& frame) const override;

 private:
  Vec3 center_{};
  float radius_ = 0.5f, height_ = 2;
  int direction_ = 1;
};

// A convex polygon of 3 to 8 local points (the hull is taken when they are not convex).
class PolygonCollider : public Collider {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> p) { points_ = std::move(p); MarkDirty(); }
  void BuildShapes(physics_detail::ShapeList& out, const physics_detail::Frame2& frame) const override;

 private:
  std::vector<Vec2> points_;
};

// An open chain of segments through the local points (ground lines, ramps). Two-sided.
class EdgeCollider : public Collider {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> p) { points_ = std::move(p); MarkDirty(); }
  void BuildShapes(physics_detail::ShapeList& out, const physics_detail::Frame2& frame) const override;

 private:
  std::vector<Vec2> points_;
};

}  // namespace eng
