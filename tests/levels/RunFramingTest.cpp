// Level 0 as the demo plays it (ramp 0.5, the dismount button pressed at 1.5 s and released at
// 1.8 s), watched frame by frame from the dismount to the end of the run: how large the stickman
// is on screen, and whether the air time the run reports is the time he was really off the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>

#include "camera_fx/CameraFollow.h"
#include "engine/core/Preferences.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/RaceStatsManager.h"
#include "game/SavedKeys.h"
#include "stickman/StickmanPhysicsAnimation.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"
#include "tests/levels/LevelScene.h"

namespace {

using leveltest::LevelScene;

// The field beyond the barrier is flat with its top at y = 0; a limb touches it when its shape
// reaches down to the contact offset (with a little slack for the solver).
constexpr float kTouchHeight = 0.03f;

struct RunWatch {
  int frames = 0;
  double shareSum = 0;
  float shareMin = std::numeric_limits<float>::infinity();
  float shareAtMin = 0;  // game time since the dismount
  double dismountAt = -1, firstTouchAt = -1;
  double offGround = 0;  // game seconds with no limb on the field, from the dismount on
  float airTime = 0;
  float endCameraSize = 0;
  bool ended = false;
  float average() const { return frames ? static_cast<float>(shareSum / frames) : 0.f; }
};

class RunFramingTest : public LevelScene {
 protected:
  // The stickman's bounds (all limbs) and the camera's view, both in world units.
  static eng::Bounds BodyBounds(const sh::StickmanPhysicsController& pc) {
    eng::Bounds b{};
    bool first = true;
    for (sh::StickmanPhysicsLimb* l : pc.GetPhysicsLimbs())
      for (eng::Collider* c : l->gameObject().GetComponents<eng::Collider>()) {
        const eng::Bounds cb = c->bounds();
        if (first) {
          b = cb;
          first = false;
        } else {
          b.Encapsulate(cb.min());
          b.Encapsulate(cb.max());
        }
      }
    return b;
  }

  // His size on screen, as a share of the screen's height: the longer side of his bounds over
  // the view's height, counted only while he is wholly in view (0 otherwise).
  static float ScreenShare(const eng::Bounds& body, const eng::Camera& cam) {
    const float halfH = cam.orthographicSize, halfW = halfH * cam.aspect();
    const eng::Vec3 c = cam.transform().position();
    const bool inView = body.min().x >= c.x - halfW && body.max().x <= c.x + halfW && body.min().y >= c.y - halfH &&
                        body.max().y <= c.y + halfH;
    if (!inView) return 0;
    return std::max(body.size().x, body.size().y) / (2 * halfH);
  }

  RunWatch PlayDemoRun() {
    eng::Preferences::SetFloat(sh::keys::ramp_height, 0.5f);
    LoadLevel0();
    RunWatch w;
    if (HasFatalFailure()) return w;
    sh::StickmanPhysicsAnimation& bridge = *Player().PhysicsAnimation();
    sh::StickmanPhysicsController& pc = *Player().PhysicsController();
    const eng::Camera& cam = *sh::CameraFollow::instance->cam;
    eng::Input::ScriptKey(eng::Input::KeyCode::Space, true);
    bool pressed = false, released = false;
    while (eng::Time::time() < 60 && Game().finishedRuns() == 0) {
      const double t = eng::Time::time();
      if (!pressed && t >= 1.5) {
        eng::Input::ScriptKey(eng::Input::KeyCode::Return, true);
        pressed = true;
      }
      if (pressed && !released && t >= 1.8) {
        eng::Input::ScriptKey(eng::Input::KeyCode::Return, false);
        released = true;
      }
      engine_->Frame();
      if (bridge.rideEndTime < 0) continue;
      if (w.dismountAt < 0) w.dismountAt = bridge.rideEndTime;
      const eng::Bounds body = BodyBounds(pc);
      if (body.min().y > kTouchHeight) w.offGround += eng::Time::deltaTime();
      else if (w.firstTouchAt < 0) w.firstTouchAt = eng::Time::time();
      const float share = ScreenShare(body, cam);
      ++w.frames;
      w.shareSum += share;
      if (share < w.shareMin) {
        w.shareMin = share;
        w.shareAtMin = static_cast<float>(eng::Time::time() - w.dismountAt);
      }
    }
    w.ended = Game().finishedRuns() > 0;
    w.airTime = sh::RaceStatsManager::instance->currentRaceStats.airTime;
    w.endCameraSize = cam.orthographicSize;
    return w;
  }
};

TEST_F(RunFramingTest, TheFlightIsFramedCloseAndTheBodyStaysLargeOnScreenUntilItRests) {
  const RunWatch w = PlayDemoRun();
  ASSERT_TRUE(w.ended);
  ASSERT_GT(w.frames, 0);
  std::printf("level 0 demo run: stickman on screen, dismount to rest: average %.1f %% of the height, "
              "least %.1f %% (%.2f s after the dismount), %d frames; camera size at the end %.2f\n",
              100 * w.average(), 100 * w.shareMin, w.shareAtMin, w.frames, w.endCameraSize);
  EXPECT_GE(w.average(), 0.12f);
  EXPECT_GE(w.shareMin, 0.08f);
  EXPECT_NEAR(w.endCameraSize, 5, 0.1f) << "the close-up holds on the body at rest";
}

TEST_F(RunFramingTest, AirTimeIsTheTimeOffTheGroundSinceTheDismount) {
  const RunWatch w = PlayDemoRun();
  ASSERT_TRUE(w.ended);
  ASSERT_GE(w.firstTouchAt, 0);
  std::printf("level 0 demo run: dismount at %.3f s, first touch of the field %.3f s later (flight), "
              "%.3f s off the ground in all; air time reported %.3f s\n",
              w.dismountAt, w.firstTouchAt - w.dismountAt, w.offGround, w.airTime);
  EXPECT_NEAR(w.airTime, w.offGround, 0.1f);
  EXPECT_GE(w.airTime + 0.1f, w.firstTouchAt - w.dismountAt);
}

}  // namespace
