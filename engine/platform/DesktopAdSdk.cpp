/*
 * Imitates an ad network with timers instead of real ads. Initialize schedules a load, Update
 * completes it once the time has come, Show opens an ad with an end time, and a later Update
 * closes it through Finish. Results reach the listeners through Notify, synchronously from within
 * these calls. The cache mask is read when the load completes, so SetAutoCache has no effect on
 * what is loaded after that until another Initialize.
 */
#include "engine/platform/DesktopAdSdk.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
const char* TypeName(int adTypes) {
  if (adTypes == AdTypes::rewardedVideo) return "rewarded video";
  if (adTypes == AdTypes::interstitial) return "interstitial";
  return "ad";
}
}  // namespace

double DesktopAdSdk::Now() const {
  const Engine* e = Engine::TryGet();
  // Without an engine, time stands at the last Update.
  return e ? e->realtimeSinceStartup() : now_;
}

void DesktopAdSdk::DisableNetwork(const std::string& network) {
  disabled_.push_back(network);
  LogInfo("Ad SDK (stand-in): network ", network, " disabled");
}

void DesktopAdSdk::SetAutoCache(int adTypes, bool autoCache) {
  // Only the given bits change: mask 131 with 128 switched off leaves 3.
  autoCache_ = autoCache ? (autoCache_ | adTypes) : (autoCache_ & ~adTypes);
  LogInfo("Ad SDK (stand-in): automatic caching ", autoCache ? "on" : "off", " for mask ", adTypes);
}

void DesktopAdSdk::Initialize(const std::string& appKey, int adTypes) {
  key_ = appKey;
  initMask_ = adTypes;
  initialized_ = true;
  loadAt_ = Now() + settings_.loadSeconds;
  // The key is configuration, but it is not ours to print.
  LogInfo("Ad SDK (stand-in): initialised for mask ", adTypes, appKey.empty() ? " without an application key" : "");
}

// Every requested bit must be loaded: with only 128 loaded, asking for 131 gives false.
bool DesktopAdSdk::IsLoaded(int adTypes) const { return initialized_ && (loadedMask_ & adTypes) == adTypes; }

bool DesktopAdSdk::Show(int adTypes, const std::string& placement) {
  if (!initialized_) {
    LogInfo("Ad SDK (stand-in): ", TypeName(adTypes), " at '", placement, "' refused: not initialised");
    return false;
  }
  if (showing_) {
    LogInfo("Ad SDK (stand-in): ", TypeName(adTypes), " at '", placement, "' refused: an ad is on screen");
    return false;
  }
  // Comes before the load check, so this outcome is reported even while nothing is loaded.
  if (adTypes == AdTypes::rewardedVideo && settings_.rewardedOutcome == RewardedOutcome::failed) {
    LogInfo("Ad SDK (stand-in): rewarded video at '", placement, "' failed to load");
    Notify("onRewardedVideoFailedToLoad", "");
    return false;
  }
  if (!IsLoaded(adTypes)) {
    LogInfo("Ad SDK (stand-in): ", TypeName(adTypes), " at '", placement, "' refused: nothing loaded yet");
    return false;
  }
  const double now = Now();
  // Set before Notify, so a listener that calls Show again is refused. The loaded mask stays, so
  // the type can be shown again after Finish.
  showing_ = Showing{adTypes, placement, now, now + settings_.showSeconds};
  LogInfo("Ad SDK (stand-in): showing ", TypeName(adTypes), " at '", placement, "'");
  Notify(adTypes == AdTypes::rewardedVideo ? "onRewardedVideoShown" : "onInterstitialShown", "");
  return true;
}

void DesktopAdSdk::Finish() {
  // Copied because the reset destroys the original; resetting first lets a listener open the next
  // ad from its closed callback.
  const Showing s = *showing_;
  showing_.reset();
  if (s.adType == AdTypes::rewardedVideo) {
    const bool finished = settings_.rewardedOutcome == RewardedOutcome::completed;
    LogInfo("Ad SDK (stand-in): rewarded video ", finished ? "watched to the end" : "skipped");
    // The reward goes out before the close. Notify splits at the first bar, so the name may
    // contain more of them.
    if (finished) Notify("onRewardedVideoFinished", std::to_string(settings_.rewardAmount) + "|" + settings_.rewardName);
    Notify("onRewardedVideoClosed", finished ? "true" : "false");
  } else {
    LogInfo("Ad SDK (stand-in): interstitial closed");
    Notify("onInterstitialClosed", "");
  }
  // The next one is cached at once.
}

void DesktopAdSdk::Update(double realTime) {
  now_ = realTime;
  if (initialized_ && loadAt_ >= 0 && realTime >= loadAt_) {
    // A negative time marks the load as done, so it is announced once per Initialize.
    loadAt_ = -1;
    loadedMask_ = autoCache_ & initMask_;
    if (loadedMask_ & AdTypes::interstitial) Notify("onInterstitialLoaded", "false");
    if (loadedMask_ & AdTypes::rewardedVideo) Notify("onRewardedVideoLoaded", "");
  }
  if (showing_ && realTime >= showing_->until) Finish();
}

}  // namespace eng
