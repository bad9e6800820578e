/*
 * Counts each trigger entry whose layer is in activateMask and completes the goal for it, even
 * when no animator is set.
 */
#include "levels/BasketballRing.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "levels/LevelGoalManager.h"

namespace sh {

void BasketballRing::OnTriggerEnter(eng::Collider& other) {
  if (!eng::Layers::InMask(activateMask, other.gameObject().layer())) return;
  ++dunks;
  if (goalCanvasAnimator) goalCanvasAnimator->Play("showResult", 0, 0);
  LevelGoalManager::CompleteGoal("BasketballRing");
}

}  // namespace sh
