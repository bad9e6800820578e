/*
 * Sets up one character's ragdoll and turns the damage its limbs report into sounds, particles,
 * fracture counts and health loss. Set-up runs through Awake and Start when autoInitialize is on,
 * or through Initialize with a pose name; both ways initialise the animation bridge, subscribe to
 * the controller's three damage events, set the health and then switch to physics. Health changes
 * go through SetHealth, which triggers the death step on the change from alive to dead. Of the
 * three damage handlers, the bullet one lowers health; the other two produce effects.
 */
#include "stickman/StickmanPlayer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "camera_fx/EffectsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "game/GameController.h"
#include "game/RaceStatsManager.h"
#include "game/SavedKeys.h"
#include "stickman/PhysicsUtils.h"
#include "stickman/StickmanAnimationController.h"
#include "stickman/StickmanPhysicsAnimation.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"
#include "camera_fx/CameraFollow.h"

namespace sh {

namespace {
float Now() { return static_cast<float>(eng::Time::time()); }
}  // namespace

StickmanPhysicsAnimation* StickmanPlayer::PhysicsAnimation() const { return physicsAnimationController.get(); }

// The physical and the animated model are both reached through the bridge, so without it each
// lookup gives null and callers skip their work.
StickmanPhysicsController* StickmanPlayer::PhysicsController() const {
  return physicsAnimationController ? physicsAnimationController->physicsController.get() : nullptr;
}

StickmanAnimationController* StickmanPlayer::AnimationController() const {
  return physicsAnimationController ? physicsAnimationController->animationController.get() : nullptr;
}

eng::Transform* StickmanPlayer::GetSkeletonLimb(const std::string& name) const {
  StickmanPhysicsController* pc = PhysicsController();
  StickmanPhysicsLimb* l = pc ? pc->GetLimb(name) : nullptr;
  return l ? l->GetLimbTransform() : nullptr;
}

void StickmanPlayer::Awake() {
  if (abilityProtectionPercent <= 0 && !protectionChecked_)
    eng::LogError("StickmanPlayer: abilityProtectionPercent must be positive, got ", abilityProtectionPercent,
                  "; bullet damage uses 1 instead");
  protectionChecked_ = true;
  if (autoInitialize) {
    if (StickmanPhysicsController* pc = PhysicsController()) pc->ShowAllGraphics(false);
    if (StickmanPhysicsAnimation* bridge = PhysicsAnimation()) bridge->Initialize();
    HandleEvents();
  }
  if (disableLimbsSelfCollisions)
    if (StickmanPhysicsController* pc = PhysicsController()) {
      // Collected over all limbs first, because a limb may carry several colliders and pairs have
      // to be formed across limbs.
      std::vector<eng::Collider*> colliders;
      for (StickmanPhysicsLimb* l : pc->GetPhysicsLimbs())
        for (eng::Collider* c : l->gameObject().GetComponents<eng::Collider>()) colliders.push_back(c);
      // Both orders of a pair are visited, (0,1) and (1,0). Colliders on the same object are left
      // out, so only contacts between different limbs are switched off.
      for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t j = 0; j < colliders.size(); ++j)
          if (i != j && &colliders[i]->gameObject() != &colliders[j]->gameObject())
            eng::Physics::IgnoreCollision(*colliders[i], *colliders[j], true);
    }
}

void StickmanPlayer::Start() {
  if (!autoInitialize) return;
  // maxHealth has to be set above 0 by now: with its default of 0 this call already counts as
  // death and may tear joints.
  SetHealth(maxHealth);
  if (StickmanAnimationController* anim = AnimationController())
    eng::LogDebug("Stickman pose: ", anim->currentAppliedPoseName);
  if (StickmanPhysicsAnimation* bridge = PhysicsAnimation()) bridge->TurnToPhysics();
}

void StickmanPlayer::OnDestroy() { UnsubscribeEvents(); }

void StickmanPlayer::Initialize() { SetHealth(maxHealth); }

// The pose goes on before the bridge initialises and once more after the switch to physics. Events
// are connected before the ragdoll is released, so its first contacts already reach the handlers.
void StickmanPlayer::Initialize(const std::string& poseName) {
  StickmanAnimationController* anim = AnimationController();
  if (anim) anim->ApplyPose(poseName);
  if (StickmanPhysicsController* pc = PhysicsController()) pc->ShowAllGraphics(false);
  if (StickmanPhysicsAnimation* bridge = PhysicsAnimation()) bridge->Initialize();
  HandleEvents();
  SetHealth(maxHealth);
  if (StickmanPhysicsAnimation* bridge = PhysicsAnimation()) bridge->TurnToPhysics();
  if (anim) anim->ApplyPose(poseName);
}

// Only poses and builds the limbs: no events are connected, no health is set and the character is
// not switched to physics.
void StickmanPlayer::InitializeInEditor(const std::string& poseName) {
  StickmanAnimationController* anim = AnimationController();
  if (anim) anim->ApplyPose(poseName);
  if (StickmanPhysicsAnimation* bridge = PhysicsAnimation()) bridge->InitializeInEditor();
  if (StickmanPhysicsController* pc = PhysicsController()) pc->CloneLimbsToAnimationLimbs();
}

void StickmanPlayer::HandleEvents() {
  StickmanPhysicsController* pc = PhysicsController();
  // Makes repeated calls harmless: a second subscription to the same controller would run each
  // handler twice per hit.
  if (!pc || subscribedController_.get() == pc) return;
  UnsubscribeEvents();
  collisionSub_ = pc->OnLimbCollisionDamage.Subscribe(
      [this](const CollisionDamageArgs& a, StickmanPhysicsLimb& l) { OnLimbCollisionDamage(a, l); });
  bulletSub_ = pc->OnLimbBulletDamage.Subscribe(
      [this](const BulletDamageArgs& a, StickmanPhysicsLimb& l) { OnLimbBulletDamage(a, l); });
  otherSub_ = pc->OnLimbOtherDamage.Subscribe(
      [this](const OtherDamageArgs& a, StickmanPhysicsLimb& l) { OnLimbOtherDamage(a, l); });
  subscribedController_ = pc;
}

void StickmanPlayer::UnsubscribeEvents() {
  // The ids belong to the controller that issued them, so that one is remembered apart from the
  // currently wired one, which may have been replaced since.
  if (StickmanPhysicsController* pc = subscribedController_.get()) {
    pc->OnLimbCollisionDamage.Unsubscribe(collisionSub_);
    pc->OnLimbBulletDamage.Unsubscribe(bulletSub_);
    pc->OnLimbOtherDamage.Unsubscribe(otherSub_);
  }
  subscribedController_.reset();
}

// Hands the character back to its animated model: the physical limbs are hidden and lose their
// collisions, and the camera follows the animated pelvis instead.
void StickmanPlayer::ResetPlayer() {
  StickmanPhysicsController* pc = PhysicsController();
  StickmanAnimationController* anim = AnimationController();
  if (pc) pc->ShowAllGraphics(false);
  if (anim) anim->ShowAllGraphics(true);
  if (StickmanPhysicsAnimation* bridge = PhysicsAnimation()) {
    bridge->LevelReset();
    bridge->useAutoGrab = false;
  }
  if (pc) pc->UseComponentFunc<eng::Collider>([](eng::Collider& c) { c.SetEnabled(false); });
  if (playerCamera && anim)
    if (StickmanAnimationLimb* root = anim->GetLimb("spine0")) playerCamera->SetCameraTarget(*root->GetLimbTransform());
}

// ---- Health ----

void StickmanPlayer::SetHealth(float value) {
  health_ = value;
  // Testing for alive makes death a one-time step: later hits still lower the health, below zero
  // too, but tear nothing more. Raising the health does not bring the state back to alive.
  if (health_ <= 0 && playerState == StickmanPlayerState::alive) {
    playerState = StickmanPlayerState::dead;
    OnDeath();
  }
}

void StickmanPlayer::OnDeath() {
  const float r = eng::Random::value();
  // A chance of 1 gives a limit of 0, so tearing always goes ahead; a chance of 0.25 lets only
  // rolls of 0.75 and above through.
  if (r < 1.f - chanceToSplitLimbs) return;
  StickmanPhysicsController* pc = PhysicsController();
  if (!pc) return;
  const int n = static_cast<int>(pc->physicsLimbs.size());
  // This is the number of limbs that keep their joints. With 14 limbs and 0.7 it is 9.8, rounded
  // to 10, which leaves 4 limbs to be torn loose.
  const float kf = std::clamp(splitLimbsPercent * static_cast<float>(n), 0.f, static_cast<float>(n));
  const int k = static_cast<int>(std::nearbyint(kf));  // halves go to the even neighbour
  // Holds every limb index at first; each draw below removes one, so no limb is drawn twice and
  // what remains is the set to tear.
  std::vector<int> loose(static_cast<size_t>(n));
  std::iota(loose.begin(), loose.end(), 0);
  for (int i = 0; i < k; ++i) {
    const int pos = eng::Random::Range(0, n - i);  // uniform in [0, n - i - 1]
    loose.erase(loose.begin() + pos);
  }
  tornJoints_ = 0;
  for (int index : loose) {
    StickmanPhysicsLimb* limb = pc->physicsLimbs[static_cast<size_t>(index)].get();
    // The root has no hinge joint, so fewer joints may be torn than limbs were picked.
    if (!limb || !limb->hj) continue;
    eng::Destroy(limb->hj.get());
    ++tornJoints_;
  }
}

// ---- Controls ----

void StickmanPlayer::ApplyPhysicsTorque(int direction) {
  StickmanPhysicsController* pc = PhysicsController();
  if (!pc) return;
  // Grabbing reverses the spin. With the default forces, direction 1 gives -500 in the air and -50
  // on the ground, or +500 and +50 while grabbing.
  const float s = pc->isGrabbing() ? -1.f : 1.f;
  const float d = static_cast<float>(direction);
  pc->ApplyTorque(s * airTorqueForce * -d, s * groundTorqueForce * -d);
}

void StickmanPlayer::ActivateStunt(const std::string& stuntName) {
  if (StickmanAnimationController* anim = AnimationController()) anim->PlayStuntAnimation(stuntName);
}

// ---- Damage ----

void StickmanPlayer::PlayScream() {
  const float now = Now();
  // The time is stored only when a scream really plays, so hits during the pause do not prolong
  // it.
  if (!(now > lastScreamTime + screamDelay)) return;
  EffectsManager::instance().PlaySoundOnce(EffectsManager::GetPlayerRandomScreamSoundName(),
                                           {eng::Random::Range(0.1f, 0.3f), eng::Random::Range(0.6f, 0.9f)}, 0.5f);
  lastScreamTime = now;
}

void StickmanPlayer::PlayImpactSound() {
  const float now = Now();
  // Uses its own timer, so a scream does not silence an impact sound or the other way round.
  if (!(now > lastImpactSoundTime + impactSoundDelay)) return;
  EffectsManager::instance().PlaySoundOnce(EffectsManager::GetPlayerRandomImpactSoundName(),
                                           {eng::Random::Range(0.1f, 0.3f), eng::Random::Range(0.8f, 1.0f)}, 0.5f);
  lastImpactSoundTime = now;
}

void StickmanPlayer::OnLimbCollisionDamage(const CollisionDamageArgs& args, StickmanPhysicsLimb&) {
  GameController* gc = GameController::instance.get();
  if (gc && gc->gameState() == GameState::before_gameplay) return;
  StickmanPhysicsController* pc = PhysicsController();
  const float raw = PhysicsUtils::GetDamageByCollision(args.collision);
  // Two scales are in use below: fractures and blood compare the raw value, sounds the normalised
  // one. A raw 200 becomes 600, enough for a scream at a threshold of 500, yet too little for
  // blood or a fracture.
  const float a = raw * damageNormalizer;
  const float min = pc ? pc->collisionDamageParameters.minCollisionDamageThreshold : 0.f;

  // Fractures count only for the stickman that the game controller holds as its player, not for
  // others in the level.
  if (raw > fractureDamageThreshold && RaceStatsManager::instance && gc && gc->player.get() == this)
    RaceStatsManager::instance->currentRaceStats.fracturesCount += 1;
  if (a > 0.3f * min) PlayImpactSound();
  if (a > min) {
    PlayScream();
    PlayImpactSound();
  }
  EffectsManager& fx = EffectsManager::instance();
  // The integer roll gives 0 to 9, so 8 and 9 pass: two hard hits in ten crack.
  if (a > 2.f * min && eng::Random::Range(0, 10) > 7)
    fx.PlaySoundOnce("bone-crack", {0.15f, eng::Random::Range(0.6f, 1.0f)}, 0.5f);
  if (a > 0.5f * min) fx.PlaySoundOnce("impact_1", {0.1f, 0.5f}, 0.5f);

  // Particles need a contact point; a collision without one has already had its sounds.
  if (args.collision.contacts.empty()) return;
  const eng::ContactPoint& c = args.collision.contacts.front();
  // Turns the particle's x axis onto the contact normal.
  const eng::Quat turn = eng::Quat::FromToRotation(eng::Vec3::right(), c.normal);
  if (eng::Preferences::GetInt(keys::blood_enabled, keys::defaults::blood_enabled) == 1 && raw > 400.f) {
    eng::Vec3 p = c.point;
    // Moves the blood 0.4 units off the contact along the normal; a near-zero normal has no
    // direction to normalise, so the point then stays put.
    if (c.normal.magnitude() > 1e-5f) p += c.normal.normalized() * 0.4f;
    fx.SummonParticle<BloodParticle>(p, turn);
  }
  fx.SummonParticle<DustParticle>(c.point, turn);
}

float StickmanPlayer::EffectiveAbilityProtection() const {
  if (abilityProtectionPercent > 0) return abilityProtectionPercent;
  return 1.f;
}

void StickmanPlayer::OnLimbBulletDamage(const BulletDamageArgs& args, StickmanPhysicsLimb&) {
  // A non-positive divisor would make every hit infinite; it was reported at set-up.
  const float protection = (maxBulletDamageReducted - 1.f) * eng::mathf::Clamp01(bulletDamageOutfitProtectionPercent) + 1.f;
  // Outfit protection scales damage from 1 at 0 down to maxBulletDamageReducted at 1. At 0.5 and
  // the default 0.2 it is 0.6, so a bullet damage of 1 with an ability divisor of 1 costs 3 * 25 *
  // 0.6 = 45 health.
  SetHealth(health_ - damageNormalizer * args.damage / EffectiveAbilityProtection() * bulletDamageModifier * protection);
  PlayScream();
}

void StickmanPlayer::OnLimbOtherDamage(const OtherDamageArgs&, StickmanPhysicsLimb&) { PlayScream(); }

}  // namespace sh
