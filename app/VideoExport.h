#pragma once
// --export-video: the frames of a replayed run, drawn at 1280 x 720, written as a video. The
// replay's frames keep their recorded lengths (so that the run plays as it did); the video takes
// the frame shown at each of its own ticks (1/30 or 1/60 s apart), so a frame may be written
// twice or not at all when the recorded frames were of other lengths. A progress line on the
// standard error; the speed against real time in the log at the end.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/video/VideoEncoder.h"

namespace eng {
class RenderDevice;
}

namespace app {

class VideoExport {
 public:
  static constexpr int kWidth = 1280, kHeight = 720;

  // Opens the video; false with `error` set when it cannot be written.
  bool Open(const std::filesystem::path& path, int fps, double totalSeconds, std::string& error);
  // After a frame of `seconds` was drawn: writes the video frames that fall due.
  bool FrameDone(eng::RenderDevice& device, double seconds);
  // Completes the file; false (and no file under the target name) on failure.
  bool Finish();
  int64_t framesWritten() const { return encoder_.framesWritten(); }

 private:
  void Progress(bool last);

  eng::VideoEncoder encoder_;
  std::filesystem::path path_;
  int fps_ = 60;
  double total_ = 0;    // seconds of the replay
  double elapsed_ = 0;  // seconds of the replay drawn so far
  int64_t shownTenths_ = -1;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace app
