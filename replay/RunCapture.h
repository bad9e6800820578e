#pragma once
// The live side of replay files: the input changes of each frame (and scripting them again on a
// replay), and the outcome of a run (its statistics and every body's pose) to compare with.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "replay/ReplayFile.h"

namespace sh::replay {

// Call after each frame: adds what changed in the keys held, the pointer and the fingers on the
// screen since the last call.
class InputRecorder {
 public:
  void Capture(int64_t frame, std::vector<InputEvent>& out);

 private:
  std::array<bool, static_cast<size_t>(eng::Input::KeyCode::Count)> held_{};
  bool pointerDown_ = false;
  eng::Vec2 pointerAt_;
};

// Call before each frame of a replay: scripts the input recorded for that frame.
class InputPlayer {
 public:
  explicit InputPlayer(std::vector<InputEvent> events) : events_(std::move(events)) {}
  void Apply(int64_t frame);
  bool done() const { return next_ >= events_.size(); }

 private:
  std::vector<InputEvent> events_;
  size_t next_ = 0;
};

// The run's state after `frame`: the statistics of the last ended run (if one has ended) and the
// pose of every active body.
RunOutcome CaptureOutcome(int64_t frame);

}  // namespace sh::replay
