#pragma once
// Keeps the object at the target's world position plus an offset, after every frame's updates.
// Its rotation is left alone.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace sh {

class Follow : public eng::Component {
 public:
  eng::Ref<eng::Transform> target;
  eng::Vec3 offset;

  void LateUpdate() override;
};

}  // namespace sh
