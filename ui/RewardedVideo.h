#pragma once
// The one door to a rewarded video. The screens that offer one (the main menu, the HUD) hand it
// the reward; the distribution channel's ad manager installs the shower that plays the video and
// runs the reward once the host confirms it. With nothing installed the offer is logged and no
// reward is given.
#include <functional>

namespace sh::RewardedVideo {

using Reward = std::function<void()>;
using Shower = std::function<void(Reward)>;

// Installs the shower (an empty function removes it).
void SetShower(Shower shower);
bool wired();
// Hands the reward to the shower; false (with a log line) when no shower is installed.
bool Show(Reward reward);

}  // namespace sh::RewardedVideo
