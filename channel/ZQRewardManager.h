#pragma once
// The rewarded-video exchange's receiving end, on the persistent object "ZQ_RewardManager": it
// holds the one reward in progress and grants it when the host sends "RewardCallBack".
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sh {

class ZQRewardManager : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ_RewardManager";
  static constexpr const char* kCallbackMethod = "RewardCallBack";
  static eng::Ref<ZQRewardManager> instance;
  // The reward of the video in progress (empty when none is pending).
  static std::function<void()> rewardAction;

  void Awake() override;
  void OnDestroy() override;

  // The host's confirmation: runs the pending reward once; without one it does nothing.
  void RewardCallBack();

  // The same three-string host call as ZQADManager's (kept for the publisher's scenes).
  static void ShowVideoAD(const std::string& objectName, const std::string& method, const std::string& value);
  static bool ShowAD(const std::string& name, const std::string& objectName, const std::string& method,
                     const std::string& value);

  // The registered manager, made (on a new persistent object) when there is none.
  static ZQRewardManager& Ensure();
};

}  // namespace sh
