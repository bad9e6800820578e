/*
 * Turns a fast hit by a stickman limb into a stuck ragdoll and a score. OnCollisionEnter picks out
 * limbs by layer and component and hands the hit to ConnectLimb, which freezes limbs, starts the
 * camera and slow motion effects and looks up the score band. Start separately launches a routine
 * that, after a delay, turns off contact between checkCollider and the limbs outside the spine.
 */
#include "levels/BowTarget.h"

#include <cmath>
#include <string>

#include "camera_fx/CameraFollow.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/SlowmotionManager.h"
#include "levels/LevelGoalManager.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"
#include "stickman/StickmanPlayer.h"

namespace sh {

void BowTarget::Start() { StartRoutine(OnlyTorsoCanStick()); }

eng::Routine BowTarget::OnlyTorsoCanStick() {
  // The player and its limbs are looked up once, after this wait; without a player or
  // checkCollider by then, no limb is excluded.
  co_await eng::WaitSeconds(0.5f);
  GameController* gc = GameController::instance.get();
  StickmanPhysicsController* pc = gc && gc->player ? gc->player->PhysicsController() : nullptr;
  eng::Collider* check = checkCollider.get();
  if (!pc || !check) co_return;
  for (StickmanPhysicsLimb* limb : pc->GetPhysicsLimbs()) {
    const std::string& name = limb->gameObject().name();
    if (name == "spine0" || name == "spine1" || name == "spine2") continue;
    for (eng::Collider* c : limb->gameObject().GetComponents<eng::Collider>()) eng::Physics::IgnoreCollision(*c, *check);
  }
}

void BowTarget::OnCollisionEnter(const eng::Collision& collision) {
  eng::GameObject* other = collision.gameObject.get();
  if (!other || !eng::Layers::InMask(connectionMask, other->layer())) return;
  StickmanPhysicsLimb* limb = other->GetComponent<StickmanPhysicsLimb>();
  if (!limb) return;
  const eng::Vec3 point = collision.contactCount() > 0 ? collision.contacts[0].point : limb->transform().position();
  ConnectLimb(*limb, point, collision.relativeVelocity.magnitude());
}

bool BowTarget::ConnectLimb(StickmanPhysicsLimb& limb, eng::Vec3 contactPoint, float relativeSpeed) {
  StickmanPhysicsController* ragdoll = limb.physicsController.get();
  // Other limbs of a ragdoll already stuck can arrive here too; refusing them keeps one hit from
  // scoring twice.
  if (!ragdoll || connectedLimbController.get() == ragdoll) return false;
  if (!(relativeSpeed > connectionVelocityThreshold)) return false;
  connectionLimb = &limb;
  connectedLimbController = ragdoll;
  const int overlayOrder = overlayBowTargetPart ? overlayBowTargetPart->sortingOrder : 0;
  if (limb.spriteRenderer) limb.spriteRenderer->sortingOrder = overlayOrder - 5;

  const eng::Vec3 centre = centrePoint ? centrePoint->position() : transform().position();
  // The collider point nearest to a spot far right shows how far a limb reaches that way. With the
  // centre at x = 10 the probe is at 13, and a limb reaching past 10.5 counts as through.
  const eng::Vec3 probe = centre + eng::Vec3{3, 0, 0};
  for (StickmanPhysicsLimb* l : ragdoll->GetPhysicsLimbs()) {
    eng::Collider* c = l->gameObject().GetComponent<eng::Collider>();
    if (!c || c->ClosestPoint(probe).x <= centre.x + 0.5f) continue;
    // This limb went through the target: behind it and held there.
    if (l->spriteRenderer) l->spriteRenderer->sortingOrder -= 100;
    if (l->rb) l->rb->SetIsKinematic(true);
  }
  // The struck limb is held even when it did not pass the test above.
  if (limb.rb) limb.rb->SetIsKinematic(true);

  if (CameraFollow* cam = CameraFollow::instance.get()) cam->TempFollow(TempFollowSettings::CloseUp(limb.GetLimbTransform()));
  SlowmotionManager::instance().CreateSlowmotion({0.1f, 0.2f, 2.f, 0.4f});

  const BowTargetScoreSpace* band = ScoreFor(std::fabs(contactPoint.y - centre.y));
  lastScore_ = band ? band->scoreAmount : 0;
  // Outside the bands the limb is still stuck, so the answer is true, but no result is shown.
  if (!band) return true;
  if (eng::ui::Text* text = scoreText.get()) {
    text->SetText("+" + std::to_string(band->scoreAmount));
    text->SetColor(band->color);
  }
  if (scoreCanvasAnimator) scoreCanvasAnimator->Play("showResult", 0, 0);
  if (band->scoreAmount == 10) LevelGoalManager::CompleteGoal("BowTarget");
  return true;
}

// Bands must run from near to far: with limits 0.2 then 0.5, a distance of 0.1 takes the first,
// but in reverse order the 0.5 band would win.
const BowTargetScoreSpace* BowTarget::ScoreFor(float distance) const {
  for (const auto& band : scoreSpaces)
    if (distance < band.dstFromCentre) return &band;
  return nullptr;
}

}  // namespace sh
