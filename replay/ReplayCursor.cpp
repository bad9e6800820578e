/*
 * Keeps a fractional step position that Advance moves by elapsed time and the Seek calls set
 * directly. Each of these ends in Clamp, so the position stays within the range, and step() and
 * blend() split it into a recorded step and the way to the next.
 */
#include "replay/ReplayCursor.h"

#include <algorithm>
#include <cmath>

namespace sh::replay {

void ReplayCursor::SetRange(int64_t firstStep, int64_t lastStep, double stepsPerSecond) {
  first_ = firstStep;
  last_ = std::max(firstStep, lastStep);
  if (std::isfinite(stepsPerSecond) && stepsPerSecond > 0) stepsPerSecond_ = stepsPerSecond;
  Clamp();
}

void ReplayCursor::SetSpeedIndex(int index) {
  speedIndex_ = std::clamp(index, 0, static_cast<int>(kSpeeds.size()) - 1);
}

void ReplayCursor::Advance(double realSeconds) {
  if (!playing_ || !std::isfinite(realSeconds) || realSeconds <= 0) return;
  // For example, 0.1 s at 50 steps per second and quarter speed moves 1.25 steps.
  const double steps = realSeconds * stepsPerSecond_ * speed();
  position_ += reverse_ ? -steps : steps;
  const bool atEnd = reverse_ ? position_ <= static_cast<double>(first_) : position_ >= static_cast<double>(last_);
  Clamp();
  if (atEnd) playing_ = false;
}

void ReplayCursor::Seek(double step) {
  if (!std::isfinite(step)) return;
  position_ = step;
  Clamp();
}

void ReplayCursor::SeekFraction(double fraction) {
  if (!std::isfinite(fraction)) return;
  Seek(static_cast<double>(first_) + std::clamp(fraction, 0.0, 1.0) * static_cast<double>(last_ - first_));
}

double ReplayCursor::fraction() const {
  return last_ > first_ ? (position_ - static_cast<double>(first_)) / static_cast<double>(last_ - first_) : 0.0;
}

int64_t ReplayCursor::step() const {
  // The small addition keeps a position a rounding error below 7 from showing step 6; blend() then
  // clamps the tiny negative remainder to 0.
  return std::clamp(static_cast<int64_t>(std::floor(position_ + 1e-9)), first_, last_);
}

float ReplayCursor::blend() const {
  return static_cast<float>(std::clamp(position_ - static_cast<double>(step()), 0.0, 1.0));
}

void ReplayCursor::Clamp() {
  position_ = std::clamp(position_, static_cast<double>(first_), static_cast<double>(last_));
}

}  // namespace sh::replay
