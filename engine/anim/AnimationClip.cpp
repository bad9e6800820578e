/*
 * Keeps one curve per path and property through SetCurve and the events in time order through
 * AddEvent, and turns a running time into a time within the clip.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace eng {

void AnimationClip::SetCurve(std::string path, AnimProperty property, AnimationCurve curve) {
  for (auto& b : curves)
    if (b.path == path && b.property == property) {
      b.curve = std::move(curve);
      return;
    }
  curves.push_back({std::move(path), property, std::move(curve)});
}

void AnimationClip::AddEvent(float time, std::string functionName, std::string argument) {
  AnimationEvent e{time, std::move(functionName), std::move(argument)};
  // upper_bound places the new event after those with an equal time, so ties keep the order in
  // which they were added.
  auto at = std::upper_bound(events.begin(), events.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events.insert(at, std::move(e));
}

float AnimationClip::Length() const {
  if (length > 0) return length;
  float l = 0;
  for (auto& b : curves)
    if (!b.curve.keys().empty()) l = std::max(l, b.curve.keys().back().time);
  for (auto& e : events) l = std::max(l, e.time);
  return l;
}

bool AnimationClip::Animates(const std::string& path, AnimProperty property) const {
  for (auto& b : curves)
    if (b.path == path && b.property == property) return true;
  return false;
}

float AnimationClip::ClipTime(float t) const {
  const float l = Length();
  if (l <= 0) return 0;
  // With a length of 2, time 5 becomes 1 here; without looping it is held at 2.
  if (loop) return mathf::Repeat(t, l);
  return std::clamp(t, 0.f, l);
}

}  // namespace eng
