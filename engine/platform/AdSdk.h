#pragma once
// The advertising network SDK as the game sees it: switch networks off, cache ad types, register
// listeners, initialise with the application key, show an ad type at a placement. Ad types are
// bits of a mask (interstitial 3, rewarded video 128, both 131).
//
// Implementations: DesktopAdSdk (a visible stand-in that answers after a few seconds of real time),
// JniAdSdk (the Android SDK through the Java class eng.platform.AdSdkBridge). Notifications always
// reach the listeners on the main thread.
#include <memory>
#include <string>
#include <string_view>

namespace eng {

namespace AdTypes {
inline constexpr int interstitial = 3;
inline constexpr int rewardedVideo = 128;
inline constexpr int all = interstitial | rewardedVideo;  // 131
}  // namespace AdTypes

class InterstitialAdListener {
 public:
  virtual ~InterstitialAdListener() = default;
  virtual void onInterstitialLoaded(bool /*isPrecache*/) {}
  virtual void onInterstitialFailedToLoad() {}
  virtual void onInterstitialShown() {}
  virtual void onInterstitialClosed() {}
  virtual void onInterstitialClicked() {}
};

class RewardedVideoAdListener {
 public:
  virtual ~RewardedVideoAdListener() = default;
  virtual void onRewardedVideoLoaded() {}
  virtual void onRewardedVideoFailedToLoad() {}
  virtual void onRewardedVideoShown() {}
  virtual void onRewardedVideoFinished(double /*amount*/, const std::string& /*name*/) {}
  virtual void onRewardedVideoClosed(bool /*finished*/) {}
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  virtual std::string_view kind() const = 0;

  virtual void DisableNetwork(const std::string& network) = 0;
  virtual void SetAutoCache(int adTypes, bool autoCache) = 0;
  // Listeners are held weakly: a listener that is gone is simply not called.
  void SetInterstitialListener(std::weak_ptr<InterstitialAdListener> l) { interstitialListener_ = std::move(l); }
  void SetRewardedVideoListener(std::weak_ptr<RewardedVideoAdListener> l) { rewardedListener_ = std::move(l); }
  virtual void Initialize(const std::string& appKey, int adTypes) = 0;
  virtual bool IsInitialized() const = 0;
  // Shows a cached ad of the type; false when none can be shown.
  virtual bool Show(int adTypes, const std::string& placement) = 0;
  virtual bool IsLoaded(int adTypes) const = 0;
  // Once per frame on the main thread (the stand-in's timing).
  virtual void Update(double /*realTime*/) {}

  // A notification by name ("onRewardedVideoClosed", argument "true"...), on the main thread.
  void Notify(std::string_view event, std::string_view argument);

 protected:
  std::shared_ptr<InterstitialAdListener> interstitialListener() const { return interstitialListener_.lock(); }
  std::shared_ptr<RewardedVideoAdListener> rewardedListener() const { return rewardedListener_.lock(); }

 private:
  std::weak_ptr<InterstitialAdListener> interstitialListener_;
  std::weak_ptr<RewardedVideoAdListener> rewardedListener_;
};

namespace Ads {
// The running engine's SDK (the desktop stand-in unless another was set). Main thread.
AdSdk& Get();
void Set(std::unique_ptr<AdSdk> sdk);
// Any thread: a notification for the running engine's SDK, delivered on the main thread.
void PostNotification(std::string event, std::string argument);
}  // namespace Ads

}  // namespace eng
