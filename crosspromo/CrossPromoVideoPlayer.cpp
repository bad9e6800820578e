#include "crosspromo/CrossPromoVideoPlayer.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpSettings.h"
#include "engine/render/Texture.h"

namespace sh {

void CrossPromoVideoPlayer::Play() {
  Stop();
  if (url.empty()) {
    eng::LogWarning("Cross-promotion: the video has no address; no video is shown");
    return;
  }
  download_ = StartRoutine(Download(url));
}

void CrossPromoVideoPlayer::Stop() {
  StopRoutine(download_);
  if (request_.valid() && !request_.done()) request_.Abort();
  request_ = {};
  decoder_.Close();
  playing_ = false;
  framesShown_ = 0;
  Hide();
}

eng::Routine CrossPromoVideoPlayer::Download(std::string address) {
  request_ = eng::HttpRequest::Get(address);
  const eng::HttpRequest request = request_;
  co_await request.Wait();
  if (!request.succeeded()) {
    eng::LogWarning("Cross-promotion: the video ", address, " could not be downloaded (", request.error(),
                    "); no video is shown");
    co_return;
  }
  auto bytes = std::make_shared<const std::string>(request.text());
  request_ = {};
  eng::VideoLimits capped = limits;
  capped.maxBytes = std::min(capped.maxBytes, static_cast<int64_t>(eng::Http::Settings().maxBodyBytes));
  if (!decoder_.OpenBytes(std::move(bytes), address, capped)) {
    eng::LogWarning("Cross-promotion: the video ", address, " cannot be played; no video is shown");
    co_return;
  }
  playing_ = true;
  playTime_ = 0;
  Present(decoder_.Advance(0));
}

void CrossPromoVideoPlayer::Update() {
  if (!playing_) return;
  // Real time: a promotion plays on at its own pace through slow motion and pauses.
  playTime_ += eng::Time::unscaledDeltaTime();
  Present(decoder_.Advance(playTime_));
}

void CrossPromoVideoPlayer::Present(eng::VideoStatus status) {
  switch (status) {
    case eng::VideoStatus::frame:
      ++framesShown_;
      if (targetImage) {
        targetImage->sprite = eng::Texture::FromRGBA(decoder_.width(), decoder_.height(), decoder_.rgba());
        targetImage->SetEnabled(true);
      }
      return;
    case eng::VideoStatus::waiting:
      return;
    case eng::VideoStatus::ended:
      if (isLooping && decoder_.Rewind()) {
        playTime_ = 0;
        if (const auto again = decoder_.Advance(0); again != eng::VideoStatus::ended) Present(again);
        return;
      }
      playing_ = false;  // the last frame stays
      return;
    case eng::VideoStatus::failed:
      eng::LogWarning("Cross-promotion: the video ", url, " is damaged; playback stopped and no video is shown");
      playing_ = false;
      Hide();
      return;
  }
}

void CrossPromoVideoPlayer::Hide() {
  if (!targetImage) return;
  targetImage->sprite = nullptr;
  targetImage->SetEnabled(false);
}

}  // namespace sh
