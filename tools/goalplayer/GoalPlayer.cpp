/*
 * Drives the real game frame by frame with scripted keys and boils a run down to an Outcome. Play
 * builds a Session, stores the chosen settings as preferences, loads the level and loops until the
 * run ends, the time limit passes or the controller disappears, while Watch adds body readings to
 * the same Outcome. Search and Centre reach the game only through Play: the first draws random
 * settings, the second steps through Neighbours and remembers what it has played. The engine,
 * input script and scene registry are process-wide, so Sessions must follow one another, not
 * overlap.
 */
#include "tools/goalplayer/GoalPlayer.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>

#include "content/levels/Levels.h"
#include "content/registry/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderDevice.h"
#include "game/GameController.h"
#include "game/RaceStatsManager.h"
#include "game/SavedKeys.h"
#include "levels/LevelGoal.h"
#include "stickman/StickmanPhysicsLimb.h"
#include "vehicles/VehicleController.h"

namespace goalplayer {
namespace {

namespace fs = std::filesystem;

// The mid-run picture is taken this long after the throw in game time (past the slow motion,
// with the body over the level's landing zone), or at the run's end if that comes first or no
// wheel ever broke; the end panel is given its fade-in in real seconds.
constexpr double kMidRunShotDelay = 1.8;
// The mid-run call (benchmarks draw a frame there) comes earlier, half a real second after the
// throw, with the body still in its flight.
constexpr double kMidRunCallDelay = 0.5;
constexpr double kEndPanelDelay = 1.6;
// Bodies and limbs are looked at every few frames (the scan costs more than a frame's physics).
constexpr int kScanEvery = 4;

bool Finite(float v) { return std::isfinite(v); }

// The throw has happened once a wheel of the player's vehicle has broken off.
bool Thrown(const sh::GameController& game) {
  if (!game.vehicleController) return false;
  for (const auto& wheel : game.vehicleController->wheels)
    if (wheel.detached) return true;
  return false;
}

// A fresh engine with its own data folder and the game's content, as the game starts it.
class Session {
 public:
  explicit Session(const PlayOptions& options) {
    // The last argument 0 leaves a variable that is already set alone, so a caller can still
    // choose a real driver. This has to come before the engine is built.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    static int n = 0;
    // Process id plus counter keeps folders apart, both between processes and between tries in one
    // process: the second Session of process 4242 gets goalplayer-4242-1.
    dir_ = fs::temp_directory_path() / ("goalplayer-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::error_code ec;
    // A folder left behind by an earlier process with the same id would bring old preferences into
    // this try. Errors go to ec, so these calls do not throw on a file system failure.
    fs::remove_all(dir_, ec);
    fs::create_directories(dir_, ec);
    eng::EngineConfig config;
    config.headless = true;
    config.seed = options.seed;
    config.dataDir = dir_.string();
    const char* env = std::getenv("SH_RESOURCES");
    // A non-empty SH_RESOURCES wins over the folder fixed at build time.
    config.resourceDir = env && *env ? env : SH_RESOURCE_DIR;
    engine_ = std::make_unique<eng::Engine>(config);
    sh::content::RegisterContent();
  }
  // The engine goes first, while its data folder still exists. The scene registry outlives the
  // engine, so it is emptied here and the next Session registers the content afresh.
  ~Session() {
    eng::Input::ClearScript();
    engine_.reset();
    eng::SceneRegistry::Clear();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  eng::Engine& engine() { return *engine_; }

 private:
  fs::path dir_;
  std::unique_ptr<eng::Engine> engine_;
};

// Keeps an eye on every body: the fastest stickman limb and anything beyond the world's bounds.
class Watch {
 public:
  // Adds to what earlier scans found: flags stay set once raised and the limb speed only grows, so
  // it can be called any number of times per run.
  void Scan(Outcome& out) {
    auto& engine = eng::Engine::Get();
    for (eng::Rigidbody* rb : engine.FindObjectsOfType<eng::Rigidbody>()) {
      const eng::Vec3 p = rb->position();
      // Tested ahead of the bounds because comparisons with NaN are false, so a NaN position would
      // pass for one inside the world.
      if (!Finite(p.x) || !Finite(p.y)) {
        out.finite = false;
        Escaped(out, *rb);
        continue;
      }
      if (p.x < kWorldMinX || p.x > kWorldMaxX || p.y < kWorldMinY || p.y > kWorldMaxY) Escaped(out, *rb);
    }
    for (sh::StickmanPhysicsLimb* limb : engine.FindObjectsOfType<sh::StickmanPhysicsLimb>()) {
      if (!limb->rb) continue;
      const float speed = limb->rb->velocity().magnitude();
      // Keeps an infinite speed out of the maximum, where it would hide every real reading after
      // it.
      if (!Finite(speed)) out.finite = false;
      else out.maxLimbSpeed = std::max(out.maxLimbSpeed, speed);
    }
  }

 private:
  static void Escaped(Outcome& out, eng::Rigidbody& rb) {
    // Only the first body to leave is named; later ones must not overwrite it.
    if (!out.bodyLeftWorld) out.escapedBody = rb.gameObject().name();
    out.bodyLeftWorld = true;
  }
};

float VehicleSpeed(const sh::GameController& game) {
  if (!game.vehicleController || !game.vehicleController->velocityTrackObject) return 0;
  return game.vehicleController->velocityTrackObject->velocity().magnitude();
}

// An empty name means no picture was asked for. Failures are logged and do not change the run's
// outcome.
void Shot(eng::RenderDevice* device, const std::string& file) {
  if (file.empty()) return;
  if (!device) {
    eng::LogError("Goal player: no renderer for the screenshot ", file);
    return;
  }
  std::error_code ec;
  if (fs::path(file).has_parent_path()) fs::create_directories(fs::path(file).parent_path(), ec);
  if (!device->SaveScreenshot(file)) eng::LogError("Goal player: screenshot ", file, " failed");
}

// The tolerances absorb rounding noise yet stay well below the 0.001 grid that Neighbours rounds
// to, so two different grid points do not compare equal.
bool SameSettings(const Settings& a, const Settings& b) {
  return a.vehicle == b.vehicle && std::fabs(a.ramp - b.ramp) < 1e-4f && std::fabs(a.press - b.press) < 1e-6 &&
         std::fabs(a.release - b.release) < 1e-6;
}

// A number in [0, 1) from the generator's raw bits, the same on every standard library.
double Unit(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * 0x1.0p-53; }

}  // namespace

// Error paths return the Outcome as far as it was filled in: loaded stays false if the level is
// out of range, its scene fails to load or its actors are missing.
Outcome Play(int level, const Settings& settings, const PlayOptions& options) {
  Outcome out;
  if (level < 0 || level >= content::levels::kLevelCount) {
    eng::LogError("Goal player: there is no level ", level);
    return out;
  }
  Session session(options);
  eng::Engine& engine = session.engine();
  // The choices reach the game through its saved preferences, so they are written before the scene
  // loads.
  eng::Preferences::SetFloat(sh::keys::ramp_height, settings.ramp);
  eng::Preferences::SetInt(sh::keys::composition_id, settings.vehicle);
  eng::Preferences::Save();
  eng::RenderDevice* device = eng::RenderDevice::Get();
  // Drawing stays off for most of the run and is switched on just for the frames that are pictured
  // or handed to the mid-run call.
  if (device) device->SetDrawing(false);
  if (!engine.scenes().LoadSceneNow(content::levels::SceneOfLevel(level))) {
    eng::LogError("Goal player: the scene of level ", level, " did not load");
    return out;
  }
  engine.Frame();
  sh::GameController* game = sh::GameController::instance.get();
  out.loaded = game && game->player && game->vehicleController;
  if (!out.loaded) {
    eng::LogError("Goal player: level ", level, " has no player or vehicle after its first frame");
    return out;
  }

  using eng::Input::KeyCode;
  const auto started = std::chrono::steady_clock::now();
  auto wallSince = [&started] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
  // The processor time of this thread, which a loaded machine does not inflate.
  auto threadSeconds = [] {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  };
  const double cpuStarted = threadSeconds();
  Watch watch;
  bool pressed = false, released = false;
  // Both hold unscaled time, with -1 for "not yet"; out.throwTime holds the same throw in game
  // time. Do not compare one kind with the other.
  double throwSeenAt = -1, finishedAt = -1;
  // What was not asked for starts out as done, so the checks in the loop need no further test.
  bool midShotTaken = options.midRunShot.empty();
  bool midCallDone = !options.atMidRun;
  // A second limit beside the game-time one, so the loop ends even if game time hardly moves: 30 s
  // gives 30 * 60 * 40 = 72000 frames.
  const int maxFrames = static_cast<int>(options.maxGameSeconds * 60 * 40);  // slow motion included
  for (int frame = 0; frame < maxFrames; ++frame) {
    const double t = eng::Time::time();
    // Sampled before the frame runs and only until the throw is seen, so speed picked up by the
    // wreck afterwards does not count.
    if (throwSeenAt < 0) out.throwSpeed = std::max(out.throwSpeed, VehicleSpeed(*game));
    if (finishedAt < 0) {
      eng::Input::ScriptKey(KeyCode::Space, true);
      // A key changes on the first frame that starts at or after its time. A negative press skips
      // this branch, and the release with it, since that needs pressed.
      if (settings.press >= 0 && !pressed && t >= settings.press) {
        eng::Input::ScriptKey(KeyCode::Return, true);
        pressed = true;
      }
      // A release earlier than the press counts as the press moment: press 1.5 with release 1.0
      // lets go at 1.5.
      if (pressed && !released && t >= std::max(settings.release, settings.press)) {
        eng::Input::ScriptKey(KeyCode::Return, false);
        released = true;
      }
    }
    engine.Frame();
    if (options.watchBodies && frame % kScanEvery == 0) watch.Scan(out);
    // Fetched again because the frame may have removed the controller; without one the run stops
    // as not finished.
    game = sh::GameController::instance.get();
    if (!game) break;
    const double real = eng::Time::unscaledTime();
    if (throwSeenAt < 0 && Thrown(*game)) {
      throwSeenAt = real;
      out.throwTime = eng::Time::time();
    }
    // Worked out before finishedAt is set below, so a run that ends early still gets its mid-run
    // picture and call in the frame where the end is noticed.
    const bool ending = finishedAt < 0 && game->finishedRuns() > 0;
    // Game time here, real time for the call: a throw at 2.0 s of game time is pictured from 3.8 s
    // on, however long the slow motion lasts.
    const bool shotDue =
        !midShotTaken && (ending || (out.throwTime >= 0 && eng::Time::time() >= out.throwTime + kMidRunShotDelay));
    const bool callDue =
        !midCallDone && (ending || (throwSeenAt >= 0 && real >= throwSeenAt + kMidRunCallDelay));
    if (shotDue || callDue) {
      if (device) device->SetDrawing(true);
      // The frame just run was not drawn, so one more is run with drawing on. It moves the game on
      // like any other frame.
      engine.Frame();
      if (shotDue) Shot(device, options.midRunShot);
      if (callDue && options.atMidRun) options.atMidRun();
      if (device) device->SetDrawing(false);
      midShotTaken = midShotTaken || shotDue;
      midCallDone = midCallDone || callDue;
    }
    if (finishedAt < 0 && game->finishedRuns() > 0) {
      finishedAt = real;
      out.finished = true;
      out.gameSeconds = eng::Time::time();
      out.wallSeconds = wallSince();
      out.cpuSeconds = threadSeconds() - cpuStarted;
      // With finishedAt set, the key block above no longer runs, so no scripted key stays held
      // while the end panel is up.
      eng::Input::ClearScript();
      if (options.endPanelShot.empty()) break;
      // Drawing stays on from here, and the loop keeps running frames until the panel has had its
      // delay.
      if (device) device->SetDrawing(true);
    }
    if (finishedAt < 0 && eng::Time::time() > options.maxGameSeconds) {
      out.gameSeconds = eng::Time::time();
      out.wallSeconds = wallSince();
      out.cpuSeconds = threadSeconds() - cpuStarted;
      break;
    }
    if (finishedAt >= 0 && real >= finishedAt + kEndPanelDelay) {
      Shot(device, options.endPanelShot);
      break;
    }
  }
  // Covers the frames since the last periodic scan, so the final state is looked at whatever frame
  // the loop stopped on.
  if (options.watchBodies) watch.Scan(out);
  // A run stopped without finishing has no end panel, so its last state is drawn and saved under
  // that name.
  if (!out.finished && !options.endPanelShot.empty()) {
    if (device) device->SetDrawing(true);
    engine.Frame();
    Shot(device, options.endPanelShot);
  }
  // Read while the Session is still alive, as its destructor takes the engine down on return.
  if (sh::RaceStatsManager* stats = sh::RaceStatsManager::instance.get()) {
    const sh::RaceStats& s = stats->currentRaceStats;
    out.airTime = s.airTime;
    out.maxHeight = s.maxHeight;
    out.maxDistance = s.maxDistance;
    out.fractures = s.fracturesCount;
    out.money = s.totalMoneyEarned;
    out.hasGoal = s.goal.has_value();
    // A goal reached in a run that was cut off does not count; the run must also have ended by
    // itself.
    out.goalCompleted = out.finished && s.goal && s.goal->progress == sh::GoalProgress::completed;
    out.finite = out.finite && Finite(s.airTime) && Finite(s.maxHeight) && Finite(s.maxDistance);
  }
  return out;
}

// Ranks a completed goal at 1e9 and an unfinished run at -1. Search starts from -2, so even an
// unfinished first try becomes the best so far.
double Closeness(int level, const Outcome& outcome) {
  if (outcome.goalCompleted) return 1e9;
  if (!outcome.finished) return -1;
  return level == 0 ? outcome.maxDistance : outcome.money;
}

SearchResult Search(int level, const SearchOptions& options) {
  SearchResult result;
  std::mt19937_64 rng(options.seed);
  const std::vector<int> vehicles = options.vehicles.empty() ? std::vector<int>{0} : options.vehicles;
  double best = -2;
  for (int i = 0; i < options.maxTries; ++i) {
    Settings s;
    // Each try takes three draws (vehicle, ramp, pressed or not) and two more if the key is
    // pressed. Adding or reordering a draw changes the tries that follow for a given seed.
    s.vehicle = vehicles[static_cast<size_t>(rng() % vehicles.size())];
    // Rounded to steps of 0.05: a draw of 0.37 gives 7.4, then 7, then 0.35.
    s.ramp = static_cast<float>(std::round(Unit(rng) * 20) / 20);
    // Pressed between the start and the barrier, held from a flick to over a second; now and
    // then never pressed at all (the arrow's resting direction).
    if (Unit(rng) < 0.1) {
      s.press = -1;
      s.release = -1;
    } else {
      // A draw of 0.5 gives 0.3 + 1.6 = 1.9 s; a hold draw of 0.25 then gives 0.05 + 0.3 = 0.35 s,
      // so the release comes at 2.25 s.
      s.press = std::round((0.3 + Unit(rng) * 3.2) * 20) / 20;
      s.release = s.press + std::round((0.05 + Unit(rng) * 1.2) * 20) / 20;
    }
    // options.play carries its own engine seed, the same for every try; options.seed only picks
    // the settings.
    const Outcome o = Play(level, s, options.play);
    ++result.tries;
    if (options.onTry) options.onTry(i, s, o);
    const double c = Closeness(level, o);
    // Strictly greater, so the earliest of equally good tries is kept.
    if (c > best) {
      best = c;
      result.settings = s;
      result.outcome = o;
    }
    if (o.goalCompleted) {
      result.found = true;
      break;
    }
  }
  return result;
}

std::vector<Settings> Neighbours(const Settings& s, const Steps& steps) {
  std::vector<Settings> out;
  // Brings a candidate into range and onto the 0.001 grid, then drops it if it equals s or one
  // already listed. At ramp 1.0 the step up is clamped back to 1.0 and vanishes, leaving five
  // neighbours instead of six.
  auto add = [&](Settings n) {
    n.ramp = std::clamp(n.ramp, 0.f, 1.f);
    n.ramp = static_cast<float>(std::round(n.ramp * 1000) / 1000);
    if (s.press >= 0) {  // a pressed button stays pressed, at the start at the earliest
      n.press = std::max(0.0, std::round(n.press * 1000) / 1000);
      n.release = std::max(n.press, std::round(n.release * 1000) / 1000);
    }
    if (SameSettings(n, s)) return;
    for (const Settings& o : out)
      if (SameSettings(n, o)) return;
    out.push_back(n);
  };
  for (int sign : {-1, 1}) {
    Settings n = s;
    n.ramp += static_cast<float>(sign) * steps.ramp;
    add(n);
  }
  if (s.press < 0) return out;
  for (int sign : {-1, 1}) {
    Settings n = s;
    // Press and release shift together, so the hold is unchanged: 1.5/1.8 becomes 1.4/1.7 and
    // 1.6/1.9 with the default steps.
    n.press += sign * steps.press;
    n.release += sign * steps.press;
    add(n);
  }
  for (int sign : {-1, 1}) {
    Settings n = s;
    // The hold cannot go below zero. With no hold left, the shorter one comes out equal to s and
    // add drops it.
    n.release = std::max(n.press, n.release + sign * steps.hold);
    add(n);
  }
  return out;
}

CentreResult Centre(int level, const Settings& found, const CentreOptions& options) {
  CentreResult result;
  std::vector<std::pair<Settings, Outcome>> played;
  // Plays settings once and answers repeats from the list at no cost in tries; null means the
  // tries are used up. The pointer leads into a vector that may move when it grows, so use it
  // before the next call to play.
  auto play = [&](const Settings& s) -> const Outcome* {
    for (const auto& [k, o] : played)
      if (SameSettings(k, s)) return &o;
    if (result.tries >= options.maxTries) return nullptr;
    Outcome o = Play(level, s, options.play);
    if (options.onTry) options.onTry(result.tries, s, o);
    ++result.tries;
    played.emplace_back(s, o);
    return &played.back().second;
  };
  // How many of the neighbours complete the goal; -1 if the settings themselves miss it or
  // the tries ran out before all were played.
  auto margin = [&](const Settings& s, int& of) {
    // Zero unless the settings themselves complete the goal, so a miss reports no neighbours.
    of = 0;
    const Outcome* self = play(s);
    if (!self || !self->goalCompleted) return -1;
    int completed = 0;
    const std::vector<Settings> around = Neighbours(s, options.steps);
    of = static_cast<int>(around.size());
    for (const Settings& n : around) {
      const Outcome* o = play(n);
      if (!o) return -1;
      if (o->goalCompleted) ++completed;
    }
    return completed;
  };

  Settings current = found;
  int of = 0;
  int best = margin(current, of);
  result.completed = best >= 0;
  // Each move needs a strictly higher share of completing neighbours, so the walk cannot circle.
  // It ends when all of them complete the goal, no move helps or the tries run out.
  while (best >= 0 && best < of) {
    Settings next = current;
    int nextBest = best, nextOf = of;
    for (const Settings& n : Neighbours(current, options.steps)) {
      const Outcome* o = play(n);
      if (!o || !o->goalCompleted) continue;
      int nOf = 0;
      // For example, 4 of 5 beats 4 of 6, because 4 * 6 = 24 is more than 4 * 5 = 20.
      const int m = margin(n, nOf);
      // Compared as shares, so that a setting at the ramp's end (fewer neighbours) competes fairly.
      if (m >= 0 && m * std::max(1, nextOf) > nextBest * std::max(1, nOf)) {
        next = n;
        nextBest = m;
        nextOf = nOf;
      }
    }
    if (SameSettings(next, current)) break;
    current = next;
    best = nextBest;
    of = nextOf;
  }
  result.settings = current;
  for (const auto& [k, o] : played)
    if (SameSettings(k, current)) result.outcome = o;
  // Taken from the recorded play, so settings that complete the goal still count when the tries
  // ran out before their neighbours were all played.
  result.completed = result.outcome.goalCompleted;
  result.neighboursCompleted = std::max(0, best);
  result.neighbours = of;
  return result;
}

std::string Describe(const Settings& s) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "ramp=%.2f,press=%.2f,release=%.2f,vehicle=%d", static_cast<double>(s.ramp),
                s.press, s.release, s.vehicle);
  return buffer;
}

std::string Describe(const Outcome& o) {
  char buffer[320];
  // The body name comes last, so an overlong one is cut at the buffer's end without losing any
  // figures.
  std::snprintf(buffer, sizeof buffer,
                "%s in %.1f s, goal %s, air %.2f s, height %.1f m, distance %.1f m, fractures %d, money %d, "
                "fastest limb %.1f m/s, thrown at %.2f s at %.1f m/s%s%s",
                o.finished ? "ended" : "not ended", o.gameSeconds,
                !o.hasGoal ? "none" : (o.goalCompleted ? "completed" : "failed"), static_cast<double>(o.airTime),
                static_cast<double>(o.maxHeight), static_cast<double>(o.maxDistance), o.fractures, o.money,
                static_cast<double>(o.maxLimbSpeed), o.throwTime, static_cast<double>(o.throwSpeed),
                o.bodyLeftWorld ? ", left the world: " : "",
                o.bodyLeftWorld ? o.escapedBody.c_str() : "");
  return buffer;
}

}  // namespace goalplayer
