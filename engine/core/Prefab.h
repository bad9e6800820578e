#pragma once
// Prefabs are named builders. Instantiating one builds a fresh hierarchy whose root is named like
// the prefab (so pools group clones by the prefab's name). Awake of the whole hierarchy runs after
// the builder has set every field.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class GameObject;
class Transform;

struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

// Builds the prefab at a world position and rotation, under `parent` when given.
GameObject& Instantiate(const Prefab& prefab, Vec3 position = {}, Quat rotation = {}, Transform* parent = nullptr);

namespace Prefabs {
void Register(Prefab prefab);
const Prefab* Find(const std::string& name);
}  // namespace Prefabs

}  // namespace eng
