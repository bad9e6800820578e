#pragma once
// Records the pose of every active body after each physics step of the level into a bounded
// PoseRecording (60 s of game time at 50 steps per second by default), and the particle effects
// summoned in each step. Poses are kept under the body's object (so a drawn vehicle wheel, whose
// pose is recorded as well, keeps one track when it breaks off and becomes a body). The level kit puts one in
// every level; the replay screen and the tests read recording().
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "replay/EffectTrack.h"
#include "replay/PoseRecording.h"

namespace eng {
class Rigidbody;
}

namespace sh::replay {

class RunRecorder : public eng::Component {
 public:
  RecordingLimits limits;  // read when the recorder starts

  void Start() override;
  void OnDestroy() override;

  // Physics steps recorded since the level started (step 0 is the pose after the first step).
  int64_t stepsRecorded() const { return nextStep_; }
  const PoseRecording& recording() const { return *recording_; }
  // The particle effects summoned during the recorded steps.
  const EffectTrack& effects() const { return effects_; }
  bool paused() const { return paused_; }
  // While paused (the replay screen shows the recording) no steps are added.
  void SetPaused(bool paused) { paused_ = paused; }

 private:
  eng::Routine Record();
  void RecordStep();
  void RecordWheels();
  std::unique_ptr<PoseRecording> recording_ = std::make_unique<PoseRecording>(RecordingLimits{1, 1});
  int64_t nextStep_ = 0;
  EffectTrack effects_;
  EffectWatcher effectWatcher_;
  // The body last seen at each place of the world's list, and its recording index.
  struct Seen {
    const eng::Rigidbody* body = nullptr;
    uint64_t instanceId = 0;
    uint32_t index = 0;
  };
  std::vector<Seen> seen_;
  bool paused_ = false;
};

}  // namespace sh::replay
