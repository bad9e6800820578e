#pragma once
// The ramp at the end of the run-up: a slope whose height the player sets, and the barrier at its
// top end whose position is the origin of the run's height and distance.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class SpriteRenderer;
class BoxCollider;
}  // namespace eng

namespace sh {

class Ramp : public eng::Component {
 public:
  float barrierRelativeHeight = 0.5f;  // how far the barrier rises above the slope's top
  float minSlopeHeight = 1.f;          // slope height at percent 0
  float maxSlopeHeight = 4.f;          // slope height at percent 1
  eng::Ref<eng::GameObject> rampSlope;
  eng::Ref<eng::GameObject> rampBarrier;
  eng::Ref<eng::SpriteRenderer> rampBarrierSprite;  // tiled size mode
  eng::Ref<eng::BoxCollider> rampBarrierCollider;
  float currentHeight = 0;
  eng::Vec3 slopeOriginalSize{0.4229065f, 0.4229065f, 0.4229065f};

  // Reshapes slope and barrier; percent is clamped to 0..1 for the shape, stored as given.
  void SetHeightPercent(float percent);
  // The slope's height in world units for a percent.
  float SlopeHeight(float percent) const;
};

}  // namespace sh
