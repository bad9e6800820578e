#include "replay/RunRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

namespace sh::replay {

void RunRecorder::Start() {
  recording_ = std::make_unique<PoseRecording>(limits);
  nextStep_ = 0;
  eng::LogInfo("Run recorder: ", recording_->limits().capacityFrames, " steps of up to ",
               recording_->limits().maxBodiesPerFrame, " bodies, ", recording_->memoryBytes() / 1024, " KiB");
  StartRoutine(Record());
}

void RunRecorder::OnDestroy() {
  if (recording_->droppedPoses() > 0)
    eng::LogWarning("Run recorder: ", recording_->droppedPoses(), " poses did not fit their step");
}

eng::Routine RunRecorder::Record() {
  for (;;) {
    co_await eng::WaitFixedStep{};
    RecordStep();
  }
}

void RunRecorder::RecordStep() {
  if (paused_) return;
  recording_->BeginFrame(nextStep_++);
  for (eng::Rigidbody* body : eng::FindObjectsOfType<eng::Rigidbody>()) {
    const eng::GameObject& owner = body->gameObject();
    const uint32_t index = recording_->BodyIndex(body->instanceId(), owner.name());
    const eng::Vec3 p = body->position();
    const eng::Quat q = body->rotation();
    recording_->Add({index, p.x, p.y, q.z, q.w});
  }
}

}  // namespace sh::replay
