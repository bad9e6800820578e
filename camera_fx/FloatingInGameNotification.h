#pragma once
// A floating icon near a point of interest, tied to it by a stretched line, that fades by a curve
// over its short life and removes itself. When the target moves further than `maxDistance` from
// the icon the notification either follows it (`enableFollowingTarget`) or goes at once.
// Created by name through EffectsManager::SummonFloatingIcon.
#include "camera_fx/TargetRelativeOffset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class SpriteRenderer;
}

namespace sh {

class FloatingInGameNotification : public eng::Component {
 public:
  eng::Ref<eng::GameObject> icon;
  eng::Ref<eng::GameObject> line;
  eng::Ref<eng::SpriteRenderer> lineSr;  // tiled: its height is the line's length
  eng::Ref<eng::GameObject> target;
  eng::Vec3 lineAnchorOffset;
  eng::Vec3 lineTargetOffset;
  float maxDistance = 3;
  TargetRelativeOffset offsetType = TargetRelativeOffset::world;
  eng::AnimationCurve alphaCurve = eng::AnimationCurve::Linear(0, 1, 1, 0);
  float alphaCurveTime = 0.5f;
  bool enableFollowingTarget = false;
  eng::Vec3 startLineSize{1, 1, 1};

  void Awake() override;
  void Update() override;

  // Where the line ends: the target's point at `lineTargetOffset` (its own axes for `local`).
  eng::Vec3 Goal() const;

 private:
  eng::Routine Fade();
  void UpdateLine(eng::Vec3 anchor, eng::Vec3 goal);
};

}  // namespace sh
