#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/EngineLocal.h"

namespace eng {

Engine* Engine::current_ = nullptr;

namespace {
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

namespace detail {
namespace {
uint64_t generation = 0;
}
uint64_t EngineGeneration() { return generation; }
void NextEngineGeneration() { ++generation; }
size_t NextTypeSlot() {
  static size_t next = 0;
  return next++;
}
}  // namespace detail

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  detail::NextEngineGeneration();  // engine-local state starts from its defaults
  if (current_) LogError("A second engine was created; the first stops being current");
  current_ = this;
  startReal_ = Now();
  Random::InitState(config_.seed);
  Preferences::Detach();
  Files::SetDataDir(config_.dataDir.empty() ? Files::DefaultDataDir(config_.applicationId)
                                           : std::filesystem::path(config_.dataDir));
  if (!config_.resourceDir.empty()) Resources::SetRoot(config_.resourceDir);
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  Shutdown();
  // Tear down every object (persistent ones too), then the modules.
  buildDepth_ = 0;
  routines_.StopAll();
  std::vector<GameObject*> roots = FindAllRoots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyNow(*it);
  objects_.clear();
  emptyObjectSlots_ = 0;
  components_.clear();
  MarkHookSlotsStale();
  ComponentsChanged();
  while (!modules_.empty()) modules_.pop_back();
  moduleBySlot_.clear();
  Preferences::Detach();
  if (current_ == this) current_ = nullptr;
}

Engine& Engine::Get() { return *current_; }
Engine* Engine::TryGet() { return current_; }

double Engine::realtimeSinceStartup() const {
  if (config_.headless) return time_.unscaledTime;
  return Now() - startReal_;
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject& ref = *obj;
  ref.engineSlot_ = objects_.size();
  objects_.push_back(std::move(obj));
  if (parent) {
    ref.transform().SetParent(parent, false);
  } else {
    ref.scene_ = &scenes_->activeScene();
  }
  return ref;
}

std::vector<GameObject*> Engine::FindAllRoots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o && !o->transform().parent()) out.push_back(o.get());
  return out;
}

void Engine::Register(Component& c) {
  c.engineSlot_ = components_.size();
  components_.push_back(&c);
  // A new component is no hook's idle one yet; one on an inactive object joins on activation.
  if (c.gameObject().activeInHierarchy())
    for (HookSlots& h : hookSlots_)
      if (!h.stale) h.slots.push_back(static_cast<uint32_t>(c.engineSlot_));
  ComponentsChanged();
  pendingStart_.push_back(Ref<Component>(&c));
  startsPending_ = true;
  if (buildDepth_ > 0) {
    pendingAwake_.push_back(Ref<Component>(&c));
    return;
  }
  if (c.gameObject().activeInHierarchy()) WakeComponent(c);
}

void Engine::WakeComponent(Component& c) {
  if (c.awoken_ || c.destroyRequested_) return;
  c.awoken_ = true;
  c.Awake();
  if (c.alive() && !c.destroyRequested_ && c.enabled_ && c.gameObject().activeInHierarchy() && !c.enableDelivered_) {
    c.enableDelivered_ = true;
    c.OnEnable();
  }
}

Engine::BuildScope::BuildScope() {
  if (Engine* e = Engine::TryGet()) ++e->buildDepth_;
}

Engine::BuildScope::~BuildScope() {
  Engine* e = Engine::TryGet();
  if (!e || --e->buildDepth_ > 0) return;
  // Wake in creation order; components made by these calls wake at once.
  auto pending = std::move(e->pendingAwake_);
  e->pendingAwake_.clear();
  for (auto& r : pending)
    if (Component* c = r.get(); c && c->gameObject().activeInHierarchy()) e->WakeComponent(*c);
}

void Engine::OnActiveChanged(GameObject& object, bool nowActive) {
  if (nowActive) {
    startsPending_ = true;
    HookCandidatesJoined();
  } else {
    MarkHookSlotsStale();  // what went out is left out next time
  }
  const size_t first = activeWalk_.size();
  object.CollectDepthFirst(activeWalk_, true);
  const size_t end = activeWalk_.size();
  for (size_t i = first; i < end; ++i) {
    const GameObject* o = activeWalk_[i];
    if (o != &object && !o->activeSelf()) continue;  // this branch did not change
    // A descendant whose own flag is off is skipped, but so are its children: check the chain.
    bool chainOn = true;
    for (const Transform* t = &o->transform(); t && t != &object.transform(); t = t->parent())
      if (!t->gameObject().activeSelf()) { chainOn = false; break; }
    if (!chainOn) continue;
    for (const auto& up : o->components_) {
      Component& c = *up;
      if (c.destroyRequested_) continue;
      if (nowActive) {
        if (!c.awoken_) {
          if (buildDepth_ == 0) WakeComponent(c);
        } else if (c.enabled_ && !c.enableDelivered_) {
          c.enableDelivered_ = true;
          c.OnEnable();
        }
      } else {
        routines_.StopAllOf(&c);
        if (c.enableDelivered_) {
          c.enableDelivered_ = false;
          c.OnDisable();
        }
      }
    }
  }
  activeWalk_.resize(first);
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
  if (!object || !object->alive()) return;
  if (delaySeconds > 0) {
    timedDestroys_.push_back({Ref<GameObject>(object), time_.time + delaySeconds});
    return;
  }
  if (object->destroyRequested_) return;
  object->destroyRequested_ = true;
  destroyObjects_.push_back(Ref<GameObject>(object));
}

void Engine::Destroy(Component* component) {
  if (!component || !component->alive() || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  destroyComponents_.push_back(Ref<Component>(component));
}

void Engine::DestroyImmediate(GameObject* object) {
  if (object && object->alive()) DestroyNow(object);
}

void Engine::DestroyImmediate(Component* component) {
  if (!component || !component->alive()) return;
  component->destroyRequested_ = true;
  DestroyComponentNow(component);
}

void Engine::DestroyComponentNow(Component* c) {
  if (!c->alive()) return;
  c->destroyRequested_ = true;
  routines_.StopAllOf(c);
  if (c->enableDelivered_) {
    c->enableDelivered_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  c->MarkDead();
  ForgetComponent(c);
  GameObject& o = *c->owner_;
  auto& list = o.components_;
  auto cit = std::find_if(list.begin(), list.end(), [&](auto& u) { return u.get() == c; });
  if (cit != list.end()) {
    std::unique_ptr<Component> doomed = std::move(*cit);
    list.erase(cit);
  }
}

void Engine::DestroyNow(GameObject* object) {
  if (!object->alive()) return;
  object->destroyRequested_ = true;
  // Children first, so that parts go before the body that holds them.
  std::vector<Transform*> kids = object->transform().children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) DestroyNow(&(*it)->gameObject());
  for (auto& c : object->components_) c->destroyRequested_ = true;
  for (size_t i = object->components_.size(); i-- > 0;) {
    if (i >= object->components_.size()) continue;
    Component* c = object->components_[i].get();
    routines_.StopAllOf(c);
    if (c->enableDelivered_) {
      c->enableDelivered_ = false;
      c->OnDisable();
    }
  }
  for (size_t i = object->components_.size(); i-- > 0;) {
    if (i >= object->components_.size()) continue;
    Component* c = object->components_[i].get();
    if (c->awoken_) c->OnDestroy();
    c->MarkDead();
    ForgetComponent(c);
  }
  object->components_.clear();
  object->transform().DetachFromParent();
  for (Transform* child : object->transform().children()) child->parent_ = nullptr;
  object->transform_.children_.clear();
  object->MarkDead();
  // The slot is left empty (the list keeps its creation order) and closed at the end of the frame.
  const size_t slot = object->engineSlot_;
  if (slot < objects_.size() && objects_[slot].get() == object) {
    objects_[slot].reset();
    ++emptyObjectSlots_;
  }
}

void Engine::ForgetComponent(Component* c) {
  const size_t slot = c->engineSlot_;
  if (slot < components_.size() && components_[slot] == c) {
    components_[slot] = nullptr;
    componentsDirty_ = true;
    ComponentsChanged();
  }
}

void Engine::CompactObjects() {
  if (emptyObjectSlots_ == 0) return;
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->engineSlot_ = i;
  emptyObjectSlots_ = 0;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  Transform& root = object.transform().root();
  root.gameObject().persistent_ = true;
  root.gameObject().scene_ = &scenes_->persistentScene();
}

bool Engine::IsPersistent(const GameObject& object) const {
  return object.scene() == &const_cast<SceneManager&>(*scenes_).persistentScene();
}

GameObject* Engine::FindObject(std::string_view name, bool includeInactive) const {
  for (auto& o : objects_) {
    if (!o || o->destroyRequested_ || o->name() != name) continue;
    if (includeInactive || o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

GameObject* Engine::FindObjectWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o && !o->destroyRequested_ && o->tag() == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

void Engine::ProcessDestroys() {
  for (auto it = timedDestroys_.begin(); it != timedDestroys_.end();) {
    if (!it->object) { it = timedDestroys_.erase(it); continue; }
    if (time_.time >= it->at) {
      Destroy(it->object.get());
      it = timedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // Destroy handlers may ask for more destroys; those happen in this pass too.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& r : comps)
      if (Component* c = r.get()) DestroyComponentNow(c);
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& r : objs)
      if (GameObject* o = r.get()) DestroyNow(o);
  }
}

void Engine::UnloadSceneObjects(Scene& scene) {
  for (auto& m : modules_) m->SceneUnloading(scene);
  std::vector<GameObject*> doomed;
  for (GameObject* o : FindAllRoots())
    if (o->scene() == &scene) doomed.push_back(o);
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) DestroyNow(*it);
  CompactComponents();
  for (auto& m : modules_) m->SceneUnloaded(scene);
}

void Engine::NotifySceneLoaded(Scene& scene) {
  for (auto& m : modules_) m->SceneLoaded(scene);
}

void Engine::CompactComponents() {
  CompactObjects();
  if (!componentsDirty_) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->engineSlot_ = i;
  componentsDirty_ = false;
  MarkHookSlotsStale();
}

// ---------------------------------------------------------------- frame

Engine::HookSlots& Engine::HookSlotsOf(uint8_t hook) {
  HookSlots& h = hookSlots_[hook == Component::kIdleFixedUpdate ? 0 : hook == Component::kIdleUpdate ? 1 : 2];
  if (h.stale) {
    h.slots.clear();
    for (size_t i = 0; i < components_.size(); ++i)
      if (const Component* c = components_[i];
          c && !(c->idleHooks_ & hook) && c->enabled_ && !c->destroyRequested_ && c->gameObject().activeInHierarchy())
        h.slots.push_back(static_cast<uint32_t>(i));
    h.stale = false;
  }
  return h;
}

template <class F>
void Engine::ForEachComponent(uint8_t hook, F&& f) {
  HookSlots& h = HookSlotsOf(hook);
  // Components added during the pass wait for the next; the slots stay put until the end of the
  // frame (destroyed components leave theirs empty).
  const size_t total = components_.size();
  const uint64_t generation = hookGeneration_;
  bool idleMet = false;
  // Calls the component in `slot` if it runs.
  auto visit = [&](size_t slot) {
    Component* c = components_[slot];
    if (!c) return;
    if (c->idleHooks_ & hook) {
      idleMet = true;
      return;
    }
    if (!c->started_ || c->destroyRequested_ || !c->enabled_) return;
    if (!c->gameObject().activeInHierarchy()) return;
    f(*c);
    if (c == components_[slot] && (c->idleHooks_ & hook)) idleMet = true;
  };
  const size_t n = h.slots.size();
  size_t next = 0;  // the first slot not yet looked at
  for (size_t k = 0; k < n && hookGeneration_ == generation; ++k) {
    const size_t slot = h.slots[k];
    visit(slot);
    next = slot + 1;
  }
  if (hookGeneration_ != generation) {
    // Something was activated or enabled by a call of this pass: the rest of the slots are
    // walked one by one, so that a component it switched on further down is still called.
    for (size_t slot = next; slot < total; ++slot) visit(slot);
  }
  if (idleMet) h.stale = true;
}

template <class F>
void Engine::ForEachModule(F&& f) {
  std::vector<EngineModule*> snapshot;
  snapshot.reserve(modules_.size());
  for (auto& m : modules_) snapshot.push_back(m.get());
  for (EngineModule* m : snapshot) f(*m);
}

void Engine::FlushStarts() {
  // Waiting components (on inactive objects, disabled) are looked at again only after something
  // was created, enabled or activated. Components created by Start calls start in the same
  // flush, behind the ones that made them, so that a spawner's whole spawn is set up before the
  // next physics step; a Start that keeps creating starters is cut off after kMaxRounds rounds
  // (the rest start at the next flush).
  constexpr int kMaxRounds = 64;
  for (int round = 0; round < kMaxRounds; ++round) {
    if (pendingStart_.empty() || !startsPending_) return;
    startsPending_ = false;
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    std::vector<Ref<Component>> keep;
    for (auto& r : pending) {
      Component* c = r.get();
      if (!c || c->started_) continue;
      if (!c->awoken_ || !c->isActiveAndEnabled() || c->destroyRequested_) {
        keep.push_back(r);
        continue;
      }
      c->started_ = true;
      c->Start();
    }
    // Components created by Start calls join the list behind the ones still waiting.
    keep.insert(keep.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_ = std::move(keep);
  }
  if (startsPending_ && !pendingStart_.empty())
    LogWarning("Start calls kept creating components for ", kMaxRounds, " rounds; the rest start later");
}

void Engine::PostToMainThread(std::function<void()> action) {
  std::lock_guard lock(postMutex_);
  posts_.push_back(std::move(action));
}

void Engine::PostMessage(std::string objectName, std::string method, std::string argument) {
  std::lock_guard lock(postMutex_);
  messages_.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

void Engine::DeliverPosts() {
  std::vector<std::function<void()>> posts;
  std::vector<HostMessage> messages;
  {
    std::lock_guard lock(postMutex_);
    posts.swap(posts_);
    messages.swap(messages_);
  }
  for (auto& p : posts) p();
  for (auto& m : messages) {
    GameObject* target = FindObject(m.object);
    if (!target) {
      LogWarning("Message ", m.method, " for missing object '", m.object, "' dropped");
      continue;
    }
    if (!target->SendMessage(m.method, m.argument))
      LogWarning("Object '", m.object, "' has no handler for ", m.method);
  }
}

void Engine::Frame(double realDeltaTime) {
  TimeState& t = time_;
  float real = static_cast<float>(std::max(0.0, realDeltaTime));
  t.unscaledDeltaTime = real;
  t.unscaledTime += real;
  t.deltaTime = std::min(real, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  ++t.frameCount;

  // 1. input, posts, host messages
  ForEachModule([](EngineModule& m) { m.FrameBegin(); });
  DeliverPosts();

  // 2. physics steps in game time. Whatever was created before a step moves anything (during
  // input, in the last frame's updates, by the step before in its contact calls and fixed-step
  // routines, or by this step's physics-step calls) has had its first-frame call.
  t.accumulator += t.deltaTime;
  const double fixed = t.fixedDeltaTime;
  while (t.accumulator >= fixed - 1e-9) {
    FlushStarts();
    t.accumulator -= fixed;
    t.fixedTime += fixed;
    t.inFixedStep = true;
    ForEachComponent(Component::kIdleFixedUpdate, [](Component& c) { c.FixedUpdate(); });
    FlushStarts();
    ForEachModule([&](EngineModule& m) { m.PhysicsStep(static_cast<float>(fixed)); });
    routines_.Tick(RoutineScheduler::Phase::FixedStep);
    t.inFixedStep = false;
  }
  if (t.accumulator < 0) t.accumulator = 0;
  ForEachModule([](EngineModule& m) { m.FixedStepsDone(); });

  // 3. first frames, then per-frame calls
  FlushStarts();
  ForEachComponent(Component::kIdleUpdate, [](Component& c) { c.Update(); });

  // 4. routines
  routines_.Tick(RoutineScheduler::Phase::Update);

  // 5. after-frame calls, rendering, end of frame
  ForEachComponent(Component::kIdleLateUpdate, [](Component& c) { c.LateUpdate(); });
  ForEachModule([](EngineModule& m) { m.Render(); });
  routines_.Tick(RoutineScheduler::Phase::EndOfFrame);
  ForEachModule([](EngineModule& m) { m.FrameEnd(); });
  onFrameEnd.Invoke();

  // 6. destroys, scene load
  ProcessDestroys();
  CompactComponents();
  scenes_->ProcessPending();
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count && !quitRequested_; ++i) Frame();
}

void Engine::RunGameSeconds(double seconds, int maxFrames) {
  double end = time_.time + seconds;
  for (int i = 0; i < maxFrames && time_.time < end - 1e-9 && !quitRequested_; ++i) Frame();
}

bool Engine::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (predicate()) return true;
    if (quitRequested_) return false;
    Frame();
  }
  return predicate();
}

void Engine::RequestQuit() { quitRequested_ = true; }

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = components_[i]; c && c->awoken_) c->OnApplicationQuit();
  onQuit.Invoke();
  Preferences::Save();
}

}  // namespace eng
