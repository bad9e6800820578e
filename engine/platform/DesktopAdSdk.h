#pragma once
// The desktop stand-in of the advertising SDK. It keeps what a real SDK would be told (disabled
// networks, cache mask, key), "loads" each cached type a moment after initialisation, and shows
// an ad as a visible stand-in (whoever draws reads `showing()`): an interstitial closes after
// `showSeconds` of real time; a rewarded video then completes, is skipped or fails to load as
// `rewardedOutcome` says. Every step is one log line.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AdSdk.h"

namespace eng {

class DesktopAdSdk final : public AdSdk {
 public:
  enum class RewardedOutcome { completed, skipped, failed };
  struct Settings {
    double loadSeconds = 0.5;  // from initialisation to loaded
    double showSeconds = 3.0;  // how long a stand-in ad stays on screen
    RewardedOutcome rewardedOutcome = RewardedOutcome::completed;
    double rewardAmount = 1;
    std::string rewardName = "coins";
  };
  struct Showing {
    int adType = 0;
    std::string placement;
    double since = 0, until = 0;
  };

  DesktopAdSdk() = default;
  explicit DesktopAdSdk(Settings settings) : settings_(std::move(settings)) {}

  std::string_view kind() const override { return "desktop"; }
  void DisableNetwork(const std::string& network) override;
  void SetAutoCache(int adTypes, bool autoCache) override;
  void Initialize(const std::string& appKey, int adTypes) override;
  bool IsInitialized() const override { return initialized_; }
  bool Show(int adTypes, const std::string& placement) override;
  bool IsLoaded(int adTypes) const override;
  void Update(double realTime) override;

  Settings& settings() { return settings_; }
  const std::vector<std::string>& disabledNetworks() const { return disabled_; }
  int autoCacheMask() const { return autoCache_; }
  int initializedMask() const { return initMask_; }
  bool keyGiven() const { return !key_.empty(); }
  // The ad on screen now, if any.
  const std::optional<Showing>& showing() const { return showing_; }

 private:
  double Now() const;
  void Finish();

  Settings settings_;
  std::vector<std::string> disabled_;
  int autoCache_ = 0, initMask_ = 0, loadedMask_ = 0;
  std::string key_;
  bool initialized_ = false;
  double loadAt_ = -1;
  double now_ = 0;
  std::optional<Showing> showing_;
};

}  // namespace eng
