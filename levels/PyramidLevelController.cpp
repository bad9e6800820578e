/*
 * Sets the default solver iterations, then turns off contacts inside each target's ragdoll; a
 * target without a physics model is logged and skipped while the others are still set up.
 */
#include "levels/PyramidLevelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"
#include "stickman/StickmanPlayer.h"

namespace sh {

void PyramidLevelController::Awake() {
  eng::Physics::SetDefaultSolverIterations(20);
  eng::Physics::SetDefaultSolverVelocityIterations(10);
  for (const auto& target : targets) {
    StickmanPhysicsController* pc = target ? target->PhysicsController() : nullptr;
    if (!pc) {
      eng::LogWarning("PyramidLevelController: a pyramid target is missing or has no physics model; skipped");
      continue;
    }
    // Gathered afresh for each target, so a pair never spans two stickmen.
    std::vector<eng::Collider*> colliders;
    for (StickmanPhysicsLimb* limb : pc->GetPhysicsLimbs())
      for (eng::Collider* c : limb->gameObject().GetComponents<eng::Collider>()) colliders.push_back(c);
    // Starting j at i + 1 visits each pair once: 4 colliders give 6 calls.
    for (size_t i = 0; i < colliders.size(); ++i)
      for (size_t j = i + 1; j < colliders.size(); ++j) eng::Physics::IgnoreCollision(*colliders[i], *colliders[j], true);
  }
}

}  // namespace sh
