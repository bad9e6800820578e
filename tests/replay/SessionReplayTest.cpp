// Runs played one after another: every level load starts from a known state, so the same run
// played in a fresh engine twice ends the same, and a run saved from the end panel after a
// restart and another level plays again in a fresh game process to exactly its recorded end.
// A save that cannot be written says so and loses nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/registry/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/SavedKeys.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayFileRecorder.h"
#include "replay/RunCapture.h"
#include "replay/SaveReplayControl.h"
#include "tests/levels/LevelScene.h"
#include "tests/reliability/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using eng::Input::KeyCode;
using sh::replay::ReplayFile;
using sh::replay::RunOutcome;

// Plays the level just loaded as a player would: the gas held from the start, the jump pressed
// `press` seconds of game time after the load and let go at `release`; then lets the end panel
// fade in. The outcome at the frame the run ended (frame -1: it did not end).
RunOutcome PlayRun(eng::Engine& engine, double press, double release) {
  const double start = eng::Time::time();
  RunOutcome outcome;
  eng::Input::ScriptKey(KeyCode::Space, true);
  for (int64_t frame = 0; frame < 60 * 60; ++frame) {
    const double t = eng::Time::time() - start;
    eng::Input::ScriptKey(KeyCode::Return, t >= press && t < release);
    engine.Frame();
    const sh::GameController* game = sh::GameController::instance.get();
    if (game && game->finishedRuns() > 0) {
      outcome = sh::replay::CaptureOutcome(frame);
      break;
    }
  }
  eng::Input::ClearScript();
  for (int i = 0; i < 90; ++i) engine.Frame();  // the end panel fades in
  return outcome;
}

// Presses a button of the HUD as a tap would; false when it is not on screen.
bool Press(const char* name) {
  eng::GameObject* object = eng::Engine::Get().FindObject(name);
  if (!object || !object->activeInHierarchy()) return false;
  object->GetComponent<eng::ui::Button>()->Press();
  return true;
}

// Loads a scene the way the game does (at the end of the next frame) and runs that frame.
void LoadBetweenFrames(eng::Engine& engine, int scene) {
  engine.scenes().LoadScene(scene);
  engine.Frame();
}

class SessionReplay : public leveltest::LevelScene {
 protected:
  void TearDown() override {
    eng::SystemInfo::SetLanguageOverride("");
    LevelScene::TearDown();
  }
};

struct Box {
  float x0, y0, x1, y1;
  bool Inside(const Box& o) const { return x0 >= o.x0 - 0.5f && y0 >= o.y0 - 0.5f && x1 <= o.x1 + 0.5f && y1 <= o.y1 + 0.5f; }
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
Box ScreenBox(const char* name) {
  eng::GameObject* o = eng::Engine::Get().FindObject(name);
  if (!o) return {0, 0, -1, -1};
  auto c = eng::ui::RectTransform::Of(*o).GetScreenCorners();
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (auto p : c) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
  return b;
}

// Level 1's boxes with the cart: many contacts at once after the throw, whose calls (fractures,
// money) must come in the same order in every engine.
TEST(SameRunTwice, ALevelRunInAFreshEngineEndsExactlyTheSameEachTime) {
  auto play = [] {
    const fs::path dir = leveltest::FreshDir("same-run");
    eng::EngineConfig config;
    config.dataDir = dir.string();
    config.seed = 21;
    RunOutcome outcome;
    {
      eng::Engine engine(config);
      sh::content::RegisterContent();
      eng::RenderDevice::Get()->SetDrawing(false);
      eng::Preferences::SetInt(sh::keys::composition_id, 1);
      eng::Preferences::SetFloat(sh::keys::ramp_height, 0.15f);
      engine.scenes().LoadSceneNow(2);
      outcome = PlayRun(engine, 2.85, 3.15);
    }
    eng::SceneRegistry::Clear();
    return outcome;
  };
  const RunOutcome first = play();
  ASSERT_TRUE(first.finished);
  // Memory still held between the engines, so that the next one's objects lie elsewhere.
  std::vector<std::unique_ptr<char[]>> held;
  for (size_t step : {3, 11}) {
    SCOPED_TRACE(step);
    for (size_t size = 16; size < 1 << 15; size += size / step + 8) held.push_back(std::make_unique<char[]>(size));
    const RunOutcome again = play();
    EXPECT_EQ(sh::replay::Differences(first, again), std::vector<std::string>{});
    EXPECT_EQ(first, again);
  }
}

TEST_F(SessionReplay, ARunSavedAfterARestartAndAnotherLevelReplaysToItsEndInAFreshProcess) {
  LoadLevel0();
  ASSERT_TRUE(PlayRun(*engine_, 1.0, 1.3).finished);
  ASSERT_TRUE(Press("Restart Button"));
  engine_->Frame();  // the level loads again at the end of this frame
  ASSERT_TRUE(PlayRun(*engine_, 1.2, 1.5).finished);
  // Another level in between, driven for a while.
  LoadBetweenFrames(*engine_, 3);
  eng::Input::ScriptKey(KeyCode::Space, true);
  for (int i = 0; i < 150; ++i) engine_->Frame();
  eng::Input::ClearScript();
  LoadBetweenFrames(*engine_, 1);
  const RunOutcome played = PlayRun(*engine_, 1.4, 1.7);
  ASSERT_TRUE(played.finished);

  ASSERT_TRUE(Press("Save Replay Button")) << "the end panel offers SAVE REPLAY";
  engine_->Frame();
  const fs::path file = dataDir_ / "replays" / "replay-1.json";
  ASSERT_TRUE(fs::exists(file));
  auto* message = eng::Engine::Get().FindObject("Save Replay Message");
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->activeInHierarchy());
  EXPECT_EQ(message->GetComponent<eng::ui::Text>()->text, "Replay saved: replay-1.json");
  EXPECT_EQ(eng::Engine::Get().FindObject("Save Replay Button"), nullptr) << "saved once: the button is gone";

  std::string error;
  const std::optional<ReplayFile> saved = ReplayFile::Load(file, error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->scene, 1);
  EXPECT_GT(saved->clock.unscaledTime, 25.0) << "the level loaded late in the session";
  EXPECT_NE(saved->seed, eng::Random::Seed()) << "the fourth load has a seed of its own";
  ASSERT_TRUE(saved->outcome);
  EXPECT_EQ(*saved->outcome, played) << "the file ends where the run ended";

  const fs::path dir = leveltest::FreshDir("session-replay");
  const gametest::GameRun run =
      // The replay starts at the real time its level loaded at, past --max-seconds: the limit counts
      // from the replay's start.
      gametest::RunGame({"--headless", "--replay", file.string(), "--data-dir", (dir / "data").string(), "--max-seconds",
                         "25"},
                        dir / "log.txt");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_NE(run.log.find("Replay matches the recorded run"), std::string::npos) << run.log;
}

TEST_F(SessionReplay, ASaveThatCannotBeWrittenSaysSoAndLosesNothing) {
  LoadLevel0();
  ASSERT_TRUE(PlayRun(*engine_, 1.0, 1.3).finished);
  auto* control = eng::FindObjectOfType<sh::replay::SaveReplayControl>();
  ASSERT_NE(control, nullptr);
  // The replay folder's place is taken by a file.
  const fs::path blocker = dataDir_ / "blocker";
  { std::ofstream(blocker) << "kept"; }
  control->folder = blocker / "replays";
  ASSERT_TRUE(Press("Save Replay Button"));
  engine_->Frame();
  auto* message = eng::Engine::Get().FindObject("Save Replay Message");
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->activeInHierarchy());
  EXPECT_EQ(message->GetComponent<eng::ui::Text>()->text, "The replay could not be saved");
  if (const char* shots = std::getenv("SH_REPLAY_SHOTS"); shots && *shots) {
    EXPECT_TRUE(eng::RenderDevice::Get()->SaveScreenshot((fs::path(shots) / "end-panel-save-failed.png").string()));
  }
  EXPECT_EQ(gametest::ReadText(blocker), "kept");
  EXPECT_TRUE(control->saved().empty());

  // The button comes back, and the run is still there to save once the folder can be written.
  for (int i = 0; i < 60 * 5; ++i) engine_->Frame();
  EXPECT_FALSE(message->activeInHierarchy());
  control->folder = dataDir_ / "elsewhere";
  fs::create_directories(control->folder);
  ASSERT_TRUE(Press("Save Replay Button"));
  EXPECT_EQ(control->saved(), control->folder / "replay-1.json");
  std::string error;
  EXPECT_TRUE(ReplayFile::Load(control->saved(), error)) << error;
}

// The end panel with SAVE REPLAY and then the file's name, in every language and at the three
// screen shapes the HUD is laid out for: the row stays inside the panel, clear of the buttons, and
// the panel on the screen. With SH_REPLAY_SHOTS set to a folder the pictures are saved there.
TEST_F(SessionReplay, TheEndPanelsSaveRowFitsInEveryLanguageAndScreenShape) {
  struct Shape {
    const char* name;
    int width, height;
  };
  const Shape shapes[] = {{"16x9", 1280, 720}, {"4x3", 800, 600}, {"tall", 1560, 720}};
  const char* shots = std::getenv("SH_REPLAY_SHOTS");
  for (const char* lang : {"en", "ru", "zh"}) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(eng::SystemInfo::SetLanguageOverride(lang));
    ASSERT_TRUE(engine_->scenes().LoadSceneNow(1));
    engine_->Frame();
    ASSERT_TRUE(PlayRun(*engine_, 1.0, 1.3).finished);
    for (bool saved : {false, true}) {
      if (saved) {
        ASSERT_TRUE(Press("Save Replay Button"));
      }
      const char* row = saved ? "Save Replay Message" : "Save Replay Button";
      for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::string(shape.name) + (saved ? " saved" : ""));
        eng::RenderDevice::Get()->SetSize(shape.width, shape.height);
        engine_->Frame();
        const Box screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
        const Box panel = ScreenBox("End Panel"), mine = ScreenBox(row);
        EXPECT_TRUE(panel.Inside(screen));
        EXPECT_TRUE(mine.Inside(panel));
        for (const char* button : {"Restart Button", "Replay Button", "Menu Button"})
          EXPECT_FALSE(mine.Overlaps(ScreenBox(button))) << button;
        if (shots && *shots) {
          const fs::path file = fs::path(shots) / ("end-panel-" + std::string(saved ? "saved-" : "") + lang + "-" +
                                                   shape.name + ".png");
          EXPECT_TRUE(eng::RenderDevice::Get()->SaveScreenshot(file.string())) << file;
        }
      }
    }
    eng::RenderDevice::Get()->SetSize(1280, 720);
  }
}

}  // namespace
