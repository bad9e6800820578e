#pragma once
// The promotion screens: an interstitial notification (picture, the promoted application's icon,
// name and developer, an open and a close button) or a video notification, each in a horizontal
// and a vertical layout. Open takes the player to the promoted application's store page.
//
// The layouts and their close handlers (a fade-out and CloseNotification, for example) are wired
// with the scene; the handlers added here replace only those added while running.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "crosspromo/CrossPromoTypes.h"
#include "crosspromo/CrossPromoVideoPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sh {

class CrossPromoManager;

struct CrossPromoInterstitialTarget {
  eng::Ref<eng::ui::Image> interstitialImage;
  eng::Ref<eng::ui::Image> appIconImage;
  eng::Ref<eng::ui::Text> appNameText;
  eng::Ref<eng::ui::Text> developerNameText;
  eng::Ref<eng::ui::Button> closeButton;
  eng::Ref<eng::ui::Button> openButton;
  eng::Ref<eng::GameObject> notificationRoot;
};

struct CrossPromoVideoTarget {
  eng::Ref<CrossPromoVideoPlayer> videoPlayer;
  eng::Ref<eng::ui::Image> appIconImage;
  eng::Ref<eng::ui::Text> appNameText;
  eng::Ref<eng::ui::Text> developerNameText;
  eng::Ref<eng::ui::Button> closeButton;
  eng::Ref<eng::ui::Button> openButton;
  eng::Ref<eng::GameObject> notificationRoot;
  eng::Ref<eng::GameObject> videoRenderer;  // the rectangle the video is shown in
};

class CrossPromoCanvas : public eng::Component {
 public:
  static constexpr float kFadeTime = 0.6f;

  eng::Ref<CrossPromoManager> manager;  // not read
  std::optional<CrossPromoLaunchPackage> package;
  CrossPromoVideoTarget horizontalVideoTarget, verticalVideoTarget;
  CrossPromoInterstitialTarget horizontalInterstitialTarget, verticalInterstitialTarget;
  std::vector<eng::Ref<eng::AudioSource>> muteExceptions;
  CrossPromoVideoTarget* currentVideoTarget = nullptr;  // one of the two above, or none yet
  CrossPromoInterstitialTarget* currentInterstitialTarget = nullptr;
  // Sources muted for a video, with the volume each had before.
  std::vector<std::pair<eng::Ref<eng::AudioSource>, float>> mutedAudioSources;

  void LaunchNotification(CrossPromoLaunchPackage launchPackage);
  void CloseNotification() { UnmuteSounds(); }
  void OpenNotification() {}
  void MuteSounds(const std::vector<eng::Ref<eng::AudioSource>>& exceptions);
  void UnmuteSounds();
  void FadeNotification(bool active, eng::GameObject& target);
  static void OpenURI(const std::string& url);

 private:
  void ShowInterstitial(CrossPromoInterstitialTarget& target);
  void ShowVideo(CrossPromoVideoTarget& target);
  eng::Routine EnableAfter(eng::Ref<eng::ui::Button> button, float seconds);
  eng::RoutineHandle closeDelayRoutine_;
};

}  // namespace sh
