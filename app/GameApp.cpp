#include "app/GameApp.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Host.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/FramePacer.h"
#include "engine/render/RenderDevice.h"
#include "app/Autoplay.h"
#include "app/ReplaySession.h"
#include "app/VideoExport.h"
#include "channel/PublisherHost.h"
#include "content/channel/ChannelContent.h"
#include "content/replay/RunSettings.h"
#include "content/registry/Content.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "foundation/BuildSettings.h"
#include "game/SavedKeys.h"
#include "ui/BestScores.h"

namespace app {
namespace {

// How long a headless run waits for another game to let the data folder go.
constexpr double kHeadlessDataWaitSeconds = 600;
// Frames per second of a window that is minimised or hidden.
constexpr double kHiddenWindowRate = 10;

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

bool SaveScreenshot(eng::RenderDevice* device, const std::string& file, const std::string& when) {
  if (device && device->SaveScreenshot(file)) {
    eng::LogInfo("Screenshot ", file, when);
    return true;
  }
  eng::LogError("Screenshot ", file, " failed");
  return false;
}

// A refusal of the command line's values: the reason, the usage line, exit code 2.
int Refuse(const std::string& why) {
  eng::LogError(why);
  std::fprintf(stderr, "stickman-hurtle: %s\n%s\n", why.c_str(), UsageLine());
  return kExitUsage;
}

// Why an output file cannot be written there ("" when it can be tried): its folder must exist
// and be writable, and the file must not be a folder.
std::string UnwritableOutput(const std::string& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path path(file);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
  if (fs::is_directory(path, ec)) return file + " is a folder";
  if (::access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " is not writable";
  return {};
}

// The first scene without --scene: the main menu.
int DefaultScene() { return 0; }

}  // namespace

int RunGame(const Options& options) {
  sh::replay::ReplayFile::thisGameVersion = SH_VERSION;
  // A video is drawn offscreen, at its own size, whatever the display.
  const bool exporting = !options.exportVideo.empty();
  const bool headless = options.headless || !HasDisplay() || exporting;
  // A replay file is read before anything starts: a file that cannot be played changes nothing.
  std::optional<sh::replay::ReplayFile> replayFile;
  std::unique_ptr<ScratchFolder> scratch;
  if (!options.replay.empty()) {
    std::string why;
    replayFile = sh::replay::ReplayFile::Load(options.replay, why);
    if (!replayFile) return Refuse("cannot play --replay " + options.replay + ": " + why);
    // The replayed run earns and saves like any run; it does so in a folder of its own, so that
    // the player's progress is neither used nor changed.
    scratch = std::make_unique<ScratchFolder>();
    if (!scratch->ok()) return Refuse("cannot play --replay " + options.replay + ": no scratch data folder");
    // A replay plays again a run that was played: it sets no best score and shows none.
    sh::BestScores::SetKept(false);
  }
  if (!options.saveReplay.empty()) {
    if (std::string why = UnwritableOutput(options.saveReplay); !why.empty())
      return Refuse("cannot write --save-replay " + options.saveReplay + ": " + why);
  }
  if (exporting) {
    if (std::string why = UnwritableOutput(options.exportVideo); !why.empty())
      return Refuse("cannot write --export-video " + options.exportVideo + ": " + why);
  }
  if (headless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  eng::EngineConfig config;
  config.headless = headless;
  config.seed = replayFile ? replayFile->seed : options.seed;
  config.dataDir = scratch ? scratch->path().string() : options.dataDir;
  config.applicationName = "Stickman Hurtle";
  config.applicationId = "stickman-hurtle";
  config.userAgent = "StickmanHurtle/1.0";
  eng::Engine engine(config);
  eng::LogInfo("Stickman Hurtle starting (", headless ? "headless" : "window", ", seed ", config.seed, ")");
  if (!options.lang.empty() && !eng::SystemInfo::SetLanguageOverride(options.lang))
    return Refuse("unknown language '" + options.lang + "'");
  // The desktop stand-in answers like the publisher's host activity.
  eng::Host::ConfigureDesktop(sh::channel::PublisherDesktopHost());
  if (!eng::Host::Select(options.host)) return Refuse("unknown host '" + options.host + "'");

  if (!options.settingsUrl.empty()) {
    sh::BuildSettings settings = sh::BuildSettings::Get();
    settings.settingsUrl = options.settingsUrl;
    sh::BuildSettings::Override(settings);
  }
  sh::content::RegisterContent();
  if (options.listScenes) {
    for (int i = 0; i < eng::SceneRegistry::count(); ++i)
      if (eng::SceneRegistry::Has(i)) std::printf("%d %s\n", i, eng::SceneRegistry::NameOf(i).c_str());
    return kExitOk;
  }
  if (replayFile) {
    const sh::replay::ReplayFile& f = *replayFile;
    if (!eng::SceneRegistry::Has(f.scene) || eng::SceneRegistry::NameOf(f.scene) != f.level)
      return Refuse("cannot play --replay " + options.replay + ": it is for the level '" + f.level + "' (scene " +
                    std::to_string(f.scene) + "), which this build does not have");
    if (std::string why = sh::content::UnusableSettings(f); !why.empty())
      return Refuse("cannot play --replay " + options.replay + ": " + why);
    eng::LogInfo("Replay of ", f.level, " (", f.frameCount(), " frames, seed ", f.seed, ") in the scratch folder ",
                 scratch->path().string());
  }
  int scene = replayFile ? replayFile->scene : options.scene >= 0 ? options.scene : DefaultScene();
  if (scene < 0 || !eng::SceneRegistry::Has(scene))
    return Refuse("scene " + std::to_string(scene) + " is not in the build (" +
                  std::to_string(eng::SceneRegistry::count()) + " scenes)");
  for (const Screenshot& shot : options.screenshots)
    if (std::string why = UnwritableOutput(shot.file); !why.empty())
      return Refuse("cannot write --screenshot " + shot.file + ": " + why);
  if (!options.statsJson.empty()) {
    if (std::string why = UnwritableOutput(options.statsJson); !why.empty())
      return Refuse("cannot write --stats-json " + options.statsJson + ": " + why);
  }

  // The saved progress: one game at a time per data folder. Automated (headless) runs queue up
  // behind another game using the folder; a window does not keep the player waiting and plays
  // without saving instead.
  switch (eng::Preferences::Open(headless ? kHeadlessDataWaitSeconds : 0)) {
    case eng::Preferences::Access::saving:
      break;
    case eng::Preferences::Access::readOnly:
      eng::LogWarning("This run's progress will not be saved");
      break;
    case eng::Preferences::Access::unusable:
      if (!options.dataDir.empty()) return Refuse("the data folder " + options.dataDir + " is not usable");
      eng::LogError("The data folder is not usable; nothing will be saved");
      break;
  }
  auto report = std::make_shared<RunReport>();
  eng::RenderDevice* device = eng::RenderDevice::Get();
  if (!device) eng::LogWarning("No renderer: running without pictures");
  // Headless frames are simulated without drawing; a screenshot draws the state it shows. An
  // exported video draws every frame at its size.
  if (device && headless) device->SetDrawing(exporting);
  std::unique_ptr<VideoExport> video;
  if (exporting) {
    if (!device) return Refuse("cannot write --export-video " + options.exportVideo + ": no renderer to draw it");
    device->SetSize(VideoExport::kWidth, VideoExport::kHeight);
    double total = 0;
    for (const sh::replay::FrameTimes& f : replayFile->frameTimes) total += static_cast<double>(f.count) * f.seconds;
    video = std::make_unique<VideoExport>();
    std::string why;
    if (!video->Open(options.exportVideo, options.videoFps, total, why))
      return Refuse("cannot write --export-video " + options.exportVideo + ": " + why);
  }
  if (options.autoplay) {
    // The ramp height is the player's saved choice; the level applies it on its first frame.
    eng::Preferences::SetFloat(sh::keys::ramp_height, options.autoplay->ramp);
    eng::Preferences::Save();
    eng::GameObject& driver = eng::CreateObject("Autoplay");
    eng::DontDestroyOnLoad(driver);
    driver.AddComponent<AutoplayDriver>().settings = *options.autoplay;
  }
  std::unique_ptr<ReplayPlayback> playback;
  if (replayFile) {
    sh::content::ApplyRunSettings(*replayFile);
    // A video is drawn at its own size: the pointer and touches move with the screen to it.
    if (exporting) FitInputToScreen(*replayFile, VideoExport::kWidth, VideoExport::kHeight);
    playback = std::make_unique<ReplayPlayback>(std::move(*replayFile));
  }
  // Taken after the autoplay's ramp height went in, before the level reads the settings.
  std::unique_ptr<ReplayRecording> recording;
  if (!options.saveReplay.empty()) {
    sh::replay::ReplayFile start = sh::content::CaptureRunSettings(scene, eng::SceneRegistry::NameOf(scene), options.seed);
    if (device) {
      start.screenWidth = device->width();
      start.screenHeight = device->height();
    }
    recording = std::make_unique<ReplayRecording>(options.saveReplay, std::move(start));
  }
  if (!options.statsJson.empty()) {
    eng::GameObject& recorder = eng::CreateObject("StatsRecorder");
    eng::DontDestroyOnLoad(recorder);
    StatsRecorder& stats = recorder.AddComponent<StatsRecorder>();
    stats.path = options.statsJson;
    stats.report = report;
    // No finished run yet: a file left by an earlier run must not speak for this one.
    if (!stats.Write()) return Refuse("cannot write --stats-json " + options.statsJson);
  }
  // A plain start opens on the publisher's start screen, which loads the first scene; a chosen
  // scene or an autoplay run goes straight in. The channel layer comes after the start screen,
  // so that it hooks the start screen's buttons too.
  const bool startScreen = options.scene < 0 && !options.autoplay && !playback;
  if (startScreen) sh::content::BuildStartScreen(scene);
  sh::content::BuildChannelLayer();
  if (playback) {
    // The level starts as it did when it was recorded: from the seed and at the clocks of its
    // load, on a screen of the size its pointer positions are on.
    const sh::replay::ReplayFile& f = playback->file();
    eng::TimeState& t = engine.time();
    t.time = f.clock.time;
    t.unscaledTime = f.clock.unscaledTime;
    t.fixedTime = f.clock.fixedTime;
    t.accumulator = f.clock.accumulator;
    t.timeScale = f.clock.timeScale;
    t.frameCount = f.clock.frameCount;
    eng::Random::SetNextLoadSeed(f.seed);
    if (device && !exporting && f.screenWidth > 0 && f.screenHeight > 0) device->SetSize(f.screenWidth, f.screenHeight);
  }
  if (!startScreen) engine.scenes().LoadSceneNow(scene);
  // --frames, --max-seconds and the screenshots' times count from here (a replay starts at the
  // clocks its level was loaded at).
  const double realStart = eng::Time::unscaledTime();
  const int64_t framesStart = eng::Time::frameCount();

  std::vector<Screenshot> pending = options.screenshots;
  const double frameTime = engine.config().headlessFrameTime;
  // A window is held to the display's rate (the present waits for it where vsync works; the
  // pacer sleeps where it does not), and to a few frames a second while nobody can see it.
  eng::FramePacer pacer(eng::FramePacer::DisplayRate(device));
  double dt = 1.0 / pacer.rate();
  if (!headless) eng::LogInfo("Frames held to the display's ", pacer.rate(), " per second");
  bool replayFailed = false;
  for (int64_t frame = 0; !engine.quitRequested(); ++frame) {
    if (headless) dt = frameTime;
    // A replay's frames are as long as the recorded ones, so that the physics steps fall as they did.
    const double frameDt = playback && playback->playing(frame) ? playback->BeforeFrame(frame) : dt;
    engine.Frame(frameDt);
    if (recording) recording->FrameDone(frame, frameDt);
    if (video && !video->FrameDone(*device, frameDt)) {
      report->Fail("video " + options.exportVideo);
      video.reset();  // abandoned: no file under the target name
    }
    if (playback) {
      if (!playback->checked() && playback->AfterFrame(frame)) replayFailed = !playback->matched();
      // Headless, the replay ends with the recorded frames; a window stays open on its end.
      if (headless && !playback->playing(frame + 1)) break;
    }
    const double realNow = eng::Time::unscaledTime() - realStart;
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->atSeconds >= 0 && realNow >= it->atSeconds) {
        if (!SaveScreenshot(device, it->file, " at " + std::to_string(realNow) + " s")) report->Fail("screenshot " + it->file);
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
    if (options.frames >= 0 && eng::Time::frameCount() - framesStart >= options.frames) break;
    if (options.maxSeconds >= 0 && realNow >= options.maxSeconds) break;
    if (!headless) {
      pacer.SetRate(device && !device->visible() ? kHiddenWindowRate : eng::FramePacer::DisplayRate(device));
      dt = pacer.EndFrame();
    }
  }
  for (auto& s : pending)  // shots without a time, or past the end
    if (!SaveScreenshot(device, s.file, " (last frame)")) report->Fail("screenshot " + s.file);
  if (playback && !playback->checked()) {
    eng::LogError("Replay stopped before the recorded run's end; it was not checked");
    replayFailed = true;
  }
  if (video && !video->Finish()) report->Fail("video " + options.exportVideo);
  if (recording) {
    std::string error;
    if (!recording->Finish(error)) {
      eng::LogError("Replay not written to ", options.saveReplay, ": ", error);
      report->Fail("replay " + options.saveReplay);
    }
  }
  engine.Shutdown();
  if (!eng::Preferences::Save()) report->Fail("saved progress");
  eng::LogInfo("Stopped after ", eng::Time::frameCount() - framesStart, " frames, ", eng::Time::unscaledTime() - realStart,
               " s");
  if (!report->failures.empty()) {
    std::string what;
    for (const std::string& f : report->failures) what += (what.empty() ? "" : ", ") + f;
    eng::LogError("Not written: ", what);
    return kExitFailed;
  }
  return replayFailed ? kExitFailed : kExitOk;
}

}  // namespace app
