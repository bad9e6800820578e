#pragma once
// A stickman of a level's human pyramid: one frame after the start every limb body is frozen
// (kinematic), so the unit holds its pose where it stands; a limb contact that involves a layer of
// `activateMask` wakes every limb at once and the unit falls as a ragdoll.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "stickman/DamageArgs.h"

namespace sh {

class StickmanPlayer;
class StickmanPhysicsController;
class StickmanPhysicsLimb;

class StickmanPyramidUnit : public eng::Component {
 public:
  eng::Ref<StickmanPlayer> player;
  eng::Ref<StickmanPhysicsController> physics;
  eng::LayerMask activateMask = 0;

  void Start() override;
  void OnDestroy() override;
  void OnLimbCollision(const CollisionDamageArgs& args, StickmanPhysicsLimb& limb);

  // Every limb body kinematic (true) or dynamic (false).
  void SetFrozen(bool frozen);
  bool frozen() const { return frozen_; }

 private:
  eng::Routine FreezeNextFrame();
  bool frozen_ = false;
  eng::SubscriptionId subscription_ = 0;
  eng::Ref<StickmanPhysicsController> subscribed_;
};

}  // namespace sh
