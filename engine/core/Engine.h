#pragma once
// The engine: owns every scene object, runs the frame in the order the game assumes, and hosts
// the modules (physics, rendering, audio, input...) that plug into the frame.
//
// One frame (every component has its Start before the first physics step that moves it):
//  1. modules' FrameBegin (input), main-thread posts and host messages
//  2. fixed steps: Start of new components, FixedUpdate of every component, Start of those it
//     made, modules' PhysicsStep, fixed-step routines; then modules' FixedStepsDone once
//  3. Start of new components (and of those their Starts make), then Update of every component
//  4. routines
//  5. LateUpdate, modules' Render, end-of-frame routines, modules' FrameEnd
//  6. destroys take effect; a requested scene load happens
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace eng {

namespace detail {
size_t NextTypeSlot();
// A small number of its own for each type asked about (where the engine keeps its module or
// its list of components).
template <class T>
size_t TypeSlot() {
  static const size_t slot = NextTypeSlot();
  return slot;
}
}  // namespace detail

// A part of the engine that takes part in every frame. Modules run in ascending `order()`.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual int order() const { return 0; }
  virtual void FrameBegin() {}
  virtual void PhysicsStep(float /*fixedDeltaTime*/) {}
  // Once per frame after the fixed steps (whether or not one ran), before Start and Update.
  virtual void FixedStepsDone() {}
  virtual void Render() {}
  virtual void FrameEnd() {}
  // Before the objects of an unloading scene are destroyed.
  virtual void SceneUnloading(Scene&) {}
  // After the objects of the unloading scene are gone, before the next scene is built: where a
  // module that keeps state across loads starts again from a known one.
  virtual void SceneUnloaded(Scene&) {}
  virtual void SceneLoaded(Scene&) {}
};

struct EngineConfig {
  bool headless = true;
  // Real length of a frame in headless runs (reproducible runs); ignored with a window.
  double headlessFrameTime = 1.0 / 60.0;
  uint64_t seed = 1;
  // Persistent data folder; empty means the user's default folder.
  std::string dataDir;
  // Resource folder; empty means SH_RESOURCES, then "resources" beside the executable.
  std::string resourceDir;
  // What the game calls itself: the window title, the name of the default data folder
  // (~/.local/share/<applicationId>) and the HTTP user agent.
  std::string applicationName = "Game";
  std::string applicationId = "game";
  std::string userAgent = "Game/1.0";
};

struct TimeState {
  float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
  float fixedDeltaTime = 0.02f, maximumDeltaTime = 1.f / 3.f;
  double time = 0, unscaledTime = 0, fixedTime = 0, accumulator = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine (there is one at a time).
  static Engine& Get();
  static Engine* TryGet();

  const EngineConfig& config() const { return config_; }

  // Modules
  template <class T, class... Args> T& AddModule(Args&&... args);
  template <class T> T* GetModule() const;

  // Frames
  void Frame(double realDeltaTime);
  // One frame of the configured headless length.
  void Frame() { Frame(config_.headlessFrameTime); }
  void RunFrames(int count);
  // Frames until `seconds` of game time have passed (or maxFrames ran).
  void RunGameSeconds(double seconds, int maxFrames = 1 << 22);
  // Frames until the predicate holds; false when maxFrames ran out first.
  bool RunUntil(const std::function<bool()>& predicate, int maxFrames);
  void RequestQuit();
  bool quitRequested() const { return quitRequested_; }
  // Calls OnApplicationQuit on every live component and fires onQuit (preferences flush there).
  void Shutdown();

  // Objects
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  void Destroy(GameObject* object, float delaySeconds = 0);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  void DontDestroyOnLoad(GameObject& object);
  bool IsPersistent(const GameObject& object) const;
  template <class T> T* FindObjectOfType(bool includeInactive = false) const;
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Calls f(T&) on each of them without making a list (for per-step code); f must not add or
  // remove components.
  template <class T, class F> void ForEachObjectOfType(F&& f, bool includeInactive = false) const;
  GameObject* FindObject(std::string_view name, bool includeInactive = false) const;
  GameObject* FindObjectWithTag(std::string_view tag) const;
  size_t objectCount() const { return objects_.size() - emptyObjectSlots_; }
  // Every root object of every loaded scene, in creation order.
  std::vector<GameObject*> FindAllRoots() const;

  // While a build scope is open, Awake and OnEnable of new components wait; closing the
  // outermost scope runs them in creation order (a scene or prefab builds complete first).
  class BuildScope {
   public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
  };
  bool building() const { return buildDepth_ > 0; }
  // Something may now be ready for its first frame (a component enabled or activated).
  void MarkStartsPending() {
    startsPending_ = true;
    HookCandidatesJoined();
  }

  // Scenes
  SceneManager& scenes() { return *scenes_; }

  // Routines, time
  RoutineScheduler& routines() { return routines_; }
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  double realtimeSinceStartup() const;

  // Cross-thread: run on the main thread at the start of the next frame.
  void PostToMainThread(std::function<void()> action);
  // Cross-thread: deliver `method(argument)` to the active object named `objectName`.
  void PostMessage(std::string objectName, std::string method, std::string argument);

  Event<> onQuit;
  // After every frame (for tools: screenshots, stats).
  Event<> onFrameEnd;

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class SceneManager;

  void Register(Component& c);
  void WakeComponent(Component& c);
  void OnActiveChanged(GameObject& object, bool nowActive);
  void FlushStarts();
  void ProcessDestroys();
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* c);
  void DeliverPosts();
  void CompactComponents();  // closes the slots of destroyed components and objects
  void CompactObjects();
  void ForgetComponent(Component* c);
  void UnloadSceneObjects(Scene& scene);
  void NotifySceneLoaded(Scene& scene);
  // Calls f on every running component, but not on those whose `hook` is known to do nothing.
  template <class F> void ForEachComponent(uint8_t hook, F&& f);
  // Calls f on every module present when the pass starts; modules attached during the pass
  // (lazily, by the code a module calls) join from the next pass.
  template <class F> void ForEachModule(F&& f);
  // The live components that are a T, in creation order; rebuilt after the component list
  // changed (the scene-wide lookups run many times a frame over thousands of components).
  template <class T> const std::vector<Component*>& ComponentsOfType() const;
  void ComponentsChanged() { ++componentsVersion_; }

  static Engine* current_;
  EngineConfig config_;
  TimeState time_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::vector<EngineModule*> moduleBySlot_;  // by detail::TypeSlot() of the module's type
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; empty where destroyed
  size_t emptyObjectSlots_ = 0;
  std::vector<Component*> components_;  // creation order; null where destroyed
  bool componentsDirty_ = false;
  // Per hook (fixed-step, frame, after-frame call), the slots in `components_` of the enabled
  // components on active objects that are not yet known to leave that hook empty, ascending:
  // most components (colliders, sprites, bodies, anything pooled or hidden) are none of these,
  // and the passes run several times a frame. Made again after the slots moved, after a pass met
  // components found idle, or after something was activated or enabled; when that happens during
  // a pass (`hookGeneration_` moves), the pass walks every remaining slot as before.
  struct HookSlots {
    std::vector<uint32_t> slots;
    bool stale = true;
  };
  HookSlots hookSlots_[3];
  uint64_t hookGeneration_ = 0;
  HookSlots& HookSlotsOf(uint8_t hook);
  void MarkHookSlotsStale() {
    for (HookSlots& h : hookSlots_) h.stale = true;
  }
  void HookCandidatesJoined() {
    ++hookGeneration_;
    MarkHookSlotsStale();
  }
  uint64_t componentsVersion_ = 1;
  struct TypeList {
    uint64_t version = 0;
    std::vector<Component*> components;
  };
  mutable std::vector<TypeList> typeLists_;  // by detail::TypeSlot() of the type
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> pendingAwake_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  struct TimedDestroy {
    Ref<GameObject> object;
    double at;
  };
  std::vector<TimedDestroy> timedDestroys_;
  int buildDepth_ = 0;
  bool startsPending_ = false;
  // The objects an activation change walks, kept for the next one (a change set off inside one
  // walks its own objects after the first's).
  std::vector<const GameObject*> activeWalk_;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  std::unique_ptr<SceneManager> scenes_;
  RoutineScheduler routines_;
  std::mutex postMutex_;
  std::vector<std::function<void()>> posts_;
  struct HostMessage {
    std::string object, method, argument;
  };
  std::vector<HostMessage> messages_;
  double startReal_ = 0;
};

template <class T, class... Args>
T& Engine::AddModule(Args&&... args) {
  auto m = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *m;
  const size_t slot = detail::TypeSlot<T>();
  if (moduleBySlot_.size() <= slot) moduleBySlot_.resize(slot + 1, nullptr);
  moduleBySlot_[slot] = m.get();
  modules_.push_back(std::move(m));
  std::stable_sort(modules_.begin(), modules_.end(), [](auto& a, auto& b) { return a->order() < b->order(); });
  return ref;
}

template <class T>
T* Engine::GetModule() const {
  const size_t slot = detail::TypeSlot<T>();
  return slot < moduleBySlot_.size() ? static_cast<T*>(moduleBySlot_[slot]) : nullptr;
}

template <class T>
const std::vector<Component*>& Engine::ComponentsOfType() const {
  const size_t slot = detail::TypeSlot<T>();
  if (typeLists_.size() <= slot) typeLists_.resize(slot + 1);
  TypeList& list = typeLists_[slot];
  if (list.version != componentsVersion_) {
    list.components.clear();
    for (Component* c : components_)
      if (c && ComponentCast<T>(c)) list.components.push_back(c);
    list.version = componentsVersion_;
  }
  return list.components;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  for (Component* c : ComponentsOfType<T>()) {
    if (c->destroyRequested_) continue;
    if (includeInactive || c->gameObject().activeInHierarchy()) return ComponentCast<T>(c);
  }
  return nullptr;
}

template <class T, class F>
void Engine::ForEachObjectOfType(F&& f, bool includeInactive) const {
  for (Component* c : ComponentsOfType<T>()) {
    if (c->destroyRequested_) continue;
    if (includeInactive || c->gameObject().activeInHierarchy()) f(*ComponentCast<T>(c));
  }
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  ForEachObjectOfType<T>([&out](T& c) { out.push_back(&c); }, includeInactive);
  return out;
}

// Free-function shorthands on the running engine.
inline GameObject& CreateObject(std::string name, Transform* parent = nullptr) {
  return Engine::Get().CreateObject(std::move(name), parent);
}
inline void Destroy(GameObject* o, float delay = 0) { Engine::Get().Destroy(o, delay); }
inline void Destroy(Component* c) { Engine::Get().Destroy(c); }
inline void DontDestroyOnLoad(GameObject& o) { Engine::Get().DontDestroyOnLoad(o); }
template <class T> T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Get().FindObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Get().FindObjectsOfType<T>(includeInactive);
}

}  // namespace eng
