/*
 * Points the camera at the stickman's limb and starts slow motion. A missing stickman or limb is
 * logged and a missing camera passed over silently; time slows down in each case, and every call
 * starts it again.
 */
#include "stickman/CrashController.h"

#include "camera_fx/CameraFollow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/SlowmotionManager.h"
#include "stickman/StickmanPlayer.h"

namespace sh {

void CrashController::DoCrashFollow() {
  crashFollowed = true;
  eng::Transform* limb = followStickman ? followStickman->GetSkeletonLimb("spine1") : nullptr;
  if (!limb) {
    eng::LogWarning("CrashController on '", gameObject().name(), "': no stickman with a \"spine1\" limb to follow");
  } else if (CameraFollow* cam = CameraFollow::instance.get()) {
    cam->SetCameraTarget(limb);
    cam->TempFollow(TempFollowSettings::CloseUp(limb));
  }
  SlowmotionManager::instance().CreateSlowmotion({0.1f, 0.2f, 2.f, 0.4f});
}

}  // namespace sh
