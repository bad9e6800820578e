/*
 * Gathers one run into a RunTake and writes it to disk on request. Awake fills in what is known at
 * the level's load, then a frame-end subscription hands over one frame length at a time until the
 * take has ended. Save works only from then on, and OnDestroy drops the subscription.
 */
#include "replay/ReplayFileRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"
#include "replay/ReplayFolder.h"

namespace sh::replay {

void ReplayFileRecorder::Awake() {
  instance = this;
  eng::Engine& engine = eng::Engine::Get();
  const eng::Scene& scene = engine.scenes().activeScene();
  // What startOfRun returns supplies the settings; version, scene, level, seed and clock are
  // overwritten below.
  ReplayFile start = startOfRun ? startOfRun(scene.buildIndex(), scene.name()) : ReplayFile{};
  start.gameVersion = ReplayFile::thisGameVersion;
  start.scene = scene.buildIndex();
  start.level = scene.name();
  start.seed = eng::Random::LoadSeed();
  const eng::TimeState& t = engine.time();
  start.clock = {t.time, t.unscaledTime, t.fixedTime, t.accumulator, t.timeScale, t.frameCount};
  if (const eng::RenderDevice* device = eng::RenderDevice::TryGet()) {
    start.screenWidth = device->width();
    start.screenHeight = device->height();
  }
  take_.emplace(std::move(start));
  frame_ = 0;
  frameEnd_ = engine.onFrameEnd.Subscribe([this] { FrameEnded(); });
}

void ReplayFileRecorder::OnDestroy() {
  // TryGet, because the engine may already be gone when the level is torn down.
  if (frameEnd_)
    if (eng::Engine* engine = eng::Engine::TryGet()) engine->onFrameEnd.Unsubscribe(*frameEnd_);
  frameEnd_.reset();
}

void ReplayFileRecorder::FrameEnded() {
  if (!take_ || take_->ended()) return;
  if (frame_ >= maxFrames) {
    if (frame_ == maxFrames) eng::LogWarning("Replay: the run has not ended after ", maxFrames, " frames; it is no longer taken");
    // One past the limit, so the warning comes once: with 36000, frames 0 to 35999 are taken, the
    // next call warns, later ones return silently.
    frame_ = maxFrames + 1;
    return;
  }
  take_->FrameDone(frame_++, eng::Time::unscaledDeltaTime());
}

std::filesystem::path ReplayFileRecorder::Save(std::string& error, const std::filesystem::path& folder) {
  if (!ended()) {
    error = "the run has not ended";
    return {};
  }
  const std::filesystem::path into = ReplayFolder(error, folder);
  if (into.empty()) return {};
  const std::filesystem::path path = FirstFreeReplayName(into, ".json");
  if (path.empty()) {
    error = "the folder " + into.string() + " has no free replay name left";
    return {};
  }
  if (!take_->file().Save(path, error)) return {};
  lastSaved_ = path;
  eng::LogInfo("Replay saved to ", path.string(), " (", take_->file().frameCount(), " frames)");
  return path;
}

}  // namespace sh::replay
