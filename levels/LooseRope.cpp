#include "levels/LooseRope.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

namespace sh {

namespace {
// The joint still ties its own body to the other end (a body that still exists, or the world).
bool Ties(const eng::HingeJoint* joint, bool toWorld) {
  if (!joint || joint->destroying()) return false;  // a broken joint is destroyed
  return toWorld || joint->connectedBody().get() != nullptr;
}
}  // namespace

bool LooseRope::holds() const {
  return Ties(upperJoint.get(), upperIsWorld) || Ties(lowerJoint.get(), false);
}

void LooseRope::FixedUpdate() {
  if (!holds()) eng::Destroy(&gameObject());
}

}  // namespace sh
