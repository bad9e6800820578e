/*
 * Records host calls and runs the handlers registered for them, with one mutex guarding the method
 * table and both logs. The getters return copies, so a caller can read them while other threads
 * keep calling.
 */
#include "engine/platform/ScriptedHost.h"

#include <algorithm>

namespace eng {

void ScriptedHost::Implement(std::string method, Handler handler) {
  std::lock_guard lock(mutex_);
  // Implementing the same method again replaces its handler.
  methods_[std::move(method)] = std::move(handler);
}

std::vector<HostCall> ScriptedHost::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

int ScriptedHost::CountCalls(std::string_view method) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const HostCall& c) { return c.method == method; }));
}

std::vector<std::string> ScriptedHost::openedUris() const {
  std::lock_guard lock(mutex_);
  return uris_;
}

bool ScriptedHost::OpenUri(const std::string& uri) {
  std::lock_guard lock(mutex_);
  // A refused URI is not recorded.
  if (!opensUris) return false;
  uris_.push_back(uri);
  return true;
}

bool ScriptedHost::Invoke(std::string_view method, std::span<const std::string> args) {
  HostCall call{std::string(method), std::vector<std::string>(args.begin(), args.end())};
  Handler handler;
  bool has = false;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
    auto it = methods_.find(method);
    if (it != methods_.end()) {
      has = true;
      // Copied, so a concurrent Implement cannot replace the handler while it runs. `has` is kept
      // apart because a method with an empty handler still counts as present.
      handler = it->second;
    }
  }
  if (handler) handler(call);  // outside the lock: a handler may call the host again
  return has;
}

}  // namespace eng
