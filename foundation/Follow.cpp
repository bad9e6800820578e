/*
 * Copies the target's position; without a live target the object stays put.
 */
#include "foundation/Follow.h"

#include "engine/core/Transform.h"

namespace sh {

void Follow::LateUpdate() {
  if (eng::Transform* t = target.get()) transform().SetPosition(t->position() + offset);
}

}  // namespace sh
