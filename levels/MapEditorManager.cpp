/*
 * Gives other code the level's reference points through a static instance and watches for the
 * stickman leaving the run-up. Start applies the saved ramp height, then launches PlayerCheck,
 * which polls FindLimbBeyondLine. The first hit informs the game controller, the arrow and the
 * camera in that order and ends the routine, so one Start reports at most one crossing.
 */
#include "levels/MapEditorManager.h"

#include "camera_fx/CameraFollow.h"
#include "engine/core/Preferences.h"
#include "game/DismountArrow.h"
#include "game/GameController.h"
#include "game/SavedKeys.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPlayer.h"

namespace sh {

eng::Ref<MapEditorManager> MapEditorManager::instance;

void MapEditorManager::Awake() {
  instance = this;
  // Keeps the initial spawn object, whatever vehicleSpawnPosition refers to later.
  startVehicleSpawnPosition = vehicleSpawnPosition;
}

void MapEditorManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MapEditorManager::Start() {
  (void)eng::Preferences::GetFloat(keys::distance_percent, 0.5f);  // read, not used
  float height = eng::Preferences::GetFloatWithin(keys::ramp_height, keys::defaults::ramp_height,
                                                  keys::limits::percent_min, keys::limits::percent_max);
  if (ramp) ramp->SetHeightPercent(height);
  check_ = StartRoutine(PlayerCheck());
}

eng::Vec3 MapEditorManager::GetVehicleSpawnPosition() const {
  // Without a spawn object, the manager's own position stands in.
  return vehicleSpawnPosition ? vehicleSpawnPosition->transform().position() : transform().position();
}

void MapEditorManager::SetRampHeightPercent(float percent) {
  if (ramp) ramp->SetHeightPercent(percent);
}

bool MapEditorManager::FindLimbBeyondLine(eng::Vec3& entry) const {
  GameController* gc = GameController::instance.get();
  if (!gc || !gc->player || !zoneEnterLine) return false;
  StickmanPhysicsController* physics = gc->player->PhysicsController();
  if (!physics) return false;
  const float lineX = zoneEnterLine->transform().position().x;
  for (StickmanSkeletonLimb* limb : physics->GetSkeletonLimbs()) {
    eng::Transform* node = limb ? limb->GetLimbTransform() : nullptr;
    if (!node) continue;
    eng::Vec3 p = node->position();
    // Only x counts, and strictly: with the line at 10, a limb at 10 is not across but one at
    // 10.01 is. When no limb qualifies, entry stays untouched.
    if (p.x > lineX) {
      entry = p;
      return true;
    }
  }
  return false;
}

eng::Routine MapEditorManager::PlayerCheck() {
  for (;;) {
    // The wait opens the loop, so the continue below also passes through it and a failed check is
    // not repeated without a pause.
    co_await eng::WaitSeconds(playerCheckDelay);
    eng::Vec3 entry;
    if (!FindLimbBeyondLine(entry)) continue;
    playerEnterPlayZone = true;
    if (GameController::instance) GameController::instance->OnPlayerEnterPlayZone(entry);
    if (dismountArrow) dismountArrow->EndRotateForcedCallback();
    GameController* gc = GameController::instance.get();
    if (CameraFollow::instance && gc && gc->player) {
      if (eng::Transform* pelvis = gc->player->GetSkeletonLimb("spine0"))
        CameraFollow::instance->TempFollowPlayerOnEnter(*pelvis);
    }
    co_return;
  }
}

}  // namespace sh
