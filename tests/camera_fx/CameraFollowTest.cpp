#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "camera_fx/CameraFollow.h"
#include "content/effects/EffectPrefabs.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "content/stickman/StickmanPrefab.h"
#include "game/SlowmotionManager.h"
#include "stickman/StickmanPlayer.h"
#include "tests/support/TempDir.h"

using namespace sh;

namespace {

eng::EngineConfig Config() { return testsupport::FreshDataDirConfig("cam-test"); }

class CameraFollowTest : public ::testing::Test {
 protected:
  CameraFollowTest() : engine(Config()) {}

  // A camera at (0, 0, -10) following `body`, with the overview state (30, 8) size 14.
  CameraFollow& Make(float savedSize = 10, bool lockY = false) {
    eng::Preferences::SetFloat("camera-size", savedSize);
    body = &eng::CreateObject("Body").transform();
    content::FollowCameraOptions o;
    o.position = {0, 0, -10};
    o.startTarget = body;
    o.lockY = lockY;
    o.mapEditOverview = {{30, 8, 0}, 14, eng::Color::green()};
    o.transitionTime = 0.5f;
    cam = &content::BuildFollowCamera(o);
    return *cam;
  }
  eng::Vec3 Pos() const { return cam->transform().position(); }
  float Size() const { return cam->cameraSize(); }
  TempFollowSettings Follow(eng::Transform* t, float size, float in, float hold, float out) {
    TempFollowSettings s;
    s.target = t;
    s.targetCamSize = size;
    s.inTransitionTime = in;
    s.followTime = hold;
    s.outTransitionTime = out;
    return s;
  }

  eng::Engine engine;
  eng::Transform* body = nullptr;
  CameraFollow* cam = nullptr;
};

}  // namespace

TEST_F(CameraFollowTest, TheSavedSizeSetsTheCameraAndTheFollowOffset) {
  struct Case {
    float size;
    eng::Vec3 offset;
  } cases[] = {{7.5f, {2.605f, 4.12f, 0}}, {3, {0.21f, 3.24f, 0}}, {12, {5, 5, 0}}, {5, {0.21f, 3.24f, 0}}, {10, {5, 5, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    eng::Preferences::SetFloat("camera-size", c.size);
    eng::GameObject& o = eng::CreateObject("Cam");
    auto& camera = o.AddComponent<eng::Camera>();
    CameraFollow& f = o.AddComponent<CameraFollow>();
    EXPECT_FLOAT_EQ(camera.orthographicSize, c.size);
    EXPECT_NEAR(f.followOffset.x, c.offset.x, 1e-4f);
    EXPECT_NEAR(f.followOffset.y, c.offset.y, 1e-4f);
    EXPECT_FLOAT_EQ(f.followOffset.z, 0);
    EXPECT_FLOAT_EQ(f.startCamSize, c.size);
    EXPECT_EQ(CameraFollow::instance.get(), &f);
  }
}

TEST_F(CameraFollowTest, FreeFollowGlidesToTheTargetPlusOffset) {
  Make(10);
  EXPECT_EQ(cam->target(), body);
  body->SetPosition({20, 2, 0});
  engine.Frame();
  // One frame moves by frame time x speed of the way.
  const float k = eng::Time::deltaTime() * cam->followSpeed;
  EXPECT_NEAR(Pos().x, 25 * k, 1e-3f);
  engine.RunGameSeconds(2);
  EXPECT_NEAR(Pos().x, 25, 1e-2f);
  EXPECT_NEAR(Pos().y, 7, 1e-2f);
  EXPECT_FLOAT_EQ(Pos().z, -10);
  EXPECT_FLOAT_EQ(Size(), 10);
}

TEST_F(CameraFollowTest, ATemporaryFollowEndsAtTheStartingSizeAndResumesTheFreeFollow) {
  Make(10);
  eng::Transform* ball = &eng::CreateObject("Ball").transform();
  ball->SetPosition({-8, 3, 0});
  // The camera has another size when the follow begins: the end is still the starting size.
  cam->cam->orthographicSize = 7;
  cam->TempFollow(Follow(ball, 5, 0.2f, 1, 0.5f));
  EXPECT_FALSE(cam->TempFollowStopped());
  engine.RunGameSeconds(0.25);
  EXPECT_NEAR(Size(), 5, 1e-4f);
  EXPECT_NEAR(Pos().x, -8, 0.3f);
  EXPECT_NEAR(Pos().y, 3, 0.3f);
  // A second request while one runs changes nothing.
  cam->TempFollow(Follow(body, 20, 0.2f, 1, 0.5f));
  EXPECT_FLOAT_EQ(cam->currentRunningSettings.targetCamSize, 5);
  engine.RunGameSeconds(1.0);
  EXPECT_FALSE(cam->TempFollowStopped());
  engine.RunGameSeconds(0.6);
  EXPECT_TRUE(cam->TempFollowStopped());
  EXPECT_FLOAT_EQ(Size(), 10);
  engine.RunGameSeconds(2);
  EXPECT_NEAR(Pos().x, 5, 1e-2f);  // back on the body + (5, 5)
  EXPECT_NEAR(Pos().y, 5, 1e-2f);
}

TEST_F(CameraFollowTest, RetargetingReachesARunningFollowAndStopLeavesTheSize) {
  Make(10);
  eng::Transform* a = &eng::CreateObject("A").transform();
  eng::Transform* b = &eng::CreateObject("B").transform();
  a->SetPosition({-10, 0, 0});
  b->SetPosition({40, 0, 0});
  cam->TempFollowPlayerOnEnter(*a);
  EXPECT_FLOAT_EQ(cam->currentRunningSettings.targetCamSize, 10);
  EXPECT_FLOAT_EQ(cam->currentRunningSettings.followTime, 100000);
  cam->SetCameraTarget(*b);
  EXPECT_EQ(cam->currentRunningSettings.target.get(), b);
  engine.RunGameSeconds(3);
  EXPECT_NEAR(Pos().x, 45, 0.05f);
  EXPECT_FALSE(cam->TempFollowStopped());

  // The after-zone preset cannot start over a running follow; once stopped it can.
  cam->AfterEnterZoneFollow(*a);
  EXPECT_EQ(cam->currentRunningSettings.target.get(), b);
  cam->StopTempFollow();
  EXPECT_TRUE(cam->TempFollowStopped());
  cam->AfterEnterZoneFollow(*a);
  engine.RunGameSeconds(0.5);
  EXPECT_NEAR(Size(), 15, 1e-4f);
  cam->StopTempFollow();
  engine.RunGameSeconds(0.5);
  EXPECT_NEAR(Size(), 15, 1e-4f);  // stopping keeps the size where the follow left it
}

TEST_F(CameraFollowTest, LockedHeightHoldsInEveryMode) {
  Make(10, /*lockY=*/true);
  body->SetPosition({10, 50, 0});
  engine.RunGameSeconds(1);
  EXPECT_FLOAT_EQ(Pos().y, 0);
  cam->TempFollow(Follow(body, 6, 0.2f, 0.3f, 0.3f));
  engine.RunGameSeconds(0.4);
  EXPECT_FLOAT_EQ(Pos().y, 0);
  engine.RunGameSeconds(1);
  ASSERT_TRUE(cam->TempFollowStopped());
  // A state may move the height; the way back goes to the starting height again.
  cam->SetCameraState(0);
  engine.RunGameSeconds(0.7);
  EXPECT_FLOAT_EQ(Pos().y, 8);
  ASSERT_TRUE(cam->ReturnFromCameraState());
  engine.RunGameSeconds(0.7);
  EXPECT_NEAR(Pos().y, 0, 1e-4f);
  EXPECT_NEAR(Pos().x, 15, 1e-2f);
}

TEST_F(CameraFollowTest, StatesAreEasedToHeldAndLeftOnlyWhenNoTransitionRuns) {
  Make(10);
  cam->SetCameraState(0);
  ASSERT_TRUE(cam->currentState.has_value());
  EXPECT_TRUE(cam->isLerpingCameraState);
  EXPECT_FLOAT_EQ(cam->lastFollowInfo.cameraSize, 10);
  engine.RunGameSeconds(0.2);
  // During the way in: refused, and the state stays.
  EXPECT_FALSE(cam->ReturnFromCameraState());
  EXPECT_TRUE(cam->currentState.has_value());
  // A temporary follow is refused while a state is set.
  cam->TempFollow(Follow(body, 3, 0.1f, 0.1f, 0.1f));
  EXPECT_TRUE(cam->TempFollowStopped());
  engine.RunGameSeconds(0.4);
  EXPECT_FALSE(cam->isLerpingCameraState);
  EXPECT_FLOAT_EQ(Pos().x, 30);
  EXPECT_FLOAT_EQ(Pos().y, 8);
  EXPECT_FLOAT_EQ(Pos().z, -10);
  EXPECT_NEAR(Size(), 14, 1e-4f);
  // Held: the target moving does not move the camera.
  body->SetPosition({-5, 0, 0});
  engine.RunGameSeconds(0.5);
  EXPECT_FLOAT_EQ(Pos().x, 30);

  ASSERT_TRUE(cam->ReturnFromCameraState());
  EXPECT_FALSE(cam->currentState.has_value());
  EXPECT_FALSE(cam->ReturnFromCameraState());  // the way back is a transition too
  engine.RunGameSeconds(0.6);
  EXPECT_FALSE(cam->isLerpingCameraState);
  EXPECT_NEAR(Pos().x, 0, 1e-3f);  // body (-5) + offset 5
  EXPECT_NEAR(Size(), 10, 1e-4f);
  body->SetPosition({10, 0, 0});
  engine.RunGameSeconds(2);
  EXPECT_NEAR(Pos().x, 15, 1e-2f);  // the free follow is back
}

TEST_F(CameraFollowTest, TheDefaultSequencePlaysInOrderAndSkipsRefusedItems) {
  Make(10);
  cam->defaultTempFollows = {Follow(nullptr, 6, 0.1f, 0.1f, 0.1f), Follow(nullptr, 8, 0.1f, 0.1f, 0.1f)};
  cam->AddDefaultTempCameraFollow();
  ASSERT_EQ(cam->defaultTempFollows.size(), 3u);
  EXPECT_FLOAT_EQ(cam->defaultTempFollows[0].targetCamSize, 10);
  EXPECT_FLOAT_EQ(cam->defaultTempFollows[0].offset.x, 5.73f);
  cam->defaultTempFollows.erase(cam->defaultTempFollows.begin());

  cam->OnStartRunning();
  EXPECT_FLOAT_EQ(cam->currentRunningSettings.targetCamSize, 6);
  EXPECT_EQ(cam->currentRunningSettings.target.get(), body);  // played on the camera's target
  engine.RunGameSeconds(0.35);
  engine.RunFrames(2);
  EXPECT_FLOAT_EQ(cam->currentRunningSettings.targetCamSize, 8);
  EXPECT_FALSE(cam->TempFollowStopped());
  engine.RunGameSeconds(1);
  EXPECT_TRUE(cam->TempFollowStopped());

  // With a state held every item is refused; each is skipped on the next frame, so after two
  // frames the sequence is over and nothing starts once the state is gone.
  cam->SetCameraState(0);
  engine.RunGameSeconds(0.6);
  cam->OnStartRunning();
  engine.RunFrames(2);
  CameraStateTransition instant;
  instant.time = 0;
  ASSERT_TRUE(cam->ReturnFromCameraState(&instant));
  engine.RunFrames(10);
  EXPECT_TRUE(cam->TempFollowStopped());
}

TEST_F(CameraFollowTest, TransitionsRunInGameTime) {
  Make(10);
  eng::Transform* ball = &eng::CreateObject("Ball").transform();
  eng::Time::SetTimeScale(0.25f);
  cam->TempFollow(Follow(ball, 4, 0.2f, 0.2f, 0.5f));
  // 0.9 s of game time take 3.6 s of real frames: after 0.8 s of game time it still runs.
  engine.RunGameSeconds(0.8);
  EXPECT_GT(eng::Time::unscaledTime(), 3.0);
  EXPECT_FALSE(cam->TempFollowStopped());
  engine.RunGameSeconds(0.2);
  EXPECT_TRUE(cam->TempFollowStopped());
  eng::Time::SetTimeScale(1);
}


TEST_F(CameraFollowTest, DeathSlowsTimeAndClosesInOnThePhysicalChest) {
  Make(10);
  eng::GameObject& root = eng::CreateObject("Stickman");
  root.transform().SetPosition({12, 0, 0});
  StickmanPlayer& player = BuildStickman(root);
  eng::Transform* chest = player.GetSkeletonLimb("spine1");
  ASSERT_NE(chest, nullptr);
  cam->TempFollowPlayerDeath(player);
  EXPECT_NE(SlowmotionManager::instance().state, SlowmotionState::none);
  EXPECT_FLOAT_EQ(SlowmotionManager::instance().savedParams.targetTimeScaleValue, 0.1f);
  ASSERT_FALSE(cam->TempFollowStopped());
  EXPECT_EQ(cam->currentRunningSettings.target.get(), chest);
  EXPECT_FLOAT_EQ(cam->currentRunningSettings.targetCamSize, 4);
  // 0.2 s in (game time, slowed): then the close-up size holds.
  engine.RunGameSeconds(0.25);
  EXPECT_NEAR(Size(), 4, 1e-4f);
  engine.RunGameSeconds(1);
  EXPECT_TRUE(cam->TempFollowStopped());
  EXPECT_FLOAT_EQ(Size(), 10);
}

// A level without camera states (or a HUD that leaves map edit before entering it) returns from
// nothing: the view keeps its starting framing instead of easing to size 0.
TEST_F(CameraFollowTest, ReturningBeforeAnyStateKeepsTheStartingSize) {
  Make(8);
  cam->states.clear();
  cam->SetCameraState(0);  // no such state: ignored
  ASSERT_TRUE(cam->ReturnFromCameraState());
  float smallest = Size();
  for (int i = 0; i < 60; ++i) {
    engine.Frame();
    smallest = std::min(smallest, Size());
  }
  EXPECT_FALSE(cam->isLerpingCameraState);
  EXPECT_FLOAT_EQ(smallest, 8);
  EXPECT_FLOAT_EQ(Size(), 8);
}

// Temporary follows played one after another (the run's flight framing, then the landing
// close-up): the second eases from the size the first left, never back to the starting size.
TEST_F(CameraFollowTest, AFollowThatTakesOverEasesFromTheCurrentSize) {
  Make(10);
  cam->TempFollow(Follow(body, 6, 0.1f, 100, 0.1f));
  engine.RunGameSeconds(0.3);
  ASSERT_NEAR(Size(), 6, 1e-4f);
  cam->StopTempFollow();
  cam->TempFollow(Follow(body, 5, 0.4f, 100, 0.1f));
  float largest = Size();
  for (int i = 0; i < 40; ++i) {
    engine.Frame();
    largest = std::max(largest, Size());
  }
  EXPECT_LE(largest, 6.001f);
  EXPECT_NEAR(Size(), 5, 1e-4f);
}

TEST(CameraGroundFraming, LowersAndThenWidensOnlyWhileTheGroundWouldLeaveTheFramesLowerPart) {
  const GroundFraming s;  // the ground line at 10 % from the bottom, 18 % kept above the target
  const VerticalFraming base{7, 6.5f};  // a close follow: the target at 6.5, the frame 0.5 .. 13.5
  // Where the ground line sits in a framing, as a part of its height from the bottom.
  auto groundLine = [](VerticalFraming f, float ground) { return (ground - (f.centerY - f.size)) / (2 * f.size); };
  const float line = 0.5f + s.groundFraction * 13;  // the ground on the line of the follow's frame
  enum Change { none, lowered, widened, widest };
  struct Case {
    const char* what;
    float groundY;
    Change change;
  } cases[] = {
      {"ground well inside the frame", 3, none},
      {"ground exactly on the line", line, none},
      {"ground a little below the frame: the view goes down", -1, lowered},
      {"ground far below: the view goes down and widens", -4, widened},
      {"higher than the widest view takes: the ground leaves it", -80, widest},
      {"target below the ground (inside a wall)", 8, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float targetY = 6.5f;
    const VerticalFraming f = FrameWithGround(base, targetY, c.groundY, s);
    if (c.change == none) {
      EXPECT_FLOAT_EQ(f.size, base.size);
      EXPECT_FLOAT_EQ(f.centerY, base.centerY);
      continue;
    }
    if (c.change == lowered) {
      EXPECT_FLOAT_EQ(f.size, base.size);
    } else if (c.change == widened) {
      EXPECT_GT(f.size, base.size);
    } else {
      EXPECT_FLOAT_EQ(f.size, s.maxSize);
    }
    EXPECT_LT(f.centerY, base.centerY);
    // The target stays in view with its room above it.
    EXPECT_LE(targetY, f.centerY + f.size - s.topFraction * 2 * f.size + 1e-3f);
    EXPECT_GT(targetY, f.centerY - f.size);
    if (c.change == widest) {
      EXPECT_LT(groundLine(f, c.groundY), 0);
    } else {
      EXPECT_NEAR(groundLine(f, c.groundY), s.groundFraction, 1e-4f);
    }
  }
  // No jump where the framing starts: just past the line it is all but the follow's.
  const VerticalFraming near = FrameWithGround(base, 6.5f, line - 0.01f, s);
  EXPECT_NEAR(near.size, base.size, 0.02f);
  EXPECT_NEAR(near.centerY, base.centerY, 0.02f);
  // A target near the top of the follow's frame keeps the room it had, no more (no jump either).
  const VerticalFraming high = FrameWithGround(base, 13, line - 0.01f, s);
  EXPECT_NEAR(high.centerY, base.centerY, 0.02f);
}

namespace {
// A ground box whose top is at y = 0 under the whole test.
void GroundAtZero() {
  eng::GameObject& g = eng::CreateObject("Ground");
  g.transform().SetPosition({0, -5, 0});
  g.AddComponent<eng::BoxCollider>().SetSize({400, 10, 1});
}
}  // namespace

TEST_F(CameraFollowTest, HighAboveTheGroundTheViewWidensToKeepTheGroundAndEasesBack) {
  GroundAtZero();
  Make(10);
  body->SetPosition({0, 1, 0});
  engine.RunGameSeconds(2);
  EXPECT_FLOAT_EQ(Size(), 10) << "near the ground the follow's framing holds";
  EXPECT_FLOAT_EQ(cam->groundFramingGrowth(), 0);

  // A throw: up to about 20 m and down again, one frame at a time. The view grows and shrinks
  // smoothly: the size turns from growing to shrinking once and never steps far in a frame.
  std::vector<float> sizes;
  float lowestGroundLine = 1;
  for (int i = 0; i <= 240; ++i) {
    const float t = static_cast<float>(i) / 60.f;  // 4 s
    body->SetPosition({12 * t, 1 + 20 * t - 5 * t * t, 0});
    engine.Frame();
    sizes.push_back(Size());
    const float bottom = Pos().y - Size();
    lowestGroundLine = std::min(lowestGroundLine, (0 - bottom) / (2 * Size()));
    // The body is always in view.
    EXPECT_GT(body->position().y, bottom);
    EXPECT_LT(body->position().y, Pos().y + Size());
  }
  const float widest = *std::max_element(sizes.begin(), sizes.end());
  EXPECT_GT(widest, 12.f) << "21 m up the view has widened";
  EXPECT_GT(lowestGroundLine, -0.15f) << "the ground never drops far out of the frame";
  int turns = 0;
  float maxStep = 0;
  for (size_t i = 2; i < sizes.size(); ++i) {
    const float a = sizes[i - 1] - sizes[i - 2], b = sizes[i] - sizes[i - 1];
    if ((a > 1e-4f && b < -1e-4f) || (a < -1e-4f && b > 1e-4f)) ++turns;
    maxStep = std::max(maxStep, std::fabs(b));
  }
  EXPECT_LE(turns, 1) << "no back and forth";
  EXPECT_LT(maxStep, 0.35f);

  // Back on the ground, the follow's own framing returns.
  body->SetPosition({48, 1, 0});
  engine.RunGameSeconds(4);
  EXPECT_NEAR(Size(), 10, 1e-2f);
  EXPECT_NEAR(Pos().y, 6, 1e-2f);

  // Without ground under the body (past its end) nothing is widened.
  body->SetPosition({300, 30, 0});
  engine.RunGameSeconds(4);
  EXPECT_NEAR(Size(), 10, 1e-3f);
}

TEST_F(CameraFollowTest, GroundFramingStaysOffTheFollowsOwnSizes) {
  GroundAtZero();
  Make(10);
  body->SetPosition({0, 25, 0});
  engine.RunGameSeconds(3);
  ASSERT_GT(Size(), 12.f);
  // A temporary follow high up still ends on the starting size once the body is down again,
  // and the follow's own size never had the widening in it.
  cam->TempFollow(Follow(body, 5, 0.2f, 0.5f, 0.3f));
  engine.RunGameSeconds(0.5);
  EXPECT_FLOAT_EQ(cam->currentRunningSettings.targetCamSize, 5);
  EXPECT_NEAR(Size() - cam->groundFramingGrowth(), 5, 1e-3f);
  body->SetPosition({0, 1, 0});
  ASSERT_TRUE(engine.RunUntil([&] { return cam->TempFollowStopped(); }, 300));
  engine.RunGameSeconds(4);
  EXPECT_NEAR(Size(), cam->startCamSize, 1e-2f);
  // A camera state is exact: no widening while it is held.
  cam->SetCameraState(0);
  body->SetPosition({0, 40, 0});
  engine.RunGameSeconds(2);
  EXPECT_FLOAT_EQ(Size(), 14);
  EXPECT_NEAR(Pos().y, 8, 1e-4f);
}
