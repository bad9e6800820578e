#include "stickman/ActiveRagdoll.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace sh {

void ActiveRagdoll::Awake() {
  rb_ = GetComponent<eng::Rigidbody>();
  if (rb_) rb_->SetMaxAngularVelocity(40);
}

void ActiveRagdoll::FixedUpdate() {
  eng::Rigidbody* rb = rb_.get();
  if (!keepUpright || !rb) return;
  const eng::Vec3 p = rb->position();
  const eng::Quat r = eng::Rz(angle);
  // The offsets are taken in the body's own axes and scale and turned by `angle` about the body's
  // position. (Turning the body's world points about its position instead would move the push
  // points with the body's distance from the origin, and spin a body far out in the level.)
  const eng::Transform& t = transform();
  const eng::Vec3 top = p + r * t.TransformVector({0, uprightOffset, 0});
  const eng::Vec3 bottom = p + r * t.TransformVector({0, -uprightOffset, 0});
  rb->AddForceAtPosition({0, uprightForce + additionalUpwardForce, 0}, top, eng::ForceMode::Force);
  rb->AddForceAtPosition({0, additionalUpwardForce - uprightForce, 0}, bottom, eng::ForceMode::Force);
}

}  // namespace sh
