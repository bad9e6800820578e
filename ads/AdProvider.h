#pragma once
// How an advertisement is shown: the advertising network behind a component.
#include "ads/AdManagerConfiguration.h"
#include "ads/AdTypes.h"
#include "engine/core/Component.h"

namespace sh {

class AdProvider : public eng::Component {
 public:
  // True when the network was initialised.
  virtual bool Initialize(const AdProviderInitParams& /*initParams*/, const AdManagerConfiguration& /*configuration*/) {
    return false;
  }
  virtual bool DisplayInterstitial(const InterstitialParams& /*params*/) { return true; }
  // The outcome arrives later through params.callback.
  virtual bool DisplayRewarded(const RewardedParams& /*params*/) { return false; }
};

}  // namespace sh
