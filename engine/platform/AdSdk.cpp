/*
 * Turns named notifications with a text argument into typed listener calls, and keeps the current
 * SDK in an engine module created on first use. PostNotification hands a task to the main thread,
 * which looks up the SDK and calls Notify; the module also drains a queue of its own when a frame
 * begins, then updates the SDK. Only that queue is guarded by a mutex, so the SDK pointer and the
 * listeners belong to the main thread.
 */
#include "engine/platform/AdSdk.h"

#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopAdSdk.h"

namespace eng {

void AdSdk::Notify(std::string_view event, std::string_view argument) {
  // Searching from position 0 matches a prefix only. The locked pointer keeps the listener alive
  // through the call.
  if (event.rfind("onInterstitial", 0) == 0) {
    auto l = interstitialListener();
    if (!l) return;
    if (event == "onInterstitialLoaded") l->onInterstitialLoaded(argument == "true");
    else if (event == "onInterstitialFailedToLoad") l->onInterstitialFailedToLoad();
    else if (event == "onInterstitialShown") l->onInterstitialShown();
    else if (event == "onInterstitialClosed") l->onInterstitialClosed();
    else if (event == "onInterstitialClicked") l->onInterstitialClicked();
    else LogWarning("Ad SDK: unknown notification ", event);
    return;
  }
  auto l = rewardedListener();
  // Tested before the listener, so an unknown name is logged even when nobody listens.
  if (event.rfind("onRewardedVideo", 0) != 0) {
    LogWarning("Ad SDK: unknown notification ", event);
    return;
  }
  if (!l) return;
  if (event == "onRewardedVideoLoaded") {
    l->onRewardedVideoLoaded();
  } else if (event == "onRewardedVideoFailedToLoad") {
    l->onRewardedVideoFailedToLoad();
  } else if (event == "onRewardedVideoShown") {
    l->onRewardedVideoShown();
  } else if (event == "onRewardedVideoFinished") {
    // "amount|name"
    const size_t bar = argument.find('|');
    // "5|gems" gives 5 and "gems"; without a bar the whole text is the amount and the name is
    // empty. Text that stod rejects counts as 0, and the listener is still called.
    double amount = 0;
    try {
      amount = std::stod(std::string(argument.substr(0, bar)));
    } catch (const std::exception&) {
      amount = 0;
    }
    l->onRewardedVideoFinished(amount, bar == std::string_view::npos ? std::string() : std::string(argument.substr(bar + 1)));
  } else if (event == "onRewardedVideoClosed") {
    l->onRewardedVideoClosed(argument == "true");
  } else {
    LogWarning("Ad SDK: unknown notification ", event);
  }
}

namespace {

// Owns the engine's SDK and lets it act once per frame; notifications from other threads wait
// here until the next frame starts.
class AdSdkModule final : public EngineModule {
 public:
  explicit AdSdkModule(std::unique_ptr<AdSdk> sdk) : engine_(Engine::Get()), sdk_(std::move(sdk)) {}
  int order() const override { return -49; }
  void FrameBegin() override {
    std::vector<std::pair<std::string, std::string>> due;
    {
      // Swapping frees the lock before listeners run: a Post from one of them would otherwise
      // block on this mutex. Its entry waits for the next frame.
      std::lock_guard lock(mutex_);
      due.swap(posted_);
    }
    for (auto& [event, argument] : due) sdk_->Notify(event, argument);
    sdk_->Update(engine_.realtimeSinceStartup());
  }
  AdSdk& sdk() { return *sdk_; }
  // Destroys the previous SDK with its listener registrations, so references from Get() end here.
  void Replace(std::unique_ptr<AdSdk> sdk) { sdk_ = std::move(sdk); }
  void Post(std::string event, std::string argument) {
    std::lock_guard lock(mutex_);
    posted_.emplace_back(std::move(event), std::move(argument));
  }

 private:
  Engine& engine_;
  std::unique_ptr<AdSdk> sdk_;
  std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> posted_;
};

AdSdkModule& Module() {
  Engine& e = Engine::Get();
  if (auto* m = e.GetModule<AdSdkModule>()) return *m;
  return e.AddModule<AdSdkModule>(std::make_unique<DesktopAdSdk>());
}

}  // namespace

namespace Ads {

AdSdk& Get() { return Module().sdk(); }

void Set(std::unique_ptr<AdSdk> sdk) {
  if (!sdk) sdk = std::make_unique<DesktopAdSdk>();
  Module().Replace(std::move(sdk));
}

void PostNotification(std::string event, std::string argument) {
  // From a Java thread: hand it to the main thread, which owns the module.
  if (Engine* e = Engine::TryGet()) {
    e->PostToMainThread([event = std::move(event), argument = std::move(argument)] {
      // Checked again because the engine may be gone by the time the task runs; an SDK set in
      // between receives the notification.
      if (Engine::TryGet()) Get().Notify(event, argument);
    });
  }
}

}  // namespace Ads
}  // namespace eng
