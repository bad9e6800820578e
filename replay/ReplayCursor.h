#pragma once
// Where the replay screen stands in a recording: a step position that plays forwards or in
// reverse at one of the offered speeds, pauses, and scrubs. It stops (and pauses) at either end.
#include <array>
#include <cstddef>
#include <cstdint>

namespace sh::replay {

class ReplayCursor {
 public:
  static constexpr std::array<float, 7> kSpeeds = {1.f / 16, 1.f / 8, 1.f / 4, 1.f / 2, 1.f, 2.f, 4.f};
  static constexpr int kNormalSpeed = 4;  // index of 1x

  // The steps the recording holds and how many steps make a second of game time.
  void SetRange(int64_t firstStep, int64_t lastStep, double stepsPerSecond = 50);
  int64_t firstStep() const { return first_; }
  int64_t lastStep() const { return last_; }

  void Play() { playing_ = true; }
  void Pause() { playing_ = false; }
  bool playing() const { return playing_; }
  void SetReverse(bool reverse) { reverse_ = reverse; }
  bool reverse() const { return reverse_; }
  // Speed by index into kSpeeds (clamped); Faster/Slower step through the list.
  void SetSpeedIndex(int index);
  int speedIndex() const { return speedIndex_; }
  float speed() const { return kSpeeds[static_cast<size_t>(speedIndex_)]; }
  void Faster() { SetSpeedIndex(speedIndex_ + 1); }
  void Slower() { SetSpeedIndex(speedIndex_ - 1); }

  // Moves by `realSeconds` of watching at the current speed and direction.
  void Advance(double realSeconds);
  // Jumps to a step (clamped to the range), or to a fraction 0..1 of the range (the slider).
  void Seek(double step);
  void SeekFraction(double fraction);
  double position() const { return position_; }
  double fraction() const;
  // The recorded step shown now (the position rounded down) and how far it is towards the next.
  int64_t step() const;
  float blend() const;

 private:
  void Clamp();
  int64_t first_ = 0, last_ = 0;
  double stepsPerSecond_ = 50;
  double position_ = 0;
  bool playing_ = false;
  bool reverse_ = false;
  int speedIndex_ = kNormalSpeed;
};

}  // namespace sh::replay
