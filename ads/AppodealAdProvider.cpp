/*
 * Passes ad requests to the engine's ad SDK and brings its rewarded notifications back as a single
 * answer. Initialize must find consent, or a configuration that tolerates its absence, before it
 * touches the SDK. DisplayRewarded stores the caller's callback, and the SDK's notifications
 * travel through the Listener to the provider's handlers, where Answer consumes that callback.
 */
#include "ads/AppodealAdProvider.h"

#include "ads/StandInAdView.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace sh {

// A separate object for the SDK to hold, since its shared pointer may outlive the component. Each
// notification tests the reference first and is dropped once the provider is gone.
struct AppodealAdProvider::Listener final : eng::InterstitialAdListener, eng::RewardedVideoAdListener {
  explicit Listener(AppodealAdProvider& p) : provider(&p) {}
  eng::Ref<AppodealAdProvider> provider;
  void onInterstitialLoaded(bool isPrecache) override {
    if (provider) provider->onInterstitialLoaded(isPrecache);
  }
  void onInterstitialFailedToLoad() override {
    if (provider) provider->onInterstitialFailedToLoad();
  }
  void onInterstitialShown() override {
    if (provider) provider->onInterstitialShown();
  }
  void onInterstitialClosed() override {
    if (provider) provider->onInterstitialClosed();
  }
  void onInterstitialClicked() override {
    if (provider) provider->onInterstitialClicked();
  }
  void onRewardedVideoLoaded() override {
    if (provider) provider->onRewardedVideoLoaded();
  }
  void onRewardedVideoFailedToLoad() override {
    if (provider) provider->onRewardedVideoFailedToLoad();
  }
  void onRewardedVideoShown() override {
    if (provider) provider->onRewardedVideoShown();
  }
  void onRewardedVideoFinished(double amount, const std::string& name) override {
    if (provider) provider->onRewardedVideoFinished(amount, name);
  }
  void onRewardedVideoClosed(bool finished) override {
    if (provider) provider->onRewardedVideoClosed(finished);
  }
};

AppodealAdProvider::AppodealAdProvider() : listener_(std::make_shared<Listener>(*this)) {}

bool AppodealAdProvider::Initialize(const AdProviderInitParams& initParams, const AdManagerConfiguration& config) {
  if (!initParams.consentValue && !config.supportsDisabledDataCollection) return false;
  eng::LogInfo("Initialize Appodeal Ads [consentValue = ", initParams.consentValue ? "True" : "False", "]");
  configuration = config;
  eng::AdSdk& sdk = eng::Ads::Get();
  // Networks, caching and listeners are set before sdk.Initialize, so that they are in force when
  // it starts and no early notification is missed.
  for (const std::string& network : disabledNetworks) sdk.DisableNetwork(network);
  sdk.SetAutoCache(eng::AdTypes::all, true);
  // Both casts share ownership with listener_, so one Listener serves the two interfaces.
  sdk.SetRewardedVideoListener(std::static_pointer_cast<eng::RewardedVideoAdListener>(listener_));
  sdk.SetInterstitialListener(std::static_pointer_cast<eng::InterstitialAdListener>(listener_));
  sdk.Initialize(configuration.appodealKey, eng::AdTypes::all);
  return true;
}

namespace {
// On the desktop stand-in the game draws what the SDK would show.
void ShowStandInIfDesktop() {
  // Ensure reuses a view already made, so calling this before every ad adds no second card.
  if (eng::Ads::Get().kind() == "desktop") StandInAdView::Ensure();
}
}  // namespace

bool AppodealAdProvider::DisplayInterstitial(const InterstitialParams& params) {
  ShowStandInIfDesktop();
  return eng::Ads::Get().Show(eng::AdTypes::interstitial, params.placement);
}

bool AppodealAdProvider::DisplayRewarded(const RewardedParams& params) {
  // Stored before Show, so that a notification raised during that call already finds it.
  rewardedCallback = params.callback;  // a callback still pending is dropped unanswered
  ShowStandInIfDesktop();
  return eng::Ads::Get().Show(eng::AdTypes::rewardedVideo, params.placement);
}

void AppodealAdProvider::Answer(RewardedResult result) {
  if (!rewardedCallback) return;
  // Moved out and cleared before the call, so the callback can request another rewarded video
  // without its new callback being wiped. With no new request, later notifications stop at the
  // check above.
  auto callback = std::move(rewardedCallback);
  rewardedCallback = nullptr;
  callback(result);
}

void AppodealAdProvider::onInterstitialLoaded(bool) {}
void AppodealAdProvider::onInterstitialFailedToLoad() {}
void AppodealAdProvider::onInterstitialShown() {}
void AppodealAdProvider::onInterstitialClosed() {}
void AppodealAdProvider::onInterstitialClicked() {}
void AppodealAdProvider::onRewardedVideoLoaded() {}
void AppodealAdProvider::onRewardedVideoFailedToLoad() { Answer(RewardedResult::failed); }
void AppodealAdProvider::onRewardedVideoShown() { Answer(RewardedResult::complete); }
void AppodealAdProvider::onRewardedVideoFinished(double, const std::string&) { Answer(RewardedResult::complete); }
void AppodealAdProvider::onRewardedVideoClosed(bool finished) {
  Answer(finished ? RewardedResult::complete : RewardedResult::closed);
}

}  // namespace sh
