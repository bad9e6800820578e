#pragma once
// Fire on stickmen. A flame is an instance of a template carrying the FireFX marker, attached to a
// limb. A FireSpreadable next to a stickman sets it on fire when one of its limbs touches a
// stickman that burns (only while none of its own limbs burns), so a crowd catches fire body by
// body.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "stickman/DamageArgs.h"

namespace eng {
struct Prefab;
}

namespace sh {

class StickmanPlayer;
class StickmanPhysicsLimb;
class StickmanPhysicsController;

// The marker on flame templates (water looks for it).
class FireFX : public eng::Component {};

class FireSpreadable : public eng::Component {
 public:
  eng::Ref<StickmanPlayer> player;
  int fireParticlesCount = 3;
  const eng::Prefab* fireParticleTemplate = nullptr;

  void Start() override;
  void OnDestroy() override;
  void OnLimbCollisionDamage(const CollisionDamageArgs& args, StickmanPhysicsLimb& limb);
  void SetOnFire();

  // Indexes (in the ragdoll's limb order) of the limbs that do not burn yet.
  static std::vector<size_t> UnignitedLimbs(const StickmanPlayer& player);
  static bool AnyLimbIgnited(const StickmanPlayer& player);
  // `count` times picks a limb that did not burn before the call (the same one may be picked
  // again), marks it ignited and attaches a new flame to it. Nothing without such limbs, a
  // template or a positive count. Returns the flames made.
  static int Ignite(StickmanPlayer& player, int count, const eng::Prefab* flameTemplate);

 private:
  eng::SubscriptionId subscription_ = 0;
  eng::Ref<StickmanPhysicsController> subscribed_;
};

}  // namespace sh
