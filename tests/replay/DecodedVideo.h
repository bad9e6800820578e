#pragma once
// A video file read back with FFmpeg: its size, how many frames it holds, how long it runs and
// how bright its last frame is.
#include <cstdint>
#include <filesystem>

#include "tests/support/ReadBackVideo.h"

namespace replaytest {

struct Decoded {
  int width = 0, height = 0, frames = 0;
  double seconds = 0;  // the last frame's time stamp plus one frame
  int64_t brightSum = 0;  // mean luma of the last frame, to tell a drawn picture from a blank one
};

// Decodes every frame of the file with FFmpeg.
inline Decoded Decode(const std::filesystem::path& path) {
  Decoded d;
  testsupport::ReadBackVideo(path, [](const AVStream&) {}, [&](const AVFrame& frame, const AVStream& stream) {
    ++d.frames;
    d.width = frame.width;
    d.height = frame.height;
    d.seconds = static_cast<double>(frame.best_effort_timestamp) * av_q2d(stream.time_base);
    d.brightSum = 0;
    for (int y = 0; y < frame.height; y += 8)
      for (int x = 0; x < frame.width; x += 8) d.brightSum += frame.data[0][y * frame.linesize[0] + x];
  });
  return d;
}

}  // namespace replaytest
