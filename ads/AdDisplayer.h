#pragma once
// Whether an interstitial may be shown now: a display policy in front of an AdProvider.
//   TimeBasedAdDisplayer: at least `interstitialShowRate` seconds of real time between two.
//   RequestBasedAdDisplayer: `maxThreshold` requests refused between two shown.
// Policies are plain objects, made and initialised once per run; their clock is the engine's
// real time unless a test gives another.
#include <functional>
#include <memory>

#include "ads/AdManagerConfiguration.h"
#include "ads/AdProvider.h"

namespace sh {

class AdDisplayer {
 public:
  using Clock = std::function<double()>;
  virtual ~AdDisplayer() = default;
  // True when an interstitial was requested from the provider.
  virtual bool ShowInterstitial(AdProvider& /*provider*/, const InterstitialParams& /*params*/) { return false; }
  virtual void ShowRewarded(AdProvider& /*provider*/, const RewardedParams& /*params*/) {}
  virtual void Initialize() {}

  // The policy a configuration asks for, with its parameters applied.
  static std::unique_ptr<AdDisplayer> FromConfiguration(const SAdDisplayerConfiguration& configuration,
                                                        Clock clock = {});
};

class TimeBasedAdDisplayer : public AdDisplayer {
 public:
  static constexpr const char* SHOW_RATE_PARAM_NAME = "showRate";
  static constexpr const char* REWARDED_AFFECTS_PARAM_NAME = "rewardedAffects";

  explicit TimeBasedAdDisplayer(Clock clock = {});
  bool ShowInterstitial(AdProvider& provider, const InterstitialParams& params) override;
  void ShowRewarded(AdProvider& provider, const RewardedParams& params) override;
  void Initialize() override;

  float interstitialShowRate = 0;  // seconds
  bool rewardedAffects = false;
  float lastInterstitialShowTime = 0;

 private:
  Clock clock_;
};

class RequestBasedAdDisplayer : public AdDisplayer {
 public:
  static constexpr const char* MAX_THRESHOLD_PARAM_NAME = "maxThreshold";

  bool ShowInterstitial(AdProvider& provider, const InterstitialParams& params) override;
  void ShowRewarded(AdProvider& provider, const RewardedParams& params) override;
  void Initialize() override;

  int maxThreshold = 0;
  int currentThreshold = 0;
};

}  // namespace sh
