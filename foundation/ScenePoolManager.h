#pragma once
// The scene pool: scene objects that are spawned often (particles, sound players) are kept
// inactive between uses instead of being destroyed, grouped by the name of the template (prefab)
// they were cloned from. Clones are renamed exactly like their template, so an object always
// returns to its template's group.
//
//   auto* p = ScenePoolManager::instance().PopOrCreate<DustParticle>(dustPrefab, position, rotation);
//   ...
//   p->Push();  // back to the pool (inactive)
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "foundation/PoolManager.h"
#include "foundation/SinglentonBehaviour.h"

namespace sh {

// A scene object that can wait in the scene pool. Its group is its object's name.
class ScenePoolObject : public eng::Component, public IPoolObject<std::string> {
 public:
  eng::Ref<eng::Transform> myTransform;

  std::string Group() const override { return gameObject().name(); }
  // Caches the node and, unless the kind says otherwise, survives scene loads.
  void Awake() override;
  virtual void SetTransform(eng::Vec3 position, eng::Quat rotation);
  // Leaves the pool: active again.
  void Create() override;
  // Enters the pool: inactive.
  void OnPush() override;
  // Gives the object back to the scene pool under its group.
  virtual void Push();
  // Refused by the pool: "Failed push!" and the object is destroyed.
  void FailedPush() override;

 protected:
  // Kinds that must die with their scene clear this before Awake (in their constructor).
  bool surviveSceneLoads = true;
};

class ScenePoolManager : public SinglentonBehaviour<ScenePoolManager> {
 public:
  // The pool's limit; a scene may set another before the manager wakes.
  int maxInstanceCount = 32;
  PoolManager<std::string, ScenePoolObject> poolManager;

  void Awake() override;

  virtual bool CanPush() const { return poolManager.CanPush(); }
  virtual bool Push(const std::string& groupKey, ScenePoolObject& value) { return poolManager.Push(groupKey, value); }

  // A free object of the template's group, moved to the pose; a new clone when there is none.
  template <class T>
  T* PopOrCreate(const eng::Prefab& prefab, eng::Vec3 position = {}, eng::Quat rotation = {}) {
    T* obj = poolManager.Pop<T>(prefab.name);
    if (!obj || obj->destroying()) return CreateObject<T>(prefab, position, rotation);
    obj->SetTransform(position, rotation);
    return obj;
  }

  ScenePoolObject* Pop(const std::string& groupKey) { return poolManager.Pop<ScenePoolObject>(groupKey); }
  template <class T> T* Pop() { return poolManager.Pop<T>(); }
  template <class T> T* Pop(const typename PoolManager<std::string, ScenePoolObject>::template Compare<T>& comparer) {
    return poolManager.Pop<T>(comparer);
  }
  template <class T> T* Pop(const std::string& groupKey) { return poolManager.Pop<T>(groupKey); }
  bool Contains(const std::string& groupKey) const { return poolManager.Contains(groupKey); }
  void Clear() { poolManager.Clear(); }

  // A fresh clone of the template at the pose, named exactly like the template; null (and the
  // clone is left as built) when the template does not carry a T.
  template <class T>
  T* CreateObject(const eng::Prefab& prefab, eng::Vec3 position, eng::Quat rotation) {
    if (!prefab) return nullptr;
    eng::GameObject& clone = eng::Instantiate(prefab, position, rotation);
    clone.SetName(prefab.name);
    return clone.GetComponent<T>();
  }
};

}  // namespace sh
