/*
 * Keeps the running engine's host in an engine module and routes answers back to that engine. Get,
 * Set and Select reach the module through Module(), which installs it on first use; from then on
 * FrameBegin drives the host. SendCallback goes through a mutex-guarded engine pointer instead,
 * which the module sets when built and clears when destroyed.
 */
#include "engine/platform/Host.h"

#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopHost.h"

namespace eng {
namespace {

// Where callbacks from other threads go: the engine whose host module lives, if any.
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
Engine*& SinkEngine() {
  static Engine* e = nullptr;
  return e;
}

// Owns the engine's host and lets it act once per frame (delayed answers).
class HostModule final : public EngineModule {
 public:
  explicit HostModule(std::unique_ptr<HostActivity> host) : engine_(Engine::Get()), host_(std::move(host)) {
    std::lock_guard lock(SinkMutex());
    SinkEngine() = &engine_;
  }
  ~HostModule() override {
    {
      std::lock_guard lock(SinkMutex());
      // Another module may have registered its engine since; that one must stay.
      if (SinkEngine() == &engine_) SinkEngine() = nullptr;
    }
    // Destroyed after the lock is released: a host that sends a callback while dying would
    // otherwise lock the same non-recursive mutex twice.
    host_.reset();
  }
  int order() const override { return -50; }
  void FrameBegin() override { host_->Update(engine_.realtimeSinceStartup()); }

  HostActivity& host() { return *host_; }
  void Replace(std::unique_ptr<HostActivity> host) { host_ = std::move(host); }

 private:
  Engine& engine_;
  std::unique_ptr<HostActivity> host_;
};

DesktopHost::Settings& DesktopDefaults() {
  static DesktopHost::Settings settings;
  return settings;
}

HostModule& Module() {
  Engine& e = Engine::Get();
  if (auto* m = e.GetModule<HostModule>()) return *m;
  return e.AddModule<HostModule>(std::make_unique<DesktopHost>());
}

}  // namespace

namespace Host {

HostActivity& Get() { return Module().host(); }

void Set(std::unique_ptr<HostActivity> host) {
  // host() dereferences the pointer, so null becomes a host that refuses calls.
  if (!host) host = std::make_unique<NoHost>();
  Module().Replace(std::move(host));
}

std::unique_ptr<HostActivity> Make(std::string_view kind) {
  if (kind == "desktop") return std::make_unique<DesktopHost>();
  if (kind == "none") return std::make_unique<NoHost>();
  return nullptr;
}

void ConfigureDesktop(DesktopHost::Settings settings) { DesktopDefaults() = std::move(settings); }

const DesktopHost::Settings& DesktopSettings() { return DesktopDefaults(); }

bool Select(std::string_view kind) {
  std::unique_ptr<HostActivity> host = Make(kind);
  if (!host) {
    LogError("Unknown host '", kind, "' (desktop or none)");
    return false;
  }
  Set(std::move(host));
  return true;
}

void SendCallback(std::string object, std::string method, std::string value) {
  // Held across PostMessage, so the module's destructor cannot get past clearing the sink while a
  // message is being posted.
  std::lock_guard lock(SinkMutex());
  if (Engine* e = SinkEngine()) {
    e->PostMessage(std::move(object), std::move(method), std::move(value));
  } else {
    LogDebug("Host callback ", method, " for '", object, "' dropped: no engine");
  }
}

}  // namespace Host
}  // namespace eng
