/*
 * Keeps prefabs by name in a map reached through EngineLocal and instantiates them by creating a
 * root, placing it and running its builder.
 */
#include "engine/core/Prefab.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/EngineLocal.h"

namespace eng {

// The root is placed before the builder runs. Without a builder, the bare root is still returned.
GameObject& Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
  Engine::BuildScope scope;
  GameObject& root = CreateObject(prefab.name, parent);
  root.transform().SetPositionAndRotation(position, rotation);
  if (prefab.build) {
    prefab.build(root);
  } else {
    LogError("Prefab '", prefab.name, "' has no builder");
  }
  return root;
}

namespace Prefabs {
namespace {
std::map<std::string, Prefab>& Map() { return EngineLocal<std::map<std::string, Prefab>>(); }
}  // namespace
void Register(Prefab prefab) {
  std::string n = prefab.name;
  Map()[n] = std::move(prefab);
}
const Prefab* Find(const std::string& name) {
  auto it = Map().find(name);
  return it == Map().end() ? nullptr : &it->second;
}
}  // namespace Prefabs
}  // namespace eng
