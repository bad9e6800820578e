#pragma once
// Plays the promotion's video into an image of the video rectangle: downloads it from `url` (an
// address the canvas built under the promotion server's base, within the HTTP body cap), then
// decodes it frame by frame in real time into a fresh texture each time a new frame is due. Its
// sound track plays through the game's audio on a source of the player's own, made when the first
// video with sound plays (after any lock silenced the scene), started with the first frame and
// again at each loop. A video that cannot be downloaded or decoded, or that turns out damaged
// while playing, leaves the rectangle without picture, with one log line; damaged sound alone
// leaves the video silent.
#include <cstdint>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/net/HttpRequest.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoDecoder.h"

namespace sh {

class CrossPromoVideoPlayer : public eng::Component {
 public:
  std::string url;
  // Where the frames are shown (set with the scene).
  eng::Ref<eng::ui::Image> targetImage;
  // Starts again at the end; otherwise the last frame stays.
  bool isLooping = true;
  // The largest video played: frame size as for downloaded pictures; its bytes are capped by the
  // HTTP body cap as well.
  eng::VideoLimits limits;

  // Downloads and plays `url`, replacing whatever played before.
  void Play();
  // Stops downloading and playing; the rectangle shows no picture.
  void Stop();
  // Frames are being shown (the download is done and the video plays).
  bool isPlaying() const { return playing_; }
  // The video is still being downloaded.
  bool isPreparing() const { return static_cast<bool>(download_); }
  // The source the video's sound plays on; none before the first video with sound.
  eng::Ref<eng::AudioSource> soundSource() const { return soundSource_; }
  // Frames put on screen since Play.
  int64_t framesShown() const { return framesShown_; }
  // Play time of the frame on screen, seconds.
  double frameTime() const { return decoder_.frameTime(); }

  void Update() override;
  void OnDisable() override { Stop(); }

 private:
  eng::Routine Download(std::string address);
  void Present(eng::VideoStatus status);
  void Hide();

  void StartSound();

  eng::VideoDecoder decoder_;
  eng::Ref<eng::AudioSource> soundSource_;
  eng::HttpRequest request_;
  eng::RoutineHandle download_;
  double playTime_ = 0;
  int64_t framesShown_ = 0;
  bool playing_ = false;
};

}  // namespace sh
