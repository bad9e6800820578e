#pragma once
// The replay file of one run as it is played: started with the run's settings, the seed and the
// clocks of the level's load, then each frame's length and input changes, and the outcome at the
// frame in which the run ended (or when the take is finished without one).
#include <cstdint>

#include "replay/ReplayFile.h"
#include "replay/RunCapture.h"

namespace sh::replay {

class RunTake {
 public:
  explicit RunTake(ReplayFile start) : file_(std::move(start)) {}
  // After frame `frame` (counted from the level's load) of `seconds` ran.
  void FrameDone(int64_t frame, double seconds);
  // A run has ended and its outcome is in the file.
  bool ended() const { return file_.outcome.has_value(); }
  int64_t lastFrame() const { return lastFrame_; }
  // Takes the outcome at the last frame when no run ended; false when no frame ran.
  bool Finish();
  const ReplayFile& file() const { return file_; }

 private:
  ReplayFile file_;
  InputRecorder input_;
  int64_t lastFrame_ = -1;
};

}  // namespace sh::replay
