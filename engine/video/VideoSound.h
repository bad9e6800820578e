#pragma once
// The sound track of a video, decoded whole into 16-bit PCM for the game's audio (a clip played
// beside the pictures). Read through the same guarded reader as the pictures: bytes in memory
// only, within the byte cap, only the containers a video comes in.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/video/VideoDecoder.h"

namespace eng {

struct VideoSound {
  int sampleRate = 0;
  int channels = 0;               // 1 or 2 (more are mixed down to two)
  std::vector<int16_t> samples;   // interleaved
  double seconds() const {
    return sampleRate > 0 && channels > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0;
  }
};

// The first sound track of an encoded video. None when the video has none (no log line); none
// with one log line when the track is damaged, cannot be decoded or lasts beyond `maxSeconds`.
std::optional<VideoSound> DecodeVideoSound(std::shared_ptr<const std::string> bytes, const std::string& name,
                                           const VideoLimits& limits = {}, double maxSeconds = 600);

}  // namespace eng
