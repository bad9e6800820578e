#pragma once
// The publisher's channel layer as the game carries it:
//   ZQ_ADManager           ZQADManager + ShowADManager: every control of every loaded scene asks
//                          the host for its advertisement (classified by "btnManager")
//   ZQ_RewardManager       the rewarded-video exchange
//   ZQ_PausePanelManager   healthy-gaming tip every few minutes of play, then the pause panel
//   ZQ_Canvas              the start screen with its loading bar (only when the game starts
//                          at its first scene)
//   ZQTestCanvas           the test panel, a prefab resource made on demand
namespace sh::content {

// Registers the prefab resources of the channel layer ("ZQTestCanvas").
void RegisterChannelPrefabs();
// Builds the persistent objects of the channel layer (before the first scene loads, after the
// start screen: the controls present then are hooked at once, later ones with each scene).
void BuildChannelLayer();
// The publisher's start screen: the start button loads `firstScene` behind the loading bar.
void BuildStartScreen(int firstScene);

// The timed tip of the game: the first after 1.5 x this many game seconds, then every this many.
inline constexpr int kTipDelaySeconds = 120;

}  // namespace sh::content
