/*
 * Keeps the tree of nodes and composes world poses on demand by walking up the parents; no world
 * value is cached. World setters convert into the parent's space and end in the local setters,
 * which report the change through Touch. A parent link and the matching entry in the parent's
 * child list must change together, as SetParent and DetachFromParent do.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng {

Transform::Transform(GameObject& owner) : owner_(&owner) { ShareToken(owner); }

void Transform::Touch() {
  ++version_;
  if (followed_) ++followedPoseEpoch_;
  hasChanged = true;
}

// Stops at the first marked node, because everything above a marked node is marked already;
// SetParent keeps that true when a marked node moves.
void Transform::Follow() {
  for (Transform* t = this; t && !t->followed_; t = t->parent_) t->followed_ = true;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(*this))) return;  // would make a cycle
  // The active state, world pose and scene are read while the old parent is still linked, since
  // all of them can depend on it.
  bool wasActive = owner_->activeInHierarchy();
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  Scene* scene = owner_->scene();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (followed_ && parent_) parent_->Follow();  // the nodes above a followed one are followed
  owner_->scene_ = parent_ ? nullptr : scene;  // roots carry the scene
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    // Undoes the new parent's scale per axis: world scale 6 under a parent scale of 2 gives a
    // local 3. An axis where the parent is 0 cannot be divided and takes the world scale as it is.
    SetLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
  }
  // Needed even when the local pose was left alone, because the new parent can still move the node
  // in the world.
  Touch();
  owner_->RefreshHierarchyActive();
  owner_->PropagateActive(wasActive);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Takes the first child that matches each part and does not go back: with two children named
// "arm", "arm/hand" looks only under the first. An empty path gives null, not this node.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name() == part) { next = c; break; }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// Checks all direct children before descending, so a direct child wins over a deeper node of the
// same name in an earlier branch.
Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* c : children_)
    if (c->owner_->name() == name) return c;
  for (Transform* c : children_)
    if (Transform* t = c->FindDeep(name)) return t;
  return nullptr;
}

// A node counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Clamped after the removal, when the list is one shorter: moving A to 2 in A, B, C leaves B, C
  // and inserts at the end, giving B, C, A.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetLocalPosition(Vec3 p) { localPosition_ = p; Touch(); }
// Normalized so that repeated products, as in Rotate, do not drift away from unit length.
void Transform::SetLocalRotation(Quat q) { localRotation_ = q.normalized(); Touch(); }
void Transform::SetLocalScale(Vec3 s) { localScale_ = s; Touch(); }

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  return parent_->rotation() * localRotation_;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate for a rotated node under
// an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  return Vec3::Scale(parent_->lossyScale(), localScale_);
}

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
  // Solves parent * local = q for the local rotation; the inverse must stand on the left, as
  // quaternion products do not commute.
  SetLocalRotation(parent_ ? Quat::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

// Scale, then rotation, then offset, then the same for each ancestor: x = 1 with scale 2 at
// position 5, unrotated, becomes 7.
Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Runs the steps of TransformPoint backwards, outermost ancestor first: 7 becomes (7 - 5) / 2 = 1.
// An axis with zero scale has no inverse and gives 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 d = Quat::Inverse(localRotation_) * (p - localPosition_);
  return {localScale_.x != 0 ? d.x / localScale_.x : 0, localScale_.y != 0 ? d.y / localScale_.y : 0,
          localScale_.z != 0 ? d.z / localScale_.z : 0};
}

}  // namespace eng
