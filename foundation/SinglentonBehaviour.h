#pragma once
// Per-class singletons of scene components. A component class T that derives from
// SinglentonBehaviour<T> has one live instance, reachable from anywhere through T::instance():
// the first active T found in the loaded scenes, or, when there is none, one created on demand
// on a child of the persistent holder object "AutoSinglentons".
//
//   class RoutineManager : public SinglentonBehaviour<RoutineManager> { ... };
//   RoutineManager::instance().RunAction(...);        // find or create
//   if (auto* m = RoutineManager::InstanceIfExist())  // find only
//
// A subclass that overrides Awake or OnDestroy calls the SinglentonBehaviour<T> version first;
// that is where the instance announces itself and leaves. Once per instance, the components of
// the instance's object get AwakeSinglenton(): every ISinglentonBehaviour through the virtual
// below, every other component through a registered "AwakeSinglenton" message.
#include <string>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace sh {

class ISinglentonBehaviour {
 public:
  virtual ~ISinglentonBehaviour() = default;
  virtual bool isSinglentonObject() const = 0;
  // The one-time notice sent to the instance's object when it becomes the instance.
  virtual void AwakeSinglenton() {}
};

namespace singlenton_detail {
// The class name without namespaces ("RoutineManager") and the full name ("sh::RoutineManager").
std::string TypeName(const std::type_info& type);
std::string FullTypeName(const std::type_info& type);
// The shared holder of created singletons: found by name or made (persistent) on first use.
eng::Transform& AutocreateRoot();
// Sends AwakeSinglenton to every component of the object.
void SendAwakeSinglenton(eng::GameObject& object);
inline constexpr const char* kAutocreateRoomName = "AutoSinglentons";
}  // namespace singlenton_detail

// The class-wide state of one singleton class T; lives for the whole program run.
template <class T>
struct SceneSinglenton {
  static SceneSinglenton& Get() {
    static SceneSinglenton state;
    return state;
  }
  eng::Ref<T> _instance;
  const std::type_info* _myType = &typeid(T);
  int _GlobalInstanceCount = 0;
  bool _awakeSinglentonCalled = false;
  std::string autocreateRoomName = singlenton_detail::kAutocreateRoomName;
};

template <class T>
class SinglentonBehaviour : public eng::Component, public ISinglentonBehaviour {
 public:
  // Find or create.
  static T& instance() { return *GetSinglenton(true); }
  // Find, never create; null when there is none.
  static T* InstanceIfExist() { return GetSinglenton(false); }
  // Makes sure the instance exists.
  static void ActivateSinglentonInstance() { (void)GetSinglenton(true); }

  bool isSinglentonObject() const override { return true; }

  void Awake() override {
    if (!isSinglentonObject()) return;
    auto& s = State();
    s._GlobalInstanceCount += 1;
    if (s._GlobalInstanceCount < 2)
      s._instance = static_cast<T*>(this);
    else
      eng::LogError("More than one instance of SinglentonBehaviour", singlenton_detail::TypeName(typeid(T)));
    _AwakeSinglenton(s._instance.get());
  }

  void OnDestroy() override {
    if (!isSinglentonObject()) return;
    auto& s = State();
    if (s._GlobalInstanceCount > 0) {
      s._GlobalInstanceCount -= 1;
      if (s._GlobalInstanceCount == 0) {
        s._awakeSinglentonCalled = false;
        s._instance.reset();
      }
    }
  }

  // The live instance; with autoCreate a missing one is made on the holder object.
  static T* GetSinglenton(bool autoCreate) {
    auto& s = State();
    if (T* live = s._instance.get()) return live;
    for (T* candidate : eng::FindObjectsOfType<T>()) {
      if (!candidate->isSinglentonObject()) continue;
      _AwakeSinglenton(candidate);
      s._instance = candidate;
      return candidate;
    }
    if (!autoCreate) return nullptr;

    eng::Transform& root = singlenton_detail::AutocreateRoot();
    eng::GameObject& object = eng::CreateObject(singlenton_detail::TypeName(typeid(T)), &root);
    eng::DontDestroyOnLoad(object);
    eng::LogWarning("Create singlenton : ", singlenton_detail::FullTypeName(typeid(T)));
    object.AddComponent<T>();
    T* created = object.GetComponent<T>();
    if (!created) {
      eng::LogError("Auto created object does not have component ", singlenton_detail::TypeName(typeid(T)));
      return nullptr;
    }
    s._instance = created;
    return created;
  }

  // The count of T components that announced themselves and are not yet destroyed.
  static int globalInstanceCount() { return State()._GlobalInstanceCount; }

 private:
  static SceneSinglenton<T>& State() { return SceneSinglenton<T>::Get(); }

  static void _AwakeSinglenton(T* instance) {
    auto& s = State();
    if (s._awakeSinglentonCalled) return;
    s._awakeSinglentonCalled = true;
    if (!instance) {
      eng::LogError("IT'S A TRAP");
      return;
    }
    singlenton_detail::SendAwakeSinglenton(instance->gameObject());
  }
};

}  // namespace sh
