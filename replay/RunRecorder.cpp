#include "replay/RunRecorder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/VehicleController.h"

namespace sh::replay {
namespace {

// The ring of the level before, kept for the next level's recorder: a restart then records into
// memory already in use instead of faulting in new pages.
std::unique_ptr<PoseRecording>& SpareRing() {
  static std::unique_ptr<PoseRecording> spare;
  return spare;
}

}  // namespace

void RunRecorder::Start() {
  std::unique_ptr<PoseRecording>& spare = SpareRing();
  if (spare && spare->limits().capacityFrames == std::max<size_t>(1, limits.capacityFrames) &&
      spare->limits().maxBodiesPerFrame >= std::max<size_t>(1, limits.maxBodiesPerFrame)) {
    recording_ = std::move(spare);
    recording_->Clear();
  } else {
    recording_ = std::make_unique<PoseRecording>(limits);
  }
  nextStep_ = 0;
  seen_.clear();
  effects_.Clear();
  seen_.reserve(2 * recording_->limits().maxBodiesPerFrame);
  eng::LogInfo("Run recorder: ", recording_->limits().capacityFrames, " steps of up to ",
               recording_->limits().maxBodiesPerFrame, " bodies, ", recording_->memoryBytes() / 1024, " KiB");
  StartRoutine(Record());
}

void RunRecorder::OnDestroy() {
  if (recording_->droppedPoses() > 0)
    eng::LogWarning("Run recorder: ", recording_->droppedPoses(), " poses did not fit their step");
  if (recording_->limits().capacityFrames > 1) {
    SpareRing() = std::move(recording_);
    recording_ = std::make_unique<PoseRecording>(RecordingLimits{1, 1});
  }
}

eng::Routine RunRecorder::Record() {
  for (;;) {
    co_await eng::WaitFixedStep{};
    RecordStep();
  }
}

void RunRecorder::RecordStep() {
  if (paused_) return;
  const int64_t step = nextStep_++;
  recording_->BeginFrame(step);
  effectWatcher_.AfterStep(step, effects_);
  eng::PhysicsWorld* world = eng::PhysicsWorld::TryGet();
  if (!world) return;
  const std::span<eng::Rigidbody* const> bodies = world->bodies();
  // Room for every body and a few drawn wheels (a ring made for fewer grows, keeping its frames).
  recording_->ReserveBodiesPerFrame(bodies.size() + 16);
  // The world keeps its bodies in a steady order, so the body seen at a place last step is
  // usually there again: its index is then known without a search.
  if (seen_.size() < bodies.size()) seen_.resize(bodies.size());
  for (size_t i = 0; i < bodies.size(); ++i) {
    const eng::Rigidbody* body = bodies[i];
    if (body->destroying()) continue;
    const uint64_t id = body->instanceId();
    Seen& seen = seen_[i];
    if (seen.body != body || seen.instanceId != id) {
      const eng::GameObject& object = body->gameObject();
      seen = {body, id, recording_->BodyIndex(object.instanceId(), object.name())};
    }
    const eng::Vec3 p = body->position();
    const eng::Quat q = body->rotation();
    recording_->Add({seen.index, p.x, p.y, q.z, q.w});
  }
  RecordWheels();
}

void RunRecorder::RecordWheels() {
  // A drawn wheel rides on its vehicle without a body of its own until it breaks off, and is the
  // loose wheel's object afterwards: recorded under its object, its track runs on unbroken.
  eng::Engine::Get().ForEachObjectOfType<sh::VehicleController>([this](const sh::VehicleController& vehicle) {
    for (const sh::WheelJoint& wheel : vehicle.wheels) {
      const eng::GameObject* visual = wheel.wheelCollision.get();
      eng::Vec3 p;
      eng::Quat q;
      if (!visual || !vehicle.VisualWheelPose(wheel, p, q)) continue;
      recording_->Add({recording_->BodyIndex(visual->instanceId(), visual->name()), p.x, p.y, q.z, q.w});
    }
  });
}

}  // namespace sh::replay
