#pragma once
// A host for tests: it has exactly the methods it is told about, records every call (from any
// thread) and runs a handler per method, which may answer through Host::SendCallback at once or
// from another thread.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/HostActivity.h"

namespace eng {

class ScriptedHost final : public HostActivity {
 public:
  using Handler = std::function<void(const HostCall& call)>;

  std::string_view kind() const override { return "scripted"; }
  // The host has `method`; `handler` (may be empty) runs on every call of it.
  void Implement(std::string method, Handler handler = {});
  // Every call so far, also those of missing methods, in order.
  std::vector<HostCall> calls() const;
  int CountCalls(std::string_view method) const;
  // URIs handed to OpenUri; `opensUris` decides whether this host handles them.
  bool opensUris = false;
  std::vector<std::string> openedUris() const;
  bool OpenUri(const std::string& uri) override;

 protected:
  bool Invoke(std::string_view method, std::span<const std::string> args) override;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Handler, std::less<>> methods_;
  std::vector<HostCall> calls_;
  std::vector<std::string> uris_;
};

}  // namespace eng
