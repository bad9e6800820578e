/*
 * Keeps a table of scene builders by build index and carries out the change from one scene to the
 * next. A request by index or name is checked against the table and only noted in pending_;
 * ProcessPending later takes it through LoadSceneNow to DoLoad, which tears down the old scene and
 * builds the new one.
 */
#include "engine/core/Scene.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/EngineLocal.h"

namespace eng {

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> out;
  Engine* e = Engine::TryGet();
  if (!e) return out;
  for (GameObject* o : e->FindAllRoots())
    if (o->scene() == this) out.push_back(o);
  return out;
}

namespace SceneRegistry {
namespace {
struct Entry {
  std::string name;
  SceneBuilder builder;
};
std::map<int, Entry>& Map() { return EngineLocal<std::map<int, Entry>>(); }
}  // namespace
void Register(int buildIndex, std::string name, SceneBuilder builder) {
  Map()[buildIndex] = Entry{std::move(name), std::move(builder)};
}
// The map is ordered by index, so its last key is the highest: scenes at 0 and 4 give 5, the gap
// included.
int count() { return Map().empty() ? 0 : Map().rbegin()->first + 1; }
bool Has(int i) { return Map().count(i) > 0; }
// With duplicate names the lowest index wins, as the map is walked in key order.
int IndexOf(std::string_view name) {
  for (auto& [i, e] : Map())
    if (e.name == name) return i;
  return -1;
}
const std::string& NameOf(int i) {
  static const std::string empty;
  auto it = Map().find(i);
  return it == Map().end() ? empty : it->second.name;
}
const SceneBuilder* BuilderOf(int i) {
  auto it = Map().find(i);
  return it == Map().end() ? nullptr : &it->second.builder;
}
void Clear() { Map().clear(); }
}  // namespace SceneRegistry

SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      active_(std::make_unique<Scene>(-1, "Untitled")),
      persistent_(std::make_unique<Scene>(-2, "DontDestroyOnLoad")) {
  active_->loaded_ = true;
  persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

bool SceneManager::LoadScene(int buildIndex) {
  if (!SceneRegistry::Has(buildIndex)) {
    LogError("Scene with build index ", buildIndex, " is not in the build");
    return false;
  }
  pending_ = buildIndex;
  return true;
}

bool SceneManager::LoadScene(std::string_view name) {
  int i = SceneRegistry::IndexOf(name);
  if (i < 0) {
    LogError("Scene '", name, "' is not in the build");
    return false;
  }
  return LoadScene(i);
}

bool SceneManager::LoadSceneNow(int buildIndex) {
  const SceneBuilder* b = SceneRegistry::BuilderOf(buildIndex);
  if (!b) {
    LogError("Scene with build index ", buildIndex, " is not in the build");
    return false;
  }
  // Runs from a copy, so a builder that registers its index again or clears the table does not
  // destroy the function being run.
  SceneBuilder builder = *b;
  DoLoad(buildIndex, SceneRegistry::NameOf(buildIndex), builder);
  return true;
}

void SceneManager::LoadSceneNow(std::string name, const SceneBuilder& builder) { DoLoad(-1, std::move(name), builder); }

void SceneManager::ProcessPending() {
  if (pending_ < 0) return;
  int i = pending_;
  // Cleared before the load, so a LoadScene call made by the builder or a handler stays pending
  // for the next pass.
  pending_ = -1;
  LoadSceneNow(i);
}

void SceneManager::DoLoad(int buildIndex, std::string name, const SceneBuilder& builder) {
  Scene& old = *active_;
  // Handlers run before the old scene's objects are unloaded.
  sceneUnloading.Invoke(old);
  engine_.UnloadSceneObjects(old);
  old.loaded_ = false;
  // The old Scene stays allocated as long as the manager, so references to it remain valid.
  retired_.push_back(std::move(active_));
  // What the new scene draws depends on its load alone, not on what came before it.
  Random::StartLoad();
  // Made active before the builder runs, so activeScene() already gives the new scene, not yet
  // marked loaded.
  active_ = std::make_unique<Scene>(buildIndex, std::move(name));
  {
    Engine::BuildScope scope;
    if (builder) builder(*active_);
  }
  active_->loaded_ = true;
  engine_.NotifySceneLoaded(*active_);
  sceneLoaded.Invoke(*active_);
}

}  // namespace eng
