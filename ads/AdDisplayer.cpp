/*
 * Decides when an interstitial request may reach the ad provider, by elapsed time or by a count of
 * refused requests. FromConfiguration picks the policy from the configured behaviour and parses
 * its parameters, falling back to 0 with a warning on bad numbers. It does not call Initialize, so
 * the owner does that afterwards, which starts the interval or fills the counter.
 */
#include "ads/AdDisplayer.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sh {
namespace {
// A decimal number as the log shows it: up to seven significant digits, no trailing zeros.
std::string Decimal(float value) {
  std::ostringstream s;
  s.precision(7);
  s << value;
  return s.str();
}
}  // namespace

TimeBasedAdDisplayer::TimeBasedAdDisplayer(Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] { return eng::Time::realtimeSinceStartup(); })) {}

void TimeBasedAdDisplayer::Initialize() { lastInterstitialShowTime = static_cast<float>(clock_()); }

bool TimeBasedAdDisplayer::ShowInterstitial(AdProvider& provider, const InterstitialParams& params) {
  const float now = static_cast<float>(clock_());
  // The comparison is strict: with a last show at 100 and a rate of 60, a request at 160 is
  // refused and one at 160.5 passes.
  if (now > lastInterstitialShowTime + interstitialShowRate) {
    provider.DisplayInterstitial(params);  // shown or not, the interval starts again
    lastInterstitialShowTime = now;
    eng::LogInfo("[AD SHOWN]");
    return true;
  }
  eng::LogInfo("[", Decimal(interstitialShowRate - (now - lastInterstitialShowTime)), "s LEFT]");
  return false;
}

void TimeBasedAdDisplayer::ShowRewarded(AdProvider& provider, const RewardedParams& params) {
  // Only a rewarded video the provider accepted, with rewardedAffects set, restarts the
  // interstitial interval.
  if (provider.DisplayRewarded(params) && rewardedAffects) lastInterstitialShowTime = static_cast<float>(clock_());
}

void RequestBasedAdDisplayer::Initialize() { currentThreshold = maxThreshold; }

bool RequestBasedAdDisplayer::ShowInterstitial(AdProvider& provider, const InterstitialParams& params) {
  // With maxThreshold 2, an initialised counter goes 2, 1, 0 over two refusals, and the third
  // request reaches the provider and refills it.
  if (currentThreshold <= 0) {
    currentThreshold = maxThreshold;
    eng::LogInfo("[AD SHOWN]");
    return provider.DisplayInterstitial(params);
  }
  --currentThreshold;
  eng::LogInfo("[AD - ", currentThreshold, "]");
  return false;
}

void RequestBasedAdDisplayer::ShowRewarded(AdProvider& provider, const RewardedParams& params) {
  provider.DisplayRewarded(params);
}

std::unique_ptr<AdDisplayer> AdDisplayer::FromConfiguration(const SAdDisplayerConfiguration& configuration,
                                                             Clock clock) {
  const auto& p = configuration.parameters;
  if (configuration.behaviour == AdDisplayBehaviour::request_based) {
    auto d = std::make_unique<RequestBasedAdDisplayer>();
    const std::string v = AdParameter(p, RequestBasedAdDisplayer::MAX_THRESHOLD_PARAM_NAME, "0");
    int n = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole text must be a number: "2x" parses to 2 but stops before the end, so it is
    // rejected like an empty or negative value.
    if (r.ec != std::errc() || r.ptr != v.data() + v.size() || n < 0) {
      eng::LogWarning("Ad displayer: maxThreshold '", v, "' is not a count; 0 is used");
      n = 0;
    }
    d->maxThreshold = n;
    return d;
  }
  auto d = std::make_unique<TimeBasedAdDisplayer>(std::move(clock));
  const std::string rate = AdParameter(p, TimeBasedAdDisplayer::SHOW_RATE_PARAM_NAME, "0");
  char* end = nullptr;
  const float seconds = std::strtof(rate.c_str(), &end);
  // Written as !(seconds >= 0) so that NaN is refused too; the upper bound keeps out infinity.
  if (end == rate.c_str() || *end != '\0' || !(seconds >= 0) || seconds > 1e7f) {
    eng::LogWarning("Ad displayer: showRate '", rate, "' is not a number of seconds; 0 is used");
  } else {
    d->interstitialShowRate = seconds;
  }
  d->rewardedAffects = AdParameter(p, TimeBasedAdDisplayer::REWARDED_AFFECTS_PARAM_NAME, "false") == "true";
  return d;
}

}  // namespace sh
