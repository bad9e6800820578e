#pragma once
// Rings to fly through. A stickman entering a ring's trigger activates it once: both halves take
// their activated colours and time slows for a moment. The fired ring also sets the stickman on
// fire. Rings never touch the goal themselves; Level5GoalManager counts them at the end.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Collider;
class SpriteRenderer;
struct Prefab;
}  // namespace eng

namespace sh {

class SimpleRing : public eng::Component {
 public:
  eng::Color frontDefaultColor, backDefaultColor, frontActivatedColor, backActivatedColor;
  // The halves drawn in front of and behind the stickman.
  eng::Ref<eng::SpriteRenderer> front, back;
  eng::LayerMask activationMask = 0;
  bool activated = false;

  void OnTriggerEnter(eng::Collider& other) override;
  // `collider` is what entered (none when called by a level script).
  virtual void Activate(bool activate, eng::Collider* collider);
};

class FiredRing : public SimpleRing {
 public:
  int fireParticlesCount = 3;
  const eng::Prefab* fireParticleTemplate = nullptr;

  void Activate(bool activate, eng::Collider* collider) override;
};

}  // namespace sh
