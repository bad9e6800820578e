/*
 * A trigger entry that passes the checks calls the virtual Activate, so a FiredRing recolours and
 * slows time like a plain ring before it lights any flames.
 */
#include "levels/SimpleRing.h"

#include "camera_fx/EffectsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/SlowmotionManager.h"
#include "levels/FireSpreadable.h"
#include "stickman/StickmanPlayer.h"

namespace sh {

void SimpleRing::OnTriggerEnter(eng::Collider& other) {
  if (activated || !eng::Layers::InMask(activationMask, other.gameObject().layer())) return;
  Activate(true, &other);
}

// A direct call bypasses the activated check, so a repeated true slows time again; false restores
// the default colours and lets the ring trigger once more.
void SimpleRing::Activate(bool activate, eng::Collider*) {
  activated = activate;
  if (front) front->color = activate ? frontActivatedColor : frontDefaultColor;
  if (back) back->color = activate ? backActivatedColor : backDefaultColor;
  if (activate) SlowmotionManager::instance().CreateSlowmotion({0.1f, 0.1f, 0.4f, 0.1f});
}

void FiredRing::Activate(bool activate, eng::Collider* collider) {
  SimpleRing::Activate(activate, collider);
  if (!activate || !collider) return;
  StickmanPlayer* player = collider->gameObject().GetComponentInParent<StickmanPlayer>();
  // When every limb already burns, leaving here also keeps the ignite sound from playing without a
  // new flame.
  if (!player || FireSpreadable::UnignitedLimbs(*player).empty()) return;
  EffectsManager::instance().PlaySoundOnce("ignite", {0.25f, eng::Random::Range(0.5f, 1.5f)});
  FireSpreadable::Ignite(*player, fireParticlesCount, fireParticleTemplate);
}

}  // namespace sh
