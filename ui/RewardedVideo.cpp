/*
 * Keeps one shower for the whole program and passes each reward on to it; the reward is not run
 * here.
 */
#include "ui/RewardedVideo.h"

#include "engine/core/Log.h"

namespace sh::RewardedVideo {
namespace {
// The local static is built on first use, so a shower can be installed even during static
// initialisation.
Shower& Installed() {
  static Shower shower;
  return shower;
}
}  // namespace

void SetShower(Shower shower) { Installed() = std::move(shower); }

bool wired() { return static_cast<bool>(Installed()); }

bool Show(Reward reward) {
  if (!Installed()) {
    eng::LogInfo("Rewarded video: no video provider is wired, no reward given");
    return false;
  }
  Installed()(std::move(reward));
  return true;
}

}  // namespace sh::RewardedVideo
