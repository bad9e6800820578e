#pragma once
// Resources by path, as the game names them ("Sounds/click", "Fonts/Russian",
// "GameData/SerializedGameData"). Files live under the resource folder; a path names a file
// without its extension. Modules register typed loaders (audio clips, fonts, textures); prefab
// resources are named builders registered by the content.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineLocal.h"
#include "engine/core/Prefab.h"

namespace eng::Resources {

const std::filesystem::path& Root();
void SetRoot(const std::filesystem::path& root);

// The file for a resource path: the exact file if it exists, else the first file in its folder
// whose name without extension matches.
std::optional<std::filesystem::path> FindFile(const std::string& path);
// Resource paths (without extensions) of the files directly in a folder, sorted.
std::vector<std::string> ListFolder(const std::string& folder);

// Prefab resources.
void RegisterPrefab(const std::string& path, Prefab prefab);
const Prefab* LoadPrefab(const std::string& path);
std::vector<std::string> ListPrefabs(const std::string& folder);

// Typed loading: Load<T>(path) asks the loader registered for T once per path and caches the
// result (also a failure, as null, with one log line from the loader).
template <class T>
struct Loader {
  static std::function<std::shared_ptr<T>(const std::string& path)>& fn() {
    static std::function<std::shared_ptr<T>(const std::string&)> f;
    return f;
  }
  // What this engine has loaded (a new engine loads afresh from its own resource folder).
  static std::map<std::string, std::shared_ptr<T>>& cache() {
    return EngineLocal<std::map<std::string, std::shared_ptr<T>>>();
  }
};

template <class T>
void SetLoader(std::function<std::shared_ptr<T>(const std::string& path)> loader) {
  Loader<T>::fn() = std::move(loader);
  Loader<T>::cache().clear();
}

template <class T>
std::shared_ptr<T> Load(const std::string& path) {
  auto& cache = Loader<T>::cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto& fn = Loader<T>::fn();
  std::shared_ptr<T> r = fn ? fn(path) : nullptr;
  cache[path] = r;
  return r;
}

template <class T>
std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
  std::vector<std::shared_ptr<T>> out;
  for (auto& p : ListFolder(folder))
    if (auto r = Load<T>(p)) out.push_back(r);
  return out;
}

template <class T>
void Unload() { Loader<T>::cache().clear(); }

}  // namespace eng::Resources
