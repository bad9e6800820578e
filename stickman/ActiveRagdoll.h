#pragma once
// Keeps a rigid body upright: every physics step a vertical force of uprightForce +
// additionalUpwardForce acts `uprightOffset` along the body's up axis turned by `angle`, and one of
// additionalUpwardForce - uprightForce as far the other way; together they turn the body and
// lift it by 2 x additionalUpwardForce.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Rigidbody;
}

namespace sh {

class ActiveRagdoll : public eng::Component {
 public:
  bool keepUpright = true;
  float uprightForce = 10;
  float uprightOffset = 1.45f;
  float additionalUpwardForce = 10;
  float angle = 90;  // degrees
  float dampenAngularForce = 0;  // kept with the scene; not applied

  void Awake() override;
  void FixedUpdate() override;

 private:
  eng::Ref<eng::Rigidbody> rb_;
};

}  // namespace sh
