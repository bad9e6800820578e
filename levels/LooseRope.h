#pragma once
// A rope of thin links (bodies without colliders) between an upper end (a body, or a fixed point
// of the world) and a lower body. Once neither end holds any more (both bodies blown away, or
// their joints broken), nothing can ever catch the links: they would fall through the ground and
// out of the world, so the rope is removed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class HingeJoint;
}

namespace sh {

class LooseRope : public eng::Component {
 public:
  // The first link's hinge: to the upper body, or to the world when `upperIsWorld`.
  eng::Ref<eng::HingeJoint> upperJoint;
  bool upperIsWorld = false;
  // The lower body's hinge to the last link.
  eng::Ref<eng::HingeJoint> lowerJoint;

  void FixedUpdate() override;
  bool holds() const;
};

}  // namespace sh
