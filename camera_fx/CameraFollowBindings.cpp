#include "camera_fx/CameraFollowBindings.h"

#include "camera_fx/CameraFollow.h"
#include "engine/core/GameObject.h"
#include "game/GameController.h"
#include "game/RaceStatsManager.h"
#include "stickman/StickmanPhysicsAnimation.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPlayer.h"

namespace sh {

namespace {
int Fractures() { return RaceStatsManager::instance ? RaceStatsManager::instance->currentRaceStats.fracturesCount : 0; }
}  // namespace

void CameraFollowBindings::Start() {
  if (!follow) follow = GetComponent<CameraFollow>();
}

void CameraFollowBindings::Update() {
  GameController* gc = GameController::instance.get();
  CameraFollow* cam = follow.get();
  if (!gc || gc->isInMenu || !cam) return;
  StickmanPlayer* player = gc->player.get();
  if (!player) return;
  if (player != watched_.get()) {
    // A new driver (another vehicle spawned): start over with it.
    watched_ = player;
    phase_ = Phase::seated;
    deathPlayed_ = false;
  }
  StickmanPhysicsAnimation* bridge = player->PhysicsAnimation();
  if (!bridge) return;

  if (phase_ == Phase::seated) {
    if (bridge->isRiding() || bridge->rideEndTime < 0) return;
    OnFreed(*player);
  } else if (phase_ == Phase::flying && Landed(*player)) {
    phase_ = Phase::landed;
    cam->StopTempFollow();  // the sequence goes on to its next follow on the next frame
  }

  if (!deathPlayed_ && player->playerState == StickmanPlayerState::dead) {
    deathPlayed_ = true;
    cam->StopTempFollow();
    cam->TempFollowPlayerDeath(*player);
  }
}

void CameraFollowBindings::OnFreed(StickmanPlayer& player) {
  phase_ = Phase::flying;
  fracturesAtFree_ = Fractures();
  CameraFollow& cam = *follow;
  if (eng::Transform* chest = player.GetSkeletonLimb("spine1")) cam.SetCameraTarget(*chest);
  cam.StopTempFollow();
  cam.OnStartRunning();
}

bool CameraFollowBindings::Landed(const StickmanPlayer& player) const {
  // On the ground (or on anything that counts as ground), or a hit hard enough to break a bone.
  const StickmanPhysicsController* pc = player.PhysicsController();
  return (pc && pc->GetGroundedLimbsCount() > 0) || Fractures() > fracturesAtFree_;
}

}  // namespace sh
