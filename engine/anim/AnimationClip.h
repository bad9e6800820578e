#pragma once
// A clip of keyed values on named nodes below the animated object: local rotation about Z,
// local position, local scale and a sprite's colour alpha; looping or not; and events at clip
// times that call a named method on the animated object (GameObject::SendMessage).
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class AnimProperty { RotationZ, PositionX, PositionY, ScaleX, ScaleY, Alpha };

struct AnimationBinding {
  std::string path;  // "" is the animated object itself, else a path of child names ("arm/hand")
  AnimProperty property;
  AnimationCurve curve;
};

struct AnimationEvent {
  float time = 0;            // seconds into the clip
  std::string functionName;  // the message sent to the animated object
  std::string argument;
};

class AnimationClip {
 public:
  std::string name;
  bool loop = false;
  // Seconds; zero means the time of the last key of any curve or event.
  float length = 0;
  std::vector<AnimationBinding> curves;
  std::vector<AnimationEvent> events;

  void SetCurve(std::string path, AnimProperty property, AnimationCurve curve);
  void AddEvent(float time, std::string functionName, std::string argument = {});
  float Length() const;
  bool Animates(const std::string& path, AnimProperty property) const;
  // The clip's time for a time since the state started (wrapped when looping, else held).
  float ClipTime(float t) const;
};

}  // namespace eng
