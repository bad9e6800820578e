/*
 * Lets fire pass to this component's stickman from a burning one it collides with. Start
 * subscribes to limb collision damage, the handler finds the stickman behind the other object, and
 * SetOnFire has Ignite mark limbs and attach flames. The limbs' isIgnited flags are the shared
 * state: they tell who burns and which limbs are still candidates.
 */
#include "levels/FireSpreadable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"
#include "stickman/StickmanPlayer.h"

namespace sh {

// The results are indices into physicsLimbs, usable as long as that list is not changed; empty
// slots are left out.
std::vector<size_t> FireSpreadable::UnignitedLimbs(const StickmanPlayer& player) {
  std::vector<size_t> out;
  const StickmanPhysicsController* pc = player.PhysicsController();
  if (!pc) return out;
  for (size_t i = 0; i < pc->physicsLimbs.size(); ++i)
    if (const StickmanPhysicsLimb* l = pc->physicsLimbs[i].get(); l && !l->isIgnited) out.push_back(i);
  return out;
}

bool FireSpreadable::AnyLimbIgnited(const StickmanPlayer& player) {
  const StickmanPhysicsController* pc = player.PhysicsController();
  if (!pc) return false;
  for (const auto& l : pc->physicsLimbs)
    if (l && l->isIgnited) return true;
  return false;
}

int FireSpreadable::Ignite(StickmanPlayer& player, int count, const eng::Prefab* flameTemplate) {
  const std::vector<size_t> candidates = UnignitedLimbs(player);
  if (candidates.empty() || count <= 0) return 0;
  if (!flameTemplate || !*flameTemplate) {
    eng::LogWarning("No flame template to set '", player.gameObject().name(), "' on fire");
    return 0;
  }
  // Non-empty candidates prove that the controller exists.
  StickmanPhysicsController& pc = *player.PhysicsController();
  for (int i = 0; i < count; ++i) {
    // Draws are independent: the same limb can come up twice, and then carries two flames, with
    // igniteParticle on the later one.
    const size_t index = candidates[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(candidates.size())))];
    StickmanPhysicsLimb& limb = *pc.physicsLimbs[index];
    limb.isIgnited = true;
    eng::Transform& node = *limb.GetLimbTransform();
    eng::GameObject& flame = eng::Instantiate(*flameTemplate, node.position(), eng::Quat::identity(), &node);
    limb.igniteParticle = &flame;
  }
  return count;
}

void FireSpreadable::Start() {
  StickmanPhysicsController* pc = player ? player->PhysicsController() : nullptr;
  if (!pc) {
    eng::LogWarning("FireSpreadable on '", gameObject().name(), "' has no stickman to set on fire");
    return;
  }
  // Kept so that OnDestroy unsubscribes from this same controller even if player has changed
  // since; the handler captures this component and must not outlive it.
  subscribed_ = pc;
  subscription_ = pc->OnLimbCollisionDamage.Subscribe(
      [this](const CollisionDamageArgs& args, StickmanPhysicsLimb& limb) { OnLimbCollisionDamage(args, limb); });
}

void FireSpreadable::OnDestroy() {
  if (StickmanPhysicsController* pc = subscribed_.get()) pc->OnLimbCollisionDamage.Unsubscribe(subscription_);
}

void FireSpreadable::OnLimbCollisionDamage(const CollisionDamageArgs& args, StickmanPhysicsLimb&) {
  // Also settles contact between the stickman's own limbs: it gets past this line only while
  // unlit, so finding itself below starts no fire.
  if (!player || AnyLimbIgnited(*player) || !args.b) return;
  // The stickman on the other object's root (a seated rider's nearest one up).
  StickmanPlayer* other = args.b->transform().root().gameObject().GetComponent<StickmanPlayer>();
  if (!other) other = args.b->GetComponentInParent<StickmanPlayer>();
  if (other && AnyLimbIgnited(*other)) SetOnFire();
}

void FireSpreadable::SetOnFire() {
  if (player) Ignite(*player, fireParticlesCount, fireParticleTemplate);
}

}  // namespace sh
