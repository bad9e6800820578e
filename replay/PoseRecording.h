#pragma once
// The poses of every body, one frame per physics step, in a bounded ring: once full, each new
// step drops the oldest. The memory is reserved once, up front (capacityFrames x maxBodiesPerFrame
// poses), and touched as the frames fill it, so recording never allocates while a run plays;
// bodies beyond the per-frame limit are left out of that frame (counted in droppedPoses()).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sh::replay {

// A body's pose in the play plane: position and the rotation about Z as the quaternion's z and w
// (exactly what the body reports, so a recorded pose compares equal to the live one).
struct BodyPose {
  uint32_t body = 0;  // index into PoseRecording::bodies()
  float x = 0, y = 0;
  float qz = 0, qw = 1;
  bool operator==(const BodyPose&) const = default;
};

struct RecordingLimits {
  size_t capacityFrames = 60 * 50;  // 60 s of game time at 50 steps per second
  size_t maxBodiesPerFrame = 128;
};

class PoseRecording {
 public:
  explicit PoseRecording(RecordingLimits limits = {});

  // Who a body index stands for: its object's name and the engine's instance id.
  struct BodyInfo {
    uint64_t instanceId = 0;
    std::string name;
  };
  // The index of a body, registering it on first sight.
  uint32_t BodyIndex(uint64_t instanceId, const std::string& name);
  // The index of a body seen before, or -1.
  int64_t FindBody(uint64_t instanceId) const;
  const std::vector<BodyInfo>& bodies() const { return bodies_; }

  // Starts the frame of physics step `step` (steps increase by one from frame to frame; the
  // oldest frame is dropped when the ring is full), then adds its poses.
  void BeginFrame(int64_t step);
  void Add(const BodyPose& pose);
  // Makes room for `bodies` poses in every frame (up to kMostBodiesPerFrame), keeping what is
  // held: a level with more bodies than the ring was made for is recorded whole.
  void ReserveBodiesPerFrame(size_t bodies);
  static constexpr size_t kMostBodiesPerFrame = 4096;

  // Frames held, and the steps of the oldest and newest (-1 when empty).
  size_t frameCount() const { return count_; }
  int64_t firstStep() const;
  int64_t lastStep() const;
  bool HasStep(int64_t step) const { return count_ > 0 && step >= firstStep() && step <= lastStep(); }
  // The poses recorded at a step; empty for a step not held.
  std::span<const BodyPose> PosesAt(int64_t step) const;
  // The pose of one body at a step, or null.
  const BodyPose* PoseOf(int64_t step, uint32_t body) const;

  size_t droppedPoses() const { return dropped_; }
  const RecordingLimits& limits() const { return limits_; }
  // Bytes held by the ring (poses, frame table and body table).
  size_t memoryBytes() const;
  void Clear();

 private:
  struct Frame {
    int64_t step = -1;
    uint32_t count = 0;
  };
  size_t SlotOf(int64_t step) const;
  RecordingLimits limits_;
  std::vector<BodyPose> poses_;  // capacityFrames slots of maxBodiesPerFrame poses
  std::vector<Frame> frames_;
  size_t head_ = 0;   // slot of the oldest frame
  size_t count_ = 0;  // frames held
  size_t dropped_ = 0;
  std::vector<BodyInfo> bodies_;
  std::vector<std::pair<uint64_t, uint32_t>> index_;  // instance id -> body, sorted by id
};

}  // namespace sh::replay
