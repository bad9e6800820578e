// The input of a run as a replay file keeps it: fingers put down, moved and lifted (two at once)
// are captured frame by frame, survive the file, and scripted again they are seen the same way.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "replay/ReplayFile.h"
#include "replay/RunCapture.h"
#include "tests/support/TempDir.h"

namespace {

using sh::replay::InputEvent;

// A fresh headless engine for each pass.
std::unique_ptr<eng::Engine> HeadlessEngine() {
  eng::EngineConfig config;
  config.dataDir = testsupport::ScratchDir("run-capture").string();
  return std::make_unique<eng::Engine>(config);
}

// Runs `frames` frames, calling `before` ahead of each, and captures the input seen in each.
template <class Before>
std::vector<InputEvent> CaptureFrames(int frames, Before before) {
  auto engine = HeadlessEngine();
  eng::InputSystem::Get();
  sh::replay::InputRecorder recorder;
  std::vector<InputEvent> seen;
  for (int frame = 0; frame < frames; ++frame) {
    before(frame);
    engine->Frame();
    recorder.Capture(frame, seen);
  }
  eng::Input::ClearScript();
  return seen;
}

TEST(RunCapture, TouchesRoundTripThroughTheReplayFile) {
  using Phase = InputEvent::TouchPhase;
  // A swipe with one finger while a second one taps, and a key held meanwhile.
  const auto played = [](int frame) {
    if (frame == 1) eng::Input::ScriptKey(eng::Input::KeyCode::Space, true);
    if (frame >= 2 && frame <= 6) eng::Input::ScriptTouch(3, {100.f + 40.f * static_cast<float>(frame), 200.5f}, true);
    if (frame == 7) eng::Input::ScriptTouch(3, {340.f, 200.5f}, false);
    if (frame == 4) eng::Input::ScriptTouch(8, {1000.f, 90.f}, true);
    if (frame == 5) eng::Input::ScriptTouch(8, {1000.f, 90.f}, false);
  };
  const std::vector<InputEvent> recorded = CaptureFrames(10, played);

  std::vector<std::pair<int, Phase>> fingers;
  for (const InputEvent& e : recorded)
    if (e.kind == InputEvent::Kind::touch) fingers.emplace_back(e.finger, e.touch);
  const std::vector<std::pair<int, Phase>> expected = {
      {3, Phase::down}, {3, Phase::move}, {3, Phase::move}, {8, Phase::down}, {3, Phase::move},
      {8, Phase::up},   {3, Phase::move}, {3, Phase::up}};
  EXPECT_EQ(fingers, expected) << "a finger held still adds nothing; the tap lifts where it went down";

  sh::replay::ReplayFile file;
  file.level = "Level0";
  for (int i = 0; i < 10; ++i) file.AddFrame(1.0 / 60);
  file.inputs = recorded;
  std::string error;
  const auto back = sh::replay::ReplayFile::Parse(file.ToJson(), error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->inputs, recorded);

  sh::replay::InputPlayer player(back->inputs);
  const std::vector<InputEvent> replayed = CaptureFrames(10, [&](int frame) { player.Apply(frame); });
  EXPECT_EQ(replayed, recorded) << "scripted from the file, the fingers are seen as they were";
  EXPECT_TRUE(player.done());
}

}  // namespace
