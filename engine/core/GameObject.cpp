/*
 * Keeps an object's active state and components and tells the engine about changes to them. The
 * tree is held by the transforms, so walks up or down go through them to the owning objects. An
 * activity change refreshes the cached flags of the whole subtree before the engine is told, once,
 * for the object where it began.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

// Out-of-range values become layer 0 and are not clamped: 40 gives 0, not 31.
void GameObject::SetLayer(int layer) { layer_ = (layer < 0 || layer > 31) ? 0 : layer; }

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(layer);
}

void GameObject::RefreshHierarchyActive() {
  const Transform* p = transform_.parent();
  // Relies on the parent's flag being current, so each object is updated before its children.
  hierarchyActive_ = activeSelf_ && (!p || p->gameObject().hierarchyActive_);
  for (Transform* c : transform_.children()) c->gameObject().RefreshHierarchyActive();
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  // Taken before the refresh overwrites it. Under an inactive parent it is false before and after,
  // so the engine hears nothing.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  RefreshHierarchyActive();
  PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActive) {
  bool now = activeInHierarchy();
  if (now == wasActive) return;
  if (Engine* e = Engine::TryGet()) e->OnActiveChanged(*this, now);
}

Scene* GameObject::scene() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().scene_;
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
  // The owner is set before Register, so the engine receives a component that already knows its
  // object.
  c->owner_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (Engine* e = Engine::TryGet()) e->Register(ref);
  return ref;
}

void GameObject::CollectDepthFirst(std::vector<const GameObject*>& out, bool includeInactive) const {
  // An inactive object ends the walk for its whole subtree, as its descendants are inactive in the
  // hierarchy too.
  if (!includeInactive && !activeInHierarchy()) return;
  out.push_back(this);
  for (const Transform* c : transform_.children()) c->gameObject().CollectDepthFirst(out, includeInactive);
}

bool GameObject::SendMessage(std::string_view method, const std::string& argument) {
  bool any = false;
  // Handlers may add components; iterate by index over the components present now.
  size_t n = components_.size();
  // The second bound covers a handler that shrinks the list.
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c && c->alive()) any |= c->ReceiveMessage(method, argument);
  }
  return any;
}

GameObject* GameObject::Find(std::string_view name) { return Engine::Get().FindObject(name); }
GameObject* GameObject::FindWithTag(std::string_view tag) { return Engine::Get().FindObjectWithTag(tag); }

}  // namespace eng
