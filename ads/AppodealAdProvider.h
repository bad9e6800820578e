#pragma once
// The advertising network provider: initialises the network's SDK once consent allows it, shows
// interstitials and rewarded videos for a placement, and turns the SDK's rewarded notifications
// into one RewardedResult for the caller. The SDK is the engine's (eng::Ads::Get()): the Android
// SDK through JNI, or the desktop stand-in.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdProvider.h"
#include "engine/platform/AdSdk.h"

namespace sh {

class AppodealAdProvider : public AdProvider,
                           public eng::InterstitialAdListener,
                           public eng::RewardedVideoAdListener {
 public:
  AppodealAdProvider();

  bool Initialize(const AdProviderInitParams& initParams, const AdManagerConfiguration& configuration) override;
  bool DisplayInterstitial(const InterstitialParams& params) override;
  bool DisplayRewarded(const RewardedParams& params) override;

  // Interstitial notifications: accepted and ignored.
  void onInterstitialLoaded(bool isPrecache) override;
  void onInterstitialFailedToLoad() override;
  void onInterstitialShown() override;
  void onInterstitialClosed() override;
  void onInterstitialClicked() override;
  // Rewarded notifications: the first that carries an outcome answers the pending callback.
  void onRewardedVideoLoaded() override;
  void onRewardedVideoFailedToLoad() override;
  void onRewardedVideoShown() override;
  void onRewardedVideoFinished(double amount, const std::string& name) override;
  void onRewardedVideoClosed(bool finished) override;

  AdManagerConfiguration configuration;
  std::function<void(RewardedResult)> rewardedCallback;
  std::vector<std::string> disabledNetworks = {"ogury", "yandex", "startapp", "avocarrot", "mmedia", "inmobi"};

 private:
  void Answer(RewardedResult result);
  // What the SDK holds on to: it forwards to this component while it exists.
  struct Listener;
  std::shared_ptr<Listener> listener_;
};

}  // namespace sh
