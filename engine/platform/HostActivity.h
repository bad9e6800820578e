#pragma once
// The host activity the game runs in: methods called by name with 0 to 3 strings, no result.
// The host answers later, from any thread, by sending a method name and one string to a scene
// object found by name (Host::SendCallback); the engine delivers it on the main thread.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct HostCall {
  std::string method;
  std::vector<std::string> args;
  bool operator==(const HostCall&) const = default;
};

class HostActivity {
 public:
  virtual ~HostActivity() = default;
  // "desktop", "none", "scripted", "jni".
  virtual std::string_view kind() const = 0;

  // Calls `method`; false when the host does not have it (or the call failed). Never waits.
  bool Call(std::string_view method) { return Invoke(method, {}); }
  bool Call(std::string_view method, std::string a) { return CallWith(method, {std::move(a)}); }
  bool Call(std::string_view method, std::string a, std::string b) { return CallWith(method, {std::move(a), std::move(b)}); }
  bool Call(std::string_view method, std::string a, std::string b, std::string c) {
    return CallWith(method, {std::move(a), std::move(b), std::move(c)});
  }

  // Opens a URI through the host (an Android VIEW intent); false when this host cannot, and the
  // desktop opener is used instead. The scheme has been checked already.
  virtual bool OpenUri(const std::string& /*uri*/) { return false; }
  // Once per frame on the main thread, with the engine's real time.
  virtual void Update(double /*realTime*/) {}

 protected:
  // The call itself, with 0 to 3 arguments.
  virtual bool Invoke(std::string_view method, std::span<const std::string> args) = 0;

 private:
  bool CallWith(std::string_view method, std::vector<std::string> args) { return Invoke(method, args); }
};

// A host that implements nothing (--host none): every call reports a missing method.
class NoHost final : public HostActivity {
 public:
  std::string_view kind() const override { return "none"; }

 protected:
  bool Invoke(std::string_view, std::span<const std::string>) override { return false; }
};

}  // namespace eng
