#pragma once
// The event of a UI control (a button's click, a toggle's or slider's change). It keeps two
// lists: handlers set up with the scene (persistent) and handlers added while the game runs.
// RemoveAllListeners clears only the second list, so code that replaces its own handlers never
// drops what the scene wired. Invoking runs the persistent handlers first, then the others, each
// list in the order of adding.
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace eng::ui {

template <class... Args>
class UIEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Handlers added while running.
  SubscriptionId AddListener(Handler h) { return runtime_.Subscribe(std::move(h)); }
  void RemoveListener(SubscriptionId id) { runtime_.Unsubscribe(id); }
  void RemoveAllListeners() { runtime_.Clear(); }
  size_t listenerCount() const { return runtime_.count(); }

  // Handlers set up with the scene (scene and prefab builders).
  SubscriptionId AddPersistentListener(Handler h) { return persistent_.Subscribe(std::move(h)); }
  void RemovePersistentListener(SubscriptionId id) { persistent_.Unsubscribe(id); }
  size_t persistentListenerCount() const { return persistent_.count(); }

  void Invoke(Args... args) const {
    persistent_.Invoke(args...);
    runtime_.Invoke(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  Event<Args...> persistent_;
  Event<Args...> runtime_;
};

}  // namespace eng::ui
