#pragma once
// A scene node: local position, rotation and scale relative to its parent, and the world pose
// they compose to. Every GameObject owns exactly one.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class GameObject;

class Transform : public Object {
 public:
  explicit Transform(GameObject& owner);

  GameObject& gameObject() const { return *owner_; }

  // Hierarchy
  Transform* parent() const { return parent_; }
  // Re-parents the node; with worldPositionStays the world pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A descendant by path of names ("arm/hand"), direct children first; null when absent.
  Transform* Find(std::string_view path) const;
  // Depth-first search of all descendants by name.
  Transform* FindDeep(std::string_view name) const;
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);

  // Local pose
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

  // World pose
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetPositionAndRotation(Vec3 p, Quat q);
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  void Translate(Vec3 delta) { SetPosition(position() + delta); }
  void Rotate(Quat delta) { SetLocalRotation(localRotation_ * delta); }

  // Axes of the node in world space
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  Vec3 forward() const { return rotation() * Vec3::forward(); }
  void SetRight(Vec3 dir) { SetRotation(Quat::FromToRotation(Vec3::right(), dir)); }
  void SetUp(Vec3 dir) { SetRotation(Quat::FromToRotation(Vec3::up(), dir)); }

  // Conversions between this node's space and the world
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return Quat::Inverse(rotation()) * world; }
  Vec3 TransformVector(Vec3 local) const { return rotation() * Vec3::Scale(local, lossyScale()); }

  // Bumped whenever this node's local pose changes (its own, not its ancestors').
  uint64_t version() const { return version_; }
  // Marks this node as followed by something kept outside the nodes (a physics body): from now on
  // a change of its pose, or of the pose or parent of any node above it, moves
  // followedPoseEpoch(). Equal readings of that mean that no followed node moved, whatever else
  // did (effects, the camera, the interface). A mark stays for the node's life.
  void Follow();
  static uint64_t followedPoseEpoch() { return followedPoseEpoch_; }
  // Set on every change of the local pose; users clear it.
  bool hasChanged = false;

 private:
  friend class GameObject;
  friend class Engine;
  void Touch();
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  uint64_t version_ = 0;
  bool followed_ = false;  // this node or one below it is followed; so is every node above it
  static inline uint64_t followedPoseEpoch_ = 1;
};

}  // namespace eng
