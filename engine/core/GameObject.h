#pragma once
// A scene object: name, tag, layer, active flag, its transform and its components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Component;
class Scene;

class GameObject : public Object {
 public:
  explicit GameObject(std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  void SetLayerRecursively(int layer);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  // Cached: kept current by SetActive and re-parenting (every frame phase asks it of every component).
  bool activeInHierarchy() const { return hierarchyActive_; }
  void SetActive(bool active);

  // The scene whose root holds this object (persistent objects live in the persistent scene).
  Scene* scene() const;

  // Components
  template <class T, class... Args> T& AddComponent(Args&&... args);
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  // This object and its descendants (inactive ones only when asked), depth first.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object, then its ancestors.
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the handlers registered for `method` on every component; false when none has one.
  bool SendMessage(std::string_view method, const std::string& argument = {});

  // Scene-wide lookups (active objects only, in creation order).
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);

  bool destroying() const { return destroyRequested_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  Component& Attach(std::unique_ptr<Component> c);
  void CollectDepthFirst(std::vector<const GameObject*>& out, bool includeInactive) const;
  void PropagateActive(bool wasActive);
  // Recomputes the cached hierarchy flag of this object and its descendants.
  void RefreshHierarchyActive();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool hierarchyActive_ = true;
  bool destroyRequested_ = false;
  bool persistent_ = false;
  Scene* scene_ = nullptr;  // set on root objects
  size_t engineSlot_ = 0;   // where the engine lists it
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  Attach(std::move(c));
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = ComponentCast<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<const GameObject*> objs;
  CollectDepthFirst(objs, includeInactive);
  for (const GameObject* o : objs)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<const GameObject*> objs;
  CollectDepthFirst(objs, includeInactive);
  std::vector<T*> out;
  for (const GameObject* o : objs)
    for (const auto& c : o->components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace eng
