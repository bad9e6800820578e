#pragma once
// A speed-up zone: every physics step each body slower than maxRbVelocityMagnitude with a collider
// of `forceMask` in the zone (a box the size of the zone object's world scale, turned with it) is
// pushed along the zone's right axis, once per collider in the zone. A sign of arrows lights one
// arrow after the other along the push.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
class BoxCollider;
class SpriteRenderer;
}  // namespace eng

namespace sh {

class SpeedUp : public eng::Component {
 public:
  float force = 0;
  float maxRbVelocityMagnitude = 0;
  eng::ForceMode forceMode = eng::ForceMode::Acceleration;
  eng::LayerMask forceMask = 0;
  eng::Ref<eng::BoxCollider> zoneCollider;
  std::vector<eng::Ref<eng::SpriteRenderer>> arrows;
  int arrowsCount = 4;
  eng::Color arrowColor1, arrowColor2;
  float animationSpeed = 0.2f;
  float animationRepeatDelay = 1;

  void Start() override;
  void FixedUpdate() override;

 private:
  eng::Routine AnimateArrows();
  void Colour(int index, eng::Color color);
};

}  // namespace sh
