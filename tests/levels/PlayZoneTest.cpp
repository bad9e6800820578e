// The play-zone line of level 0: the first limb strictly beyond it frees the rider without a
// throw, puts a swinging arrow away, and the check then stops for the level's life.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "camera_fx/CameraFollow.h"
#include "engine/physics/Rigidbody.h"
#include "levels/MapEditorManager.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"
#include "tests/levels/LevelScene.h"
#include "ui/InGameCanvas.h"

namespace {

class PlayZone : public leveltest::LevelScene {
 protected:
  // Holds every limb where it is, so that positions can be compared exactly with the line.
  void PinLimbs() {
    for (sh::StickmanPhysicsLimb* limb : Player().PhysicsController()->GetPhysicsLimbs()) {
      limb->rb->SetVelocity({});
      limb->rb->SetIsKinematic(true);
    }
    engine_->Frame();
  }
  // The foremost limb in the order the check reads them.
  sh::StickmanSkeletonLimb* Foremost() {
    sh::StickmanSkeletonLimb* best = nullptr;
    for (sh::StickmanSkeletonLimb* limb : Player().PhysicsController()->GetSkeletonLimbs())
      if (!best || limb->GetLimbTransform()->position().x > best->GetLimbTransform()->position().x) best = limb;
    return best;
  }
  static void SetLineX(float x) {
    eng::Transform& line = sh::MapEditorManager::instance->zoneEnterLine->transform();
    line.SetPosition({x, line.position().y, 0});
  }
};

TEST_F(PlayZone, TheFirstLimbBeyondTheLineEntersOnceWithoutAThrow) {
  LoadLevel0();
  engine_->RunGameSeconds(1.1);
  PinLimbs();
  sh::MapEditorManager& editor = *sh::MapEditorManager::instance;
  sh::StickmanSkeletonLimb* front = Foremost();
  const float frontX = front->GetLimbTransform()->position().x;

  SetLineX(frontX);  // exactly on the line does not count
  engine_->RunGameSeconds(0.2);
  EXPECT_FALSE(editor.playerEnterPlayZone);
  EXPECT_FALSE(AnyWheelDetached());

  Arrow().StartRotate(Vehicle().followRoot->transform());
  SetLineX(std::nextafter(frontX, -std::numeric_limits<float>::infinity()));
  engine_->RunGameSeconds(0.1);
  ASSERT_TRUE(editor.playerEnterPlayZone) << "the foremost limb is " << front->GetLimbName();
  for (const auto& w : Vehicle().wheels) EXPECT_TRUE(w.detached);
  EXPECT_EQ(Game().gameState(), sh::GameState::before_gameplay) << "the state stays";
  EXPECT_TRUE(sh::InGameCanvas::instance->fadedOnEnterPlayZone);
  EXPECT_FALSE(Arrow().rotating);
  EXPECT_FALSE(Arrow().graphicsHolder->activeSelf());
  EXPECT_NEAR(Arrow().chosenAngle, 0, 90) << "the arrow is put away, nothing thrown";
  EXPECT_FALSE(sh::CameraFollow::instance->TempFollowStopped()) << "the camera frames the entry";

  // The check has ended: a new swing with the whole body past the line is left alone.
  SetLineX(frontX - 50);
  Arrow().StartRotate(Vehicle().followRoot->transform());
  engine_->RunGameSeconds(0.3);
  EXPECT_TRUE(Arrow().rotating);
}

}  // namespace
