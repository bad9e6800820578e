#pragma once
// State that belongs to one engine. `EngineLocal<T>()` is a T made fresh (value-initialised) the
// first time it is used under each new engine, so that what one engine set up (gravity, ignored
// layer pairs, layer names, scene and prefab registries, event subscribers) never leaks into the
// next one. Used before any engine exists, it belongs to the engine about to be created and is
// reset when that engine starts. Main thread only, like everything that touches the engine.
#include <cstdint>
#include <optional>

namespace eng {
namespace detail {
// Counts the engines created so far.
uint64_t EngineGeneration();
void NextEngineGeneration();
}  // namespace detail

template <class T>
T& EngineLocal() {
  static std::optional<T> value;
  static uint64_t generation = 0;
  const uint64_t now = detail::EngineGeneration();
  if (!value || generation != now) {
    value.emplace();
    generation = now;
  }
  return *value;
}

}  // namespace eng
