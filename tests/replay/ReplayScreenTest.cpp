// The replay screen over a real level-0 run: opened from the end panel's REPLAY button, it shows
// the bodies where they were at the moment chosen on its timeline, runs no physics meanwhile,
// plays back and forth to the same moment, and gives everything back when closed.
//
// With SH_REPLAY_SHOTS set to a folder, the test also saves screenshots there to look at: the end
// panel with its REPLAY button, and the replay screen at 1/16x and in reverse (SH_REPLAY_LANG=ru
// or zh shows them in Russian or Chinese, SH_REPLAY_SIZE=WxH at another output size).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "camera_fx/CameraFollow.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SystemInfo.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "replay/ReplayScreen.h"
#include "replay/RunRecorder.h"
#include "tests/levels/LevelScene.h"
#include "tests/replay/DecodedVideo.h"
#include "ui/InGameCanvas.h"
#include "vehicles/VehicleController.h"

namespace {

using sh::replay::BodyPose;
using sh::replay::ReplayScreen;

struct Pose {
  float x, y, angle;  // angle in degrees
};

float AngleOf(eng::Quat q) { return 2.f * std::atan2(q.z, q.w) * eng::kRad2Deg; }
float AngleGap(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.f);
  return d > 180 ? 360 - d : d;
}

class ReplayScreenTest : public leveltest::LevelScene {
 protected:
  // Level 0 played to its end panel.
  void PlayARun() {
    if (const char* lang = std::getenv("SH_REPLAY_LANG")) eng::SystemInfo::SetLanguageOverride(lang);
    LoadLevel0();
    if (HasFatalFailure()) return;
    int w = 0, h = 0;
    if (const char* size = std::getenv("SH_REPLAY_SIZE"); size && std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
      eng::RenderDevice::Get()->SetSize(w, h);
    eng::Input::ScriptKey(eng::Input::KeyCode::Space, true);
    bool pressed = false;
    while (eng::Time::time() < 60 && Game().finishedRuns() == 0) {
      if (!pressed && eng::Time::time() > 1.4) {
        eng::Input::ScriptKey(eng::Input::KeyCode::Return, true);
        pressed = true;
      }
      if (pressed && eng::Time::time() > 1.7) eng::Input::ScriptKey(eng::Input::KeyCode::Return, false);
      engine_->Frame();
    }
    eng::Input::ClearScript();
    ASSERT_GT(Game().finishedRuns(), 0) << "the run ended";
    for (int i = 0; i < 90; ++i) engine_->Frame();  // the end panel fades in
    recorder_ = eng::FindObjectOfType<sh::replay::RunRecorder>();
    ASSERT_NE(recorder_, nullptr);
    ASSERT_NE(ReplayScreen::instance, nullptr) << "the level kit builds the replay screen";
  }

  // Presses the end panel's REPLAY button as a tap would.
  void PressReplay() {
    eng::GameObject* button = eng::Engine::Get().FindObject("Replay Button");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy()) << "the end panel shows it";
    button->GetComponent<eng::ui::Button>()->Press();
    engine_->Frame();
    ASSERT_TRUE(Screen().isOpen());
  }

  static ReplayScreen& Screen() { return *ReplayScreen::instance; }
  const sh::replay::PoseRecording& Recording() const { return recorder_->recording(); }

  // Where the screen put every recorded body that still exists.
  std::map<uint32_t, Pose> Shown() const {
    std::map<uint32_t, Pose> out;
    for (eng::Rigidbody* rb : eng::PhysicsWorld::Get().bodies()) {
      const int64_t index = Recording().FindBody(rb->gameObject().instanceId());
      if (index < 0) continue;
      const eng::Vec3 p = rb->transform().position();
      out[static_cast<uint32_t>(index)] = {p.x, p.y, AngleOf(rb->transform().rotation())};
    }
    return out;
  }

  // Every body the recording holds at `step` is shown at its pose of that step.
  void ExpectShowsStep(int64_t step, float tolerance) {
    const auto shown = Shown();
    size_t compared = 0;
    for (const BodyPose& p : Recording().PosesAt(step)) {
      auto it = shown.find(p.body);
      if (it == shown.end()) continue;  // gone since
      SCOPED_TRACE(Recording().bodies()[p.body].name);
      EXPECT_NEAR(it->second.x, p.x, tolerance);
      EXPECT_NEAR(it->second.y, p.y, tolerance);
      EXPECT_LT(AngleGap(it->second.angle, 2.f * std::atan2(p.qz, p.qw) * eng::kRad2Deg), 0.05f + 20 * tolerance);
      ++compared;
    }
    EXPECT_GE(compared, 15u) << "the stickman's limbs and the vehicle at least";
  }

  void SaveShot(const char* name) {
    const char* dir = std::getenv("SH_REPLAY_SHOTS");
    if (!dir || !*dir) return;
    // Frames are not drawn here: the screenshot draws the state shown now.
    const std::string path = (std::filesystem::path(dir) / name).string();
    EXPECT_TRUE(eng::RenderDevice::Get()->SaveScreenshot(path)) << path;
  }

  sh::replay::RunRecorder* recorder_ = nullptr;
};

TEST_F(ReplayScreenTest, ScrubbingTheTimelineShowsThePosesRecordedThen) {
  PlayARun();
  if (HasFatalFailure()) return;
  const int64_t stepsBefore = recorder_->stepsRecorded();
  std::map<uint64_t, eng::Vec3> simulated;
  for (eng::Rigidbody* rb : eng::PhysicsWorld::Get().bodies()) simulated[rb->instanceId()] = rb->position();
  PressReplay();
  if (HasFatalFailure()) return;
  EXPECT_EQ(eng::Time::timeScale(), 0.f) << "the game stands still behind the replay";
  EXPECT_EQ(Screen().bodiesGone(), 0u);

  eng::ui::Slider& timeline = *Screen().timeline;
  const int64_t first = Recording().firstStep(), last = Recording().lastStep();
  for (const double fraction : {0.0, 0.12, 0.3, 0.55, 0.8, 1.0}) {
    SCOPED_TRACE("timeline at " + std::to_string(fraction));
    if (Screen().cursor().playing()) Screen().TogglePlay();
    const auto step = static_cast<int64_t>(std::llround(static_cast<double>(first) + fraction * static_cast<double>(last - first)));
    timeline.SetValue(static_cast<float>(static_cast<double>(step - first) / static_cast<double>(last - first)));
    engine_->Frame();
    EXPECT_EQ(Screen().shownStep(), step);
    EXPECT_EQ(Screen().cursor().blend(), 0.f) << "the timeline lands on a recorded step";
    ExpectShowsStep(step, 1e-4f);
  }
  Screen().ShowStep(first + (last - first) / 3);
  engine_->Frame();
  ExpectShowsStep(first + (last - first) / 3, 1e-4f);

  EXPECT_EQ(recorder_->stepsRecorded(), stepsBefore) << "no physics step ran while the replay showed";
  for (eng::Rigidbody* rb : eng::PhysicsWorld::Get().bodies()) {
    auto it = simulated.find(rb->instanceId());
    if (it == simulated.end()) continue;
    EXPECT_EQ(rb->position().x, it->second.x);
    EXPECT_EQ(rb->position().y, it->second.y);
  }
}

// The drawn wheels have no body of their own until they break off; they must still turn up under
// the vehicle on the ride to the ramp, and the one that broke keeps a single track.
TEST_F(ReplayScreenTest, TheWheelsRideWithTheVehicleBeforeTheyBreakOff) {
  PlayARun();
  if (HasFatalFailure()) return;
  auto* vehicle = eng::FindObjectOfType<sh::VehicleController>();
  ASSERT_NE(vehicle, nullptr);
  struct Wheel {
    eng::GameObject* visual;
    bool loose;
    eng::Vec3 localPosition;
  };
  std::vector<Wheel> wheels;
  for (const sh::WheelJoint& w : vehicle->wheels)
    if (eng::GameObject* visual = w.wheelCollision.get())
      wheels.push_back({visual, visual->GetComponent<eng::Rigidbody>() != nullptr, visual->transform().localPosition()});
  ASSERT_GE(wheels.size(), 2u);
  ASSERT_TRUE(std::any_of(wheels.begin(), wheels.end(), [](const Wheel& w) { return w.loose; }))
      << "the barrier broke a wheel off";
  eng::Rigidbody* chassis = vehicle->velocityTrackObject.get();
  ASSERT_NE(chassis, nullptr);
  PressReplay();
  if (HasFatalFailure()) return;

  ASSERT_NE(Screen().speedText.get(), nullptr);
  EXPECT_EQ(Screen().speedText->text, "\xE2\x96\xB6 1x") << "playing forwards";
  if (Screen().cursor().playing()) Screen().TogglePlay();
  engine_->Frame();
  EXPECT_EQ(Screen().speedText->text, "\xE2\x9D\x9A\xE2\x9D\x9A 1x") << "paused";
  const int64_t first = Recording().firstStep();
  for (const int64_t step : {first + 5, first + 40}) {
    SCOPED_TRACE("step " + std::to_string(step));
    Screen().ShowStep(step);
    engine_->Frame();
    const eng::Vec3 hull = chassis->transform().position();
    for (const Wheel& w : wheels) {
      SCOPED_TRACE(w.visual->name() + (w.loose ? " (came off later)" : ""));
      const int64_t index = Recording().FindBody(w.visual->instanceId());
      ASSERT_GE(index, 0) << "the wheel is recorded";
      const BodyPose* pose = Recording().PoseOf(step, static_cast<uint32_t>(index));
      ASSERT_NE(pose, nullptr) << "while it rode on the vehicle";
      const eng::Vec3 at = w.visual->transform().position();
      EXPECT_NEAR(at.x, pose->x, 1e-4f);
      EXPECT_NEAR(at.y, pose->y, 1e-4f);
      EXPECT_LT(std::hypot(at.x - hull.x, at.y - hull.y), 2.f) << "under its vehicle";
      for (eng::Renderer* r : w.visual->GetComponentsInChildren<eng::Renderer>(true))
        EXPECT_TRUE(r->enabled() && r->gameObject().activeInHierarchy()) << r->gameObject().name() << " is drawn";
    }
  }
  SaveShot("replay-riding.png");
  Screen().Close();
  for (const Wheel& w : wheels) {
    if (w.loose) continue;
    const eng::Vec3 back = w.visual->transform().localPosition();
    EXPECT_EQ(back.x, w.localPosition.x) << w.visual->name() << " is back on its vehicle";
    EXPECT_EQ(back.y, w.localPosition.y);
  }
}

TEST_F(ReplayScreenTest, ReverseThenForwardComesBackToTheSameMomentAndClosingGivesAllBack) {
  PlayARun();
  if (HasFatalFailure()) return;
  eng::Camera* camera = eng::Camera::main();
  ASSERT_NE(camera, nullptr);
  const eng::Vec3 cameraBefore = camera->transform().position();
  const float sizeBefore = camera->orthographicSize;
  const float scaleBefore = eng::Time::timeScale();
  SaveShot("end-panel.png");
  PressReplay();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(sh::CameraFollow::instance->enabled()) << "the replay drives the camera";

  const int64_t first = Recording().firstStep(), last = Recording().lastStep();
  const int64_t start = first + (last - first) / 2;
  Screen().ShowStep(start);
  Screen().SetSpeedIndex(0);  // 1/16x
  if (!Screen().cursor().playing()) Screen().TogglePlay();
  ASSERT_TRUE(Screen().cursor().playing());
  for (int i = 0; i < 60; ++i) engine_->Frame();
  const double slowPosition = Screen().cursor().position();
  EXPECT_NEAR(slowPosition - static_cast<double>(start), 50.0 / 16, 0.01) << "a second at 1/16x is 1/16 of a second";
  const auto slowShown = Shown();
  SaveShot("replay-sixteenth.png");

  Screen().SetSpeedIndex(sh::replay::ReplayCursor::kNormalSpeed);
  Screen().ToggleReverse();
  for (int i = 0; i < 45; ++i) engine_->Frame();
  EXPECT_LT(Screen().cursor().position(), slowPosition - 30);
  SaveShot("replay-reverse.png");
  Screen().ToggleReverse();
  for (int i = 0; i < 45; ++i) engine_->Frame();
  EXPECT_NEAR(Screen().cursor().position(), slowPosition, 1e-6);
  const auto backShown = Shown();
  ASSERT_EQ(backShown.size(), slowShown.size());
  for (const auto& [body, pose] : slowShown) {
    SCOPED_TRACE(Recording().bodies()[body].name);
    EXPECT_NEAR(backShown.at(body).x, pose.x, 1e-4f);
    EXPECT_NEAR(backShown.at(body).y, pose.y, 1e-4f);
    EXPECT_LT(AngleGap(backShown.at(body).angle, pose.angle), 0.01f);
  }

  // Played through at 4x, the crash's particle effects come back at their recorded moments.
  const auto& effects = recorder_->effects().events();
  ASSERT_FALSE(effects.empty()) << "the crash raised dust or blood";
  Screen().ShowStep(first);
  Screen().SetSpeedIndex(6);
  if (!Screen().cursor().playing()) Screen().TogglePlay();
  size_t most = 0;
  for (int i = 0; i < 60 * 4 && Screen().cursor().playing(); ++i) {
    engine_->Frame();
    most = std::max(most, Screen().effects().shown());
  }
  EXPECT_EQ(Screen().effects().started(), effects.size() - recorder_->effects().dropped());
  EXPECT_GT(most, 0u);
  Screen().ToggleReverse();
  if (!Screen().cursor().playing()) Screen().TogglePlay();
  engine_->Frame();
  EXPECT_EQ(Screen().effects().shown(), 0u) << "going back clears them";

  // The wheel zooms, a drag over the world pans (paused, so that the stickman stays put).
  if (Screen().cursor().playing()) Screen().TogglePlay();
  for (int i = 0; i < 30; ++i) engine_->Frame();  // the camera settles on the stickman
  const float sizeShown = camera->orthographicSize;
  eng::Input::ScriptScroll(-2);  // two notches towards the user: out
  engine_->Frame();
  EXPECT_NEAR(camera->orthographicSize, sizeShown * 1.15f * 1.15f, 1e-3f);
  const float x0 = camera->transform().position().x;
  const float perPixel = 1.f / camera->pixelsPerUnit();
  eng::Input::ScriptPointer({640, 420}, true);  // the sky in the middle: no control there
  engine_->Frame();
  for (int i = 1; i <= 4; ++i) {
    eng::Input::ScriptPointer({640.f - 50.f * static_cast<float>(i), 420}, true);
    engine_->Frame();
  }
  eng::Input::ScriptPointer({440, 420}, false);
  engine_->Frame();
  EXPECT_NEAR(camera->transform().position().x - x0, 200 * perPixel, 0.05f) << "the world follows the finger";
  for (int i = 0; i < 60; ++i) engine_->Frame();
  EXPECT_NEAR(camera->transform().position().x - x0, 200 * perPixel, 0.05f) << "and stays panned";
  EXPECT_FALSE(Screen().cursor().playing()) << "the drag did not press a control";

  // Closed: the camera, the HUD, the time scale and the bodies are the game's again.
  eng::GameObject* back = eng::Engine::Get().FindObject("Replay Back Button");
  ASSERT_NE(back, nullptr);
  back->GetComponent<eng::ui::Button>()->Press();
  engine_->Frame();
  EXPECT_FALSE(Screen().isOpen());
  EXPECT_EQ(camera->orthographicSize, sizeBefore);
  EXPECT_NEAR(camera->transform().position().x, cameraBefore.x, 0.5f);
  EXPECT_TRUE(sh::CameraFollow::instance->enabled());
  EXPECT_EQ(eng::Time::timeScale(), scaleBefore);
  for (eng::Rigidbody* rb : eng::PhysicsWorld::Get().bodies()) {
    const eng::Vec3 drawn = rb->transform().position(), body = rb->position();
    EXPECT_NEAR(drawn.x, body.x, 0.05f);
    EXPECT_NEAR(drawn.y, body.y, 0.05f);
  }
  eng::GameObject* restart = eng::Engine::Get().FindObject("Restart Button");
  ASSERT_NE(restart, nullptr);
  EXPECT_TRUE(restart->GetComponent<eng::ui::Button>()->IsInteractable()) << "the end panel takes touches again";
}

TEST_F(ReplayScreenTest, ExportWritesTheWholeRecordingAsAVideoInTheDataFolder) {
  PlayARun();
  if (HasFatalFailure()) return;
  PressReplay();
  if (HasFatalFailure()) return;
  const int64_t first = Recording().firstStep(), last = Recording().lastStep();
  Screen().ShowStep(first + 40);
  Screen().videoFps = 30;  // half the frames of the game's 60, for a shorter test
  eng::GameObject* button = eng::Engine::Get().FindObject("Replay Export Button");
  ASSERT_NE(button, nullptr);
  button->GetComponent<eng::ui::Button>()->Press();
  ASSERT_TRUE(Screen().exporting());
  EXPECT_FALSE(Screen().ExportVideo()) << "one export at a time";
  for (int i = 0; i < 2000 && Screen().exporting(); ++i) engine_->Frame();
  ASSERT_FALSE(Screen().exporting());
  ASSERT_FALSE(Screen().lastVideo().empty());
  const std::filesystem::path video = Screen().lastVideo();
  EXPECT_EQ(video.parent_path(), dataDir_ / "replays");
  const auto d = replaytest::Decode(video);
  EXPECT_EQ(d.width, 1280);
  EXPECT_EQ(d.height, 720);
  // The recording's length on the game's own clock (a step is the float fixed step, a hair under
  // 0.02 s): a run of a whole number of video frames on paper ends just before its last one.
  const double seconds = static_cast<double>(last - first) * eng::Time::fixedDeltaTime();
  const int64_t expected = static_cast<int64_t>(std::floor(seconds * 30)) + 1;
  EXPECT_EQ(d.frames, expected) << "30 frames a second of the recording";
  EXPECT_GT(d.brightSum, 0);
  if (const char* dir = std::getenv("SH_REPLAY_SHOTS"); dir && *dir)
    std::filesystem::copy_file(video, std::filesystem::path(dir) / "replay-screen-export.mp4",
                               std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(Screen().shownStep(), first + 40) << "the replay stands where it was";
  EXPECT_TRUE(Screen().isOpen());
}

}  // namespace
