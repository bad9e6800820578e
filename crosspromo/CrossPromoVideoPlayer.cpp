/*
 * Takes one video from its address to pictures and sound. Play clears the previous run through
 * Stop and starts Download, which gives the same shared bytes to the picture decoder and the sound
 * decoder, then presents the frame at time 0. After that Update adds up real time and Present acts
 * on the decoder's status. playing_ gates Update: it is set once the decoder has opened, and
 * cleared by Stop, by damage, or at an end that is not followed by a rewind.
 */
#include "crosspromo/CrossPromoVideoPlayer.h"

#include <algorithm>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpSettings.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoSound.h"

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
  // The routine is stopped before the request is aborted, so Download does not wake up and log a
  // deliberate stop as a failed download.
  StopRoutine(download_);
  if (request_.valid() && !request_.done()) request_.Abort();
  request_ = {};
  decoder_.Close();
  if (soundSource_) {
    soundSource_->Stop();
    soundSource_->SetClip(nullptr);
  }
  playing_ = false;
  framesShown_ = 0;
  Hide();
}

eng::Routine CrossPromoVideoPlayer::Download(std::string address) {
  request_ = eng::HttpRequest::Get(address);
  // The routine waits on its own copy, because request_ is a member that Stop resets.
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
  if (!decoder_.OpenBytes(bytes, address, capped)) {
    eng::LogWarning("Cross-promotion: the video ", address, " cannot be played; no video is shown");
    co_return;
  }
  if (auto sound = eng::DecodeVideoSound(bytes, address, capped)) {
    auto clip = eng::AudioClip::FromSamples(address, sound->sampleRate, sound->channels, std::move(sound->samples));
    if (clip) {
      if (!soundSource_) soundSource_ = &gameObject().AddComponent<eng::AudioSource>();
      soundSource_->SetClip(std::move(clip));
      soundSource_->SetLoop(false);
      soundSource_->SetVolume(1);
    }
  }
  playing_ = true;
  playTime_ = 0;
  Present(decoder_.Advance(0));
  // Present may already have cleared playing_ if the first frame was damaged or the video ended at
  // once; then no sound is started.
  if (playing_) StartSound();
}

void CrossPromoVideoPlayer::StartSound() {
  if (soundSource_ && soundSource_->clip()) soundSource_->Play();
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
        StartSound();  // from its start again, with the pictures
        // A second end straight after the rewind is not passed on: Present would rewind again and
        // call itself without limit for a video that yields no frame.
        if (const auto again = decoder_.Advance(0); again != eng::VideoStatus::ended) Present(again);
        return;
      }
      playing_ = false;  // the last frame stays
      return;
    case eng::VideoStatus::failed:
      eng::LogWarning("Cross-promotion: the video ", url, " is damaged; playback stopped and no video is shown");
      playing_ = false;
      if (soundSource_) soundSource_->Stop();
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
