#pragma once
// Level 10's pool puts out flames: every flame (FireFX) on an object entering it stops emitting,
// leaves a puff of dust and is gone two seconds later. The limbs stay marked as ignited.
#include "engine/core/Component.h"

namespace eng {
class Collider;
}

namespace sh {

class Level10Water : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider& other) override;
  int flamesPutOut() const { return flamesPutOut_; }

 private:
  int flamesPutOut_ = 0;
};

}  // namespace sh
