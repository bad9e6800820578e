#pragma once
// The advertising framework's enumerations and the parameter records of its requests.
#include <functional>
#include <string>

namespace sh {

enum class AdDisplayBehaviour { time_based = 0, request_based = 1 };
enum class AdManagerState { none = 0, active = 1, blockedByGDPR = 2, restrictedByGDPR = 3 };
enum class ConsentResult { none = 0, agree = 1, disagree = 2 };
enum class RewardedResult { error = 0, complete = 1, failed = 2, closed = 3 };

struct InterstitialParams {
  std::string placement = "default";
};

struct RewardedParams {
  std::string placement = "default";
  // Called once with the outcome of the video; may be empty.
  std::function<void(RewardedResult)> callback;
};

struct AdProviderInitParams {
  bool consentValue = false;  // the user agreed to data collection
};

}  // namespace sh
