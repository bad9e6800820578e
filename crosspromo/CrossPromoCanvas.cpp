/*
 * Puts a downloaded promotion on screen as a picture or a video layout, in a vertical or
 * horizontal variant. LaunchNotification stores the package and picks the target; the Show methods
 * then fade the layout in, fill its texts and pictures and rewire its buttons from that stored
 * package. Layouts are reused between launches, so the Show methods remove the listeners they find
 * before adding new ones. A video also silences active sounds outside an exception list, and their
 * volumes wait in mutedAudioSources until UnmuteSounds gives them back.
 */
#include "crosspromo/CrossPromoCanvas.h"

#include <algorithm>
#include <charconv>

#include "crosspromo/CrossPromoAddress.h"
#include "crosspromo/CrossPromoManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/PictureSprite.h"
#include "engine/ui/RectTransform.h"
#include "foundation/UIFader.h"
#include "foundation/URIOpener.h"

namespace sh {
namespace {

// A missing picture clears the sprite, so an earlier promotion's picture does not stay behind in a
// reused layout.
void SetPicture(const eng::Ref<eng::ui::Image>& image, const std::optional<eng::Picture>& picture) {
  if (!image) return;
  image->sprite = picture ? eng::MakeTexture(*picture) : nullptr;
}

void SetText(const eng::Ref<eng::ui::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

std::string StoreLink(const CrossPromoApp& app) { return std::string(CrossPromoManager::marketURLBase) + app.targetAppBundleID; }

// "1280x720" as width and height; none unless it is two positive integers joined by "x".
std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view s) -> std::optional<int> {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character that is no digit, so the end test refuses the
    // "720x2" left from "1280x720x2"; a number too large for int is reported in ec. Refusing zero
    // keeps the later division by the width defined.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || v <= 0) return std::nullopt;
    return v;
  };
  auto w = number(text.substr(0, x));
  auto h = number(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return std::pair{*w, *h};
}

}  // namespace

void CrossPromoCanvas::LaunchNotification(CrossPromoLaunchPackage launchPackage) {
  package = std::move(launchPackage);
  // app refers into the stored package, so the move has to come first.
  const CrossPromoApp& app = package->app;
  const bool vertical = app.crossPromoOrientation == CrossPromoOrientation::vertical;
  const bool horizontal = app.crossPromoOrientation == CrossPromoOrientation::horizontal;
  if (app.crossPromoType == CrossPromoType::interstitial) {
    if (vertical) currentInterstitialTarget = &verticalInterstitialTarget;
    else if (horizontal) currentInterstitialTarget = &horizontalInterstitialTarget;
    if (currentInterstitialTarget) ShowInterstitial(*currentInterstitialTarget);
  } else if (app.crossPromoType == CrossPromoType::video) {
    if (vertical) currentVideoTarget = &verticalVideoTarget;
    else if (horizontal) currentVideoTarget = &horizontalVideoTarget;
    if (currentVideoTarget) ShowVideo(*currentVideoTarget);
  }
}

void CrossPromoCanvas::ShowInterstitial(CrossPromoInterstitialTarget& target) {
  const CrossPromoApp& app = package->app;
  if (target.notificationRoot) FadeNotification(true, *target.notificationRoot);
  SetPicture(target.appIconImage, package->appIcon);
  SetText(target.appNameText, app.name);
  SetText(target.developerNameText, app.developer);
  if (target.openButton) {
    target.openButton->onClick.RemoveAllListeners();
    // The link is copied into the listener, so a later click does not depend on which package is
    // stored by then.
    const std::string link = StoreLink(app);
    target.openButton->onClick.AddListener([link] { OpenURI(link); });
  }
  if (target.closeButton) {
    target.closeButton->onClick.RemoveAllListeners();
    target.closeButton->onClick.AddListener([] {});
    // The close button answers only once the promotion's close delay has passed.
    closeDelayRoutine_.Stop();
    if (app.closeDelay > 0) {
      target.closeButton->SetInteractable(false);
      closeDelayRoutine_ = StartRoutine(EnableAfter(target.closeButton, app.closeDelay));
    } else {
      target.closeButton->SetInteractable(true);
    }
  }
  SetPicture(target.interstitialImage, package->interstitialSprite);
}

// Both parameters are taken by value because the coroutine outlives the call that starts it. The
// button is tested after the wait, since it may be gone by then.
eng::Routine CrossPromoCanvas::EnableAfter(eng::Ref<eng::ui::Button> button, float seconds) {
  co_await eng::WaitRealSeconds(seconds);
  if (button) button->SetInteractable(true);
}

void CrossPromoCanvas::ShowVideo(CrossPromoVideoTarget& target) {
  const CrossPromoApp& app = package->app;
  // The video's own sound is what the muting makes room for.
  std::vector<eng::Ref<eng::AudioSource>> spared = muteExceptions;
  // spared is a copy, so this player's source is exempt for this launch without joining
  // muteExceptions for good.
  if (target.videoPlayer && target.videoPlayer->soundSource()) spared.push_back(target.videoPlayer->soundSource());
  MuteSounds(spared);
  if (target.notificationRoot) FadeNotification(true, *target.notificationRoot);
  SetPicture(target.appIconImage, package->appIcon);
  SetText(target.appNameText, app.name);
  SetText(target.developerNameText, app.developer);
  eng::Ref<CrossPromoVideoPlayer> player = target.videoPlayer;
  if (target.openButton) {
    target.openButton->onClick.RemoveAllListeners();
    const std::string link = StoreLink(app);
    target.openButton->onClick.AddListener([player, link] {
      if (player) player->Stop();
      OpenURI(link);
    });
  }
  if (target.closeButton) {
    target.closeButton->onClick.RemoveAllListeners();
    target.closeButton->onClick.AddListener([player] {
      if (player) player->Stop();
    });
  }
  // The previous promotion's video goes; without a playable address the layout stays without picture.
  if (player) player->Stop();
  const std::string base = CrossPromoManager::ftpStorageURL();
  // An empty base is caught first to get its own warning; UnderBase would refuse it too, but the
  // message would then blame the video's address.
  if (const auto video = app.GetAttribute("video"); video && base.empty()) {
    eng::LogWarning("Cross-promotion: no promotion server is configured; the video is not played");
  } else if (video) {
    if (auto url = crosspromo::UnderBase(base, video->value)) {
      if (player) {
        player->url = *url;
        player->Play();
      }
    } else {
      eng::LogWarning("Cross-promotion: refused to play the video '", video->value,
                      "': not an http(s) address inside the promotion server's base address");
    }
  }
  const auto orientation = app.GetAttribute("videoOrientation");
  const auto size = app.GetAttribute("videoSize");
  // Without both attributes and a renderer the layout keeps its scale; a video started above goes
  // on playing.
  if (!orientation || !size || !target.videoRenderer) return;
  const auto wh = ParseSize(size->value);
  if (!wh) return;
  const float ratio = static_cast<float>(wh->second) / static_cast<float>(wh->first);
  const float f = ratio * ratio;
  auto& rect = eng::ui::RectTransform::Of(*target.videoRenderer);
  eng::Vec2 scale = rect.scale();
  if (app.crossPromoOrientation == CrossPromoOrientation::vertical && orientation->value == "horizontal")
    scale.y *= f;
  else if (app.crossPromoOrientation == CrossPromoOrientation::horizontal && orientation->value == "vertical")
    scale.x *= f;
  rect.SetScale(scale);
}

void CrossPromoCanvas::MuteSounds(const std::vector<eng::Ref<eng::AudioSource>>& exceptions) {
  // Restoring first keeps the true volumes. A source at 0.8 that is already muted would otherwise
  // get a second entry of 0, and as entries are restored in order, the 0 would win.
  UnmuteSounds();
  for (eng::AudioSource* source : eng::FindObjectsOfType<eng::AudioSource>()) {
    if (!source->isActiveAndEnabled()) continue;
    const bool spared = std::any_of(exceptions.begin(), exceptions.end(),
                                    [&](const eng::Ref<eng::AudioSource>& e) { return e.get() == source; });
    if (spared) continue;
    // The volume has to be recorded before it is set to 0 on the next line.
    mutedAudioSources.emplace_back(source, source->volume());
    source->SetVolume(0);
  }
}

void CrossPromoCanvas::UnmuteSounds() {
  for (auto& [source, volume] : mutedAudioSources)
    if (source) source->SetVolume(volume);
  // Emptying the list makes a second call do nothing, so it cannot overwrite volumes changed since
  // the first.
  mutedAudioSources.clear();
}

// Showing runs the alpha from 0 to 1 and hiding from 1 to 0; the start value is fixed, not read
// from the target's present alpha.
void CrossPromoCanvas::FadeNotification(bool active, eng::GameObject& target) {
  FadeSettings fade;
  fade.fadeGroupRoot = &target;
  fade.startAlpha = active ? 0.f : 1.f;
  fade.endAlpha = active ? 1.f : 0.f;
  fade.fadeTime = kFadeTime;
  fade.activateRoot = active;
  UIFader::instance().Fade(fade);
}

void CrossPromoCanvas::OpenURI(const std::string& url) {
  if (!URIOpener::OpenURI(url)) eng::LogWarning("Cross-promotion: the store page ", url, " could not be opened");
}

}  // namespace sh
