// The run's pose recording: what it holds for a step is what the bodies were at that step, it
// stays within its bounds, and the replay cursor scrubs, reverses and changes speed over it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "replay/PoseRecording.h"
#include "replay/ReplayCursor.h"
#include "replay/RunRecorder.h"
#include "tests/levels/LevelScene.h"
#include "vehicles/VehicleController.h"

namespace {

using sh::replay::BodyPose;
using sh::replay::PoseRecording;
using sh::replay::ReplayCursor;

// The live pose of every active body, by instance id.
// The live poses by object: every body, and every drawn wheel still riding on its vehicle.
std::map<uint64_t, BodyPose> LivePoses() {
  std::map<uint64_t, BodyPose> out;
  for (eng::Rigidbody* b : eng::FindObjectsOfType<eng::Rigidbody>()) {
    const eng::Vec3 p = b->position();
    const eng::Quat q = b->rotation();
    out[b->gameObject().instanceId()] = {0, p.x, p.y, q.z, q.w};
  }
  for (const sh::VehicleController* vehicle : eng::FindObjectsOfType<sh::VehicleController>())
    for (const sh::WheelJoint& wheel : vehicle->wheels) {
      eng::Vec3 p;
      eng::Quat q;
      if (wheel.wheelCollision && vehicle->VisualWheelPose(wheel, p, q))
        out[wheel.wheelCollision->instanceId()] = {0, p.x, p.y, q.z, q.w};
    }
  return out;
}

// Takes the live poses right after every 45th physics step, where the recorder takes its own (a
// drawn wheel's pose hangs on its vehicle's node, which shows an in-between pose later in the frame).
class StepSnapshots : public eng::Component {
 public:
  eng::Ref<sh::replay::RunRecorder> recorder;
  std::map<int64_t, std::map<uint64_t, BodyPose>> seen;
  void Start() override { StartRoutine(Take()); }

 private:
  eng::Routine Take() {
    for (;;) {
      co_await eng::WaitFixedStep{};
      const sh::replay::RunRecorder* r = recorder.get();
      if (r && r->stepsRecorded() > 0 && (r->stepsRecorded() - 1) % 45 == 0) seen[r->stepsRecorded() - 1] = LivePoses();
    }
  }
};

class RecordedLevel0 : public leveltest::LevelScene {};

TEST_F(RecordedLevel0, TheRecordingAtAStepHoldsTheBodiesPosesOfThatStep) {
  LoadLevel0();
  if (HasFatalFailure()) return;
  auto* recorder = eng::FindObjectOfType<sh::replay::RunRecorder>();
  ASSERT_NE(recorder, nullptr) << "the level kit adds a recorder to every level";
  eng::Input::ScriptKey(eng::Input::KeyCode::Space, true);
  // Snapshots of the live bodies on the way up the ramp, into the barrier and in the crash.
  auto& snapshots = eng::CreateObject("Snapshots").AddComponent<StepSnapshots>();
  snapshots.recorder = recorder;
  bool wheelBroke = false;
  for (int frame = 0; frame < 60 * 14 && eng::Time::time() < 14; ++frame) {
    engine_->Frame();
    wheelBroke = wheelBroke || AnyWheelDetached();
  }
  const auto& seen = snapshots.seen;
  ASSERT_TRUE(wheelBroke) << "the run reached the barrier";
  ASSERT_GE(seen.size(), 10u);
  const PoseRecording& rec = recorder->recording();
  EXPECT_EQ(rec.droppedPoses(), 0u);
  EXPECT_EQ(rec.lastStep(), recorder->stepsRecorded() - 1);
  EXPECT_EQ(rec.frameCount(), static_cast<size_t>(recorder->stepsRecorded())) << "14 s fit the ring";
  ReplayCursor cursor;
  cursor.SetRange(rec.firstStep(), rec.lastStep());
  for (const auto& [step, bodies] : seen) {
    SCOPED_TRACE("step " + std::to_string(step));
    cursor.Seek(static_cast<double>(step));
    ASSERT_EQ(cursor.step(), step);
    const auto poses = rec.PosesAt(cursor.step());
    EXPECT_EQ(poses.size(), bodies.size());
    for (const auto& [id, live] : bodies) {
      const int64_t index = rec.FindBody(id);
      ASSERT_GE(index, 0) << rec.bodies().size();
      const BodyPose* p = rec.PoseOf(step, static_cast<uint32_t>(index));
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->x, live.x);
      EXPECT_EQ(p->y, live.y);
      EXPECT_EQ(p->qz, live.qz);
      EXPECT_EQ(p->qw, live.qw);
    }
  }
  // The ragdoll moved: the recording is not one pose repeated.
  const auto first = rec.PosesAt(seen.begin()->first), last = rec.PosesAt(seen.rbegin()->first);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(last.empty());
  EXPECT_GT(std::abs(last[0].x - first[0].x) + std::abs(last.back().x - first.back().x), 1.f);
  std::printf("recorded %zu bodies over %zu steps; ring of %zu steps takes %zu KiB\n", rec.bodies().size(),
              rec.frameCount(), rec.limits().capacityFrames, rec.memoryBytes() / 1024);
}

TEST(PoseRecording, KeepsTheNewestStepsWithinItsBounds) {
  PoseRecording rec({10, 3});
  for (int64_t step = 0; step < 25; ++step) {
    rec.BeginFrame(step);
    for (uint32_t b = 0; b < 5; ++b)  // two more than a frame holds
      rec.Add({rec.BodyIndex(100 + b, "body"), static_cast<float>(step), static_cast<float>(b), 0, 1});
  }
  EXPECT_EQ(rec.frameCount(), 10u);
  EXPECT_EQ(rec.firstStep(), 15);
  EXPECT_EQ(rec.lastStep(), 24);
  EXPECT_FALSE(rec.HasStep(14));
  EXPECT_TRUE(rec.PosesAt(14).empty());
  EXPECT_EQ(rec.droppedPoses(), 25u * 2);
  for (int64_t step = 15; step < 25; ++step) {
    const auto poses = rec.PosesAt(step);
    ASSERT_EQ(poses.size(), 3u);
    EXPECT_EQ(poses[2].x, static_cast<float>(step));
    EXPECT_EQ(poses[2].y, 2.f);
  }
  EXPECT_EQ(rec.bodies().size(), 5u);
  EXPECT_EQ(rec.FindBody(104), 4);
  EXPECT_EQ(rec.FindBody(99), -1);
  // A step that does not follow (another run) starts the ring over.
  rec.BeginFrame(3);
  EXPECT_EQ(rec.frameCount(), 1u);
  EXPECT_EQ(rec.firstStep(), 3);
}

// A level with more bodies than the ring was made for: the ring widens its frames, keeping what
// it holds, and records every body (the replay hid every body past the ring's width).
TEST(PoseRecording, WidensItsFramesForMoreBodiesAndKeepsWhatItHolds) {
  PoseRecording rec({6, 3});
  auto record = [&](int64_t step, uint32_t bodies) {
    rec.BeginFrame(step);
    rec.ReserveBodiesPerFrame(bodies);
    for (uint32_t b = 0; b < bodies; ++b)
      rec.Add({rec.BodyIndex(100 + b, "body"), static_cast<float>(step), static_cast<float>(b), 0, 1});
  };
  for (int64_t step = 0; step < 4; ++step) record(step, 3);
  record(4, 8);
  record(5, 8);
  record(6, 20);  // the ring is full: the newest frame takes the oldest one's place
  EXPECT_EQ(rec.droppedPoses(), 0u);
  EXPECT_GE(rec.limits().maxBodiesPerFrame, 20u);
  EXPECT_EQ(rec.firstStep(), 1);
  for (int64_t step = 1; step <= 6; ++step) {
    const auto poses = rec.PosesAt(step);
    const size_t expected = step < 4 ? 3u : step < 6 ? 8u : 20u;
    ASSERT_EQ(poses.size(), expected) << step;
    for (size_t b = 0; b < poses.size(); ++b) {
      EXPECT_EQ(poses[b].x, static_cast<float>(step));
      EXPECT_EQ(poses[b].y, static_cast<float>(b));
    }
  }
  // Never wider than its most.
  rec.ReserveBodiesPerFrame(PoseRecording::kMostBodiesPerFrame * 4);
  EXPECT_EQ(rec.limits().maxBodiesPerFrame, PoseRecording::kMostBodiesPerFrame);
}

TEST(PoseRecording, AMinuteOfSteps) {
  PoseRecording rec;
  EXPECT_EQ(rec.limits().capacityFrames, 3000u);
  const size_t bytes = rec.memoryBytes();
  EXPECT_GE(bytes, 3000u * rec.limits().maxBodiesPerFrame * sizeof(BodyPose));
  std::printf("a 60 s ring of %zu bodies a step: %zu KiB\n", rec.limits().maxBodiesPerFrame, bytes / 1024);
}

TEST(ReplayCursor, PlaysAtEachSpeedReversesAndStopsAtTheEnds) {
  for (int i = 0; i < static_cast<int>(ReplayCursor::kSpeeds.size()); ++i) {
    SCOPED_TRACE(i);
    ReplayCursor c;
    c.SetRange(0, 2999);
    c.Seek(1000);
    c.SetSpeedIndex(i);
    c.Play();
    c.Advance(2.0);
    const double moved = 2.0 * 50 * ReplayCursor::kSpeeds[static_cast<size_t>(i)];
    EXPECT_NEAR(c.position(), 1000 + moved, 1e-9);
    // Reverse for the same time, then forward again: back where it was.
    c.SetReverse(true);
    c.Advance(2.0);
    EXPECT_NEAR(c.position(), 1000, 1e-9);
    EXPECT_EQ(c.step(), 1000);
    c.SetReverse(false);
    c.Advance(2.0);
    EXPECT_EQ(c.step(), static_cast<int64_t>(std::floor(1000 + moved + 1e-9)));
  }
  ReplayCursor c;
  c.SetRange(100, 200);
  c.Seek(190);
  c.Play();
  c.Advance(10);
  EXPECT_EQ(c.step(), 200);
  EXPECT_FALSE(c.playing()) << "stops at the end";
  c.SetReverse(true);
  c.Play();
  c.Advance(10);
  EXPECT_EQ(c.step(), 100);
  EXPECT_FALSE(c.playing());
  // Paused, time does not move it; the slider does.
  c.Advance(1);
  EXPECT_EQ(c.step(), 100);
  c.SeekFraction(0.5);
  EXPECT_EQ(c.step(), 150);
  EXPECT_DOUBLE_EQ(c.fraction(), 0.5);
  c.Seek(1e9);
  EXPECT_EQ(c.step(), 200);
  c.SetSpeedIndex(99);
  EXPECT_EQ(c.speed(), 4.f);
  c.Slower();
  EXPECT_EQ(c.speed(), 2.f);
  c.SetSpeedIndex(-3);
  EXPECT_EQ(c.speed(), 1.f / 16);
  c.Advance(std::nan(""));
  EXPECT_EQ(c.step(), 200) << "paused after a seek to the end";
}

}  // namespace
