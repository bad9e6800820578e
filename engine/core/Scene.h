#pragma once
// Scenes: a registry of scene builders by build index and name, the active scene, and loading
// at the end of the frame. Everything that is not persistent dies with its scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace eng {

class GameObject;
class Engine;

class Scene {
 public:
  Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> rootObjects() const;

 private:
  friend class SceneManager;
  int buildIndex_;
  std::string name_;
  bool loaded_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// Process-wide list of the game's scenes, filled by the content at start-up.
namespace SceneRegistry {
void Register(int buildIndex, std::string name, SceneBuilder builder);
int count();  // highest registered index + 1
bool Has(int buildIndex);
int IndexOf(std::string_view name);  // -1 when absent
const std::string& NameOf(int buildIndex);
const SceneBuilder* BuilderOf(int buildIndex);
void Clear();
}  // namespace SceneRegistry

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Asks for a load at the end of this frame; false (with a log line) for an unknown scene.
  bool LoadScene(int buildIndex);
  bool LoadScene(std::string_view name);
  // Loads at once (start-up and tests); the previous scene's objects are destroyed first.
  bool LoadSceneNow(int buildIndex);
  // A scene that is not in the registry, built by the given function (tests).
  void LoadSceneNow(std::string name, const SceneBuilder& builder);

  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  int sceneCountInBuildSettings() const { return SceneRegistry::count(); }
  bool hasPendingLoad() const { return pending_ >= 0; }

  Event<Scene&> sceneLoaded;
  Event<Scene&> sceneUnloading;

 private:
  friend class Engine;
  void ProcessPending();
  void DoLoad(int buildIndex, std::string name, const SceneBuilder& builder);

  Engine& engine_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Scene>> retired_;
  int pending_ = -1;
};

}  // namespace eng
