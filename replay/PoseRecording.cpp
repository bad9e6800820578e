/*
 * Keeps the poses in one flat array cut into slots of maxBodiesPerFrame, with frames_ telling each
 * slot's step and how much of it is filled. BeginFrame picks the slot, Add appends to the newest
 * frame, and the readers find a step's slot by its distance from the oldest step. That arithmetic
 * holds only because the held steps are consecutive, which BeginFrame enforces.
 */
#include "replay/PoseRecording.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace sh::replay {

PoseRecording::PoseRecording(RecordingLimits limits) : limits_(limits) {
  // At least one of each: the ring takes remainders by capacityFrames and ReserveBodiesPerFrame
  // divides by maxBodiesPerFrame.
  limits_.capacityFrames = std::max<size_t>(1, limits_.capacityFrames);
  limits_.maxBodiesPerFrame = std::max<size_t>(1, limits_.maxBodiesPerFrame);
  // Taken at once but touched only as frames fill it: a short run costs only the pages it uses.
  poses_.reserve(limits_.capacityFrames * limits_.maxBodiesPerFrame);
  frames_.resize(limits_.capacityFrames);
}

uint32_t PoseRecording::BodyIndex(uint64_t instanceId, const std::string& name) {
  auto it = std::lower_bound(index_.begin(), index_.end(), instanceId,
                             [](const auto& entry, uint64_t id) { return entry.first < id; });
  if (it != index_.end() && it->first == instanceId) return it->second;
  const auto body = static_cast<uint32_t>(bodies_.size());
  // Bodies are only appended, so indices already stored in poses stay right while the sorted id
  // table shifts. A known id keeps the name it was first registered with.
  bodies_.push_back({instanceId, name});
  index_.insert(it, {instanceId, body});
  return body;
}

int64_t PoseRecording::FindBody(uint64_t instanceId) const {
  auto it = std::lower_bound(index_.begin(), index_.end(), instanceId,
                             [](const auto& entry, uint64_t id) { return entry.first < id; });
  return it != index_.end() && it->first == instanceId ? static_cast<int64_t>(it->second) : -1;
}

void PoseRecording::BeginFrame(int64_t step) {
  if (count_ > 0 && step != lastStep() + 1) {
    // A gap or a step back means another run: what is held no longer leads up to this step.
    eng::LogWarning("Pose recording: step ", step, " does not follow ", lastStep(), "; starting over");
    // Body indices and the dropped count survive this restart; Clear() is what resets them.
    count_ = 0;
    head_ = 0;
  }
  size_t slot;
  if (count_ < limits_.capacityFrames) {
    slot = (head_ + count_) % limits_.capacityFrames;
    ++count_;
    // Within the reserved capacity: never reallocates.
    if (poses_.size() < (slot + 1) * limits_.maxBodiesPerFrame) poses_.resize((slot + 1) * limits_.maxBodiesPerFrame);
  } else {  // full: the newest frame takes the oldest one's slot
    // With 3 slots holding steps 10, 11 and 12 and head_ at 0, step 13 goes into slot 0 and head_
    // becomes 1, the slot of step 11.
    slot = head_;
    head_ = (head_ + 1) % limits_.capacityFrames;
  }
  frames_[slot] = {step, 0};
}

void PoseRecording::Add(const BodyPose& pose) {
  // Without a begun frame there is no slot to write to; the pose is ignored and not counted as
  // dropped.
  if (count_ == 0) return;
  Frame& frame = frames_[(head_ + count_ - 1) % limits_.capacityFrames];
  if (frame.count >= limits_.maxBodiesPerFrame) {
    if (dropped_++ == 0)
      eng::LogWarning("Pose recording: more than ", limits_.maxBodiesPerFrame, " bodies in a step; the rest are left out");
    return;
  }
  poses_[((head_ + count_ - 1) % limits_.capacityFrames) * limits_.maxBodiesPerFrame + frame.count++] = pose;
}

void PoseRecording::ReserveBodiesPerFrame(size_t bodies) {
  const size_t old = limits_.maxBodiesPerFrame;
  if (bodies <= old || old >= kMostBodiesPerFrame) return;
  // Grows by at least half, so a slowly rising body count does not move the ring each time: from
  // 128, a request for 130 gives 192. Spans and pointers handed out earlier point into the old
  // array and must not be used afterwards.
  const size_t grown = std::min(kMostBodiesPerFrame, std::max(bodies, old + old / 2));
  // The slots touched so far move to the wider stride; the rest is reserved, not touched.
  const size_t slots = poses_.size() / old;
  std::vector<BodyPose> wider;
  wider.reserve(limits_.capacityFrames * grown);
  wider.resize(slots * grown);
  for (size_t slot = 0; slot < slots; ++slot)
    std::copy_n(poses_.begin() + static_cast<std::ptrdiff_t>(slot * old), frames_[slot].count,
                wider.begin() + static_cast<std::ptrdiff_t>(slot * grown));
  poses_ = std::move(wider);
  limits_.maxBodiesPerFrame = grown;
  eng::LogInfo("Pose recording: room for ", grown, " bodies a step");
}

int64_t PoseRecording::firstStep() const { return count_ ? frames_[head_].step : -1; }
int64_t PoseRecording::lastStep() const {
  return count_ ? frames_[(head_ + count_ - 1) % limits_.capacityFrames].step : -1;
}

size_t PoseRecording::SlotOf(int64_t step) const {
  // Valid only for a held step, so callers check HasStep first.
  return (head_ + static_cast<size_t>(step - firstStep())) % limits_.capacityFrames;
}

std::span<const BodyPose> PoseRecording::PosesAt(int64_t step) const {
  if (!HasStep(step)) return {};
  const size_t slot = SlotOf(step);
  return {poses_.data() + slot * limits_.maxBodiesPerFrame, frames_[slot].count};
}

const BodyPose* PoseRecording::PoseOf(int64_t step, uint32_t body) const {
  for (const BodyPose& p : PosesAt(step))
    if (p.body == body) return &p;
  return nullptr;
}

size_t PoseRecording::memoryBytes() const {
  size_t names = 0;
  for (const BodyInfo& b : bodies_) names += b.name.capacity();
  return poses_.capacity() * sizeof(BodyPose) + frames_.capacity() * sizeof(Frame) +
         bodies_.capacity() * sizeof(BodyInfo) + names + index_.capacity() * sizeof(index_[0]);
}

// The pose and frame arrays keep their memory; a count_ of zero is what hides the old frames. Body
// indices handed out before no longer hold.
void PoseRecording::Clear() {
  count_ = head_ = dropped_ = 0;
  bodies_.clear();
  index_.clear();
}

}  // namespace sh::replay
