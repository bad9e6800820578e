/*
 * Implements the part of a component that depends on its owner and the engine: enabling,
 * destruction checks, routines and named messages. Most calls go through owner_, so they need the
 * component to be attached to an object first.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled)
    if (Engine* e = Engine::TryGet()) e->MarkStartsPending();
  // Before Awake or after a destroy request only the flag changes and no hook runs.
  if (!awoken_ || destroyRequested_) return;
  if (enabled && owner_->activeInHierarchy() && !enableDelivered_) {
    // Set before the hook, so an OnEnable that disables its own component still gets the matching
    // OnDisable.
    enableDelivered_ = true;
    OnEnable();
  } else if (!enabled && enableDelivered_) {
    enableDelivered_ = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

bool Component::destroying() const {
  if (destroyRequested_) return true;
  // Walks up from the component's own object, so a dying ancestor counts too.
  for (const Transform* t = &owner_->transform(); t; t = t->parent())
    if (t->gameObject().destroying()) return true;
  return false;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!owner_->activeInHierarchy()) {
    LogWarning("Routine not started: object '", owner_->name(), "' is inactive");
    return {};
  }
  return Engine::Get().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllRoutines() {
  if (Engine* e = Engine::TryGet()) e->routines().StopAllOf(this);
}

void Component::RegisterMessage(std::string method, std::function<void(const std::string&)> handler) {
  messages_.push_back({std::move(method), std::move(handler)});
}

bool Component::HandlesMessage(std::string_view method) const {
  for (const auto& m : messages_)
    if (m.method == method) return true;
  return false;
}

bool Component::ReceiveMessage(std::string_view method, const std::string& argument) {
  bool any = false;
  // Indexing with a fresh size check survives growth of the list; a handler added for the same
  // name during the call runs in it as well.
  for (size_t i = 0; i < messages_.size(); ++i) {
    if (messages_[i].method != method) continue;
    auto handler = messages_[i].handler;  // a handler may register more
    if (handler) handler(argument);
    any = true;
  }
  return any;
}

}  // namespace eng
