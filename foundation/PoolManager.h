#pragma once
// Pools of free objects, grouped by a key (for scene objects: the name of the template they were
// cloned from) and indexed a second time by their exact type. Only free objects are tracked;
// an object handed out is the caller's until it is pushed back.
//
// Values are scene objects held by weak handles: an object destroyed while it waits in the pool
// is skipped by every pop.
#include <functional>
#include <map>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"

namespace sh {

template <class TKey>
class IPoolObject {
 public:
  virtual ~IPoolObject() = default;
  virtual TKey Group() const = 0;
  // The object leaves the pool.
  virtual void Create() = 0;
  // The object enters the pool.
  virtual void OnPush() = 0;
  // The pool refused the object.
  virtual void FailedPush() = 0;
};

template <class TKey, class TValue>
class PoolManager {
 public:
  template <class T>
  using Compare = std::function<bool(const T&)>;

  int MaxInstances = 32;
  std::map<TKey, std::vector<eng::Ref<TValue>>> objects;
  std::map<std::type_index, std::vector<eng::Ref<TValue>>> cache;

  PoolManager() = default;
  explicit PoolManager(int maxInstances) : MaxInstances(maxInstances) {}

  // Number of groups (keys, not objects) and of cached types.
  int InstanceCount() const { return static_cast<int>(objects.size()); }
  int CacheCount() const { return static_cast<int>(cache.size()); }

  bool CanPush() const { return InstanceCount() + 1 < MaxInstances; }

  // Takes a free object. Reports false in every case: callers learn of a refusal through the
  // object's FailedPush().
  bool Push(const TKey& groupKey, TValue& value) {
    if (!CanPush()) {
      value.FailedPush();
      return false;
    }
    value.OnPush();
    objects[groupKey].emplace_back(&value);
    cache[std::type_index(typeid(value))].emplace_back(&value);
    return false;
  }

  // The first free T of the group.
  template <class T = TValue>
  T* Pop(const TKey& groupKey) {
    auto it = objects.find(groupKey);
    if (it == objects.end() || it->second.empty()) return nullptr;
    auto& list = it->second;
    for (size_t i = 0; i < list.size(); ++i) {
      T* found = dynamic_cast<T*>(list[i].get());
      if (!found) continue;
      RemoveObject(groupKey, static_cast<int>(i));
      RemoveFromCache(*found, std::type_index(typeid(*found)));
      found->Create();
      return found;
    }
    return nullptr;
  }

  // The first free object whose exact type is T and whose group is present.
  template <class T>
  T* Pop() {
    const std::type_index type(typeid(T));
    if (!ValidateForPop(type)) return nullptr;
    for (auto& ref : cache[type]) {
      TValue* value = ref.get();
      if (!value) continue;
      auto group = objects.find(value->Group());
      if (group == objects.end()) continue;
      return TakeFromCache<T>(*value, group->second, type);
    }
    return nullptr;
  }

  // The first free object whose exact type is T and that the comparer accepts.
  template <class T>
  T* Pop(const Compare<T>& comparer) {
    const std::type_index type(typeid(T));
    if (!ValidateForPop(type) || !comparer) return nullptr;
    for (auto& ref : cache[type]) {
      TValue* value = ref.get();
      if (!value || !comparer(static_cast<const T&>(*value))) continue;
      auto group = objects.find(value->Group());
      std::vector<eng::Ref<TValue>> none;
      return TakeFromCache<T>(*value, group == objects.end() ? none : group->second, type);
    }
    return nullptr;
  }

  bool Contains(const TKey& groupKey) const { return objects.count(groupKey) > 0; }
  bool ValidateForPop(std::type_index type) const {
    auto it = cache.find(type);
    return it != cache.end() && !it->second.empty();
  }

  // Forgets the groups; the type index keeps its entries.
  void Clear() { objects.clear(); }

  // Removes one entry of a group; a group left empty goes. An index outside the list does nothing.
  void RemoveObject(const TKey& groupKey, int index) {
    auto it = objects.find(groupKey);
    if (it == objects.end() || index < 0 || index >= static_cast<int>(it->second.size())) return;
    it->second.erase(it->second.begin() + index);
    if (it->second.empty()) objects.erase(it);
  }

  // Removes a value from the list of a type; a list left empty goes.
  void RemoveFromCache(const TValue& value, std::type_index type) {
    auto it = cache.find(type);
    if (it == cache.end()) return;
    auto& list = it->second;
    for (auto e = list.begin(); e != list.end(); ++e) {
      if (e->unsafe_ptr() == &value) {
        list.erase(e);
        break;
      }
    }
    if (list.empty()) cache.erase(it);
  }

 private:
  // Hands out a cached value: out of its group's list (the group stays even when it empties),
  // out of the cache, re-created.
  template <class T>
  T* TakeFromCache(TValue& value, std::vector<eng::Ref<TValue>>& groupList, std::type_index type) {
    for (auto e = groupList.begin(); e != groupList.end(); ++e) {
      if (e->unsafe_ptr() == &value) {
        groupList.erase(e);
        break;
      }
    }
    RemoveFromCache(value, type);
    T& typed = static_cast<T&>(value);
    typed.Create();
    return &typed;
  }
};

}  // namespace sh
