/*
 * Plays the game from scripted keys and records the results of finished runs. AutoplayDriver holds
 * Space, presses and releases Return once at set times, and asks the engine to quit a while after
 * it sees a finished run. StatsRecorder watches the controller's run counter, adds an entry when
 * it rises and rewrites the whole file, so each write covers the runs recorded so far.
 */
#include "app/Autoplay.h"

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/Economy.h"
#include "game/GameController.h"
#include "game/RaceStatsManager.h"

namespace app {

void AutoplayDriver::Update() {
  using eng::Input::KeyCode;
  const double t = eng::Time::time();
  eng::Input::ScriptKey(KeyCode::Space, true);
  // A negative press time means Return is never pressed, and pressed_ makes the press happen once.
  if (settings.press >= 0 && !pressed_ && t >= settings.press) {
    eng::Input::ScriptKey(KeyCode::Return, true);
    pressed_ = true;
    eng::LogInfo("Autoplay: dismount pressed at ", t, " s");
  }
  // Without a release time the key is held for 0.25 s: a press set for 3 is released at the first
  // update from 3.25 on.
  const double release = settings.release >= 0 ? settings.release : settings.press + 0.25;
  if (pressed_ && !released_ && t >= release) {
    eng::Input::ScriptKey(KeyCode::Return, false);
    released_ = true;
    eng::LogInfo("Autoplay: dismount released at ", t, " s");
  }
  sh::GameController* gc = sh::GameController::instance.get();
  // The delay runs on unscaled time, so a slowed or paused game does not stretch it.
  if (gc && gc->finishedRuns() > 0 && endSeenAt_ < 0) endSeenAt_ = eng::Time::unscaledTime();
  if (endSeenAt_ >= 0 && eng::Time::unscaledTime() - endSeenAt_ >= quitDelayAfterRun) {
    eng::LogInfo("Autoplay: run finished, quitting");
    eng::Engine::Get().RequestQuit();
  }
}

void StatsRecorder::Update() {
  sh::GameController* gc = sh::GameController::instance.get();
  if (!gc) return;
  if (gc != seenController_) {  // a reloaded level starts counting again
    seenController_ = gc;
    seenRuns_ = 0;
  }
  // While no RaceStatsManager exists seenRuns_ stays behind, so the run is picked up by a later
  // update.
  if (gc->finishedRuns() <= seenRuns_ || !sh::RaceStatsManager::instance) return;
  seenRuns_ = gc->finishedRuns();
  const sh::RaceStats& s = sh::RaceStatsManager::instance->currentRaceStats;
  nlohmann::json run = {{"airTime", s.airTime},
                        {"maxHeight", s.maxHeight},
                        {"maxDistance", s.maxDistance},
                        {"fracturesCount", s.fracturesCount},
                        {"totalMoneyEarned", s.totalMoneyEarned},
                        {"scene", eng::Engine::Get().scenes().activeScene().name()}};
  if (s.goal) {
    const char* progress = s.goal->progress == sh::GoalProgress::completed ? "completed"
                           : s.goal->progress == sh::GoalProgress::failed  ? "failed"
                                                                            : "none";
    run["goal"] = {{"name", s.goal->goalName}, {"reward", s.goal->goalReward}, {"progress", progress}};
  }
  runs_.push_back(std::move(run));
  if (Write()) eng::LogInfo("Run statistics written to ", path);
}

bool StatsRecorder::Write() {
  nlohmann::json doc;
  doc["runs"] = runs_;
  sh::Economy& account = sh::Economy::instance();
  // The key itself tells a reader of the file whether the account counted as saved.
  doc[account.saved() ? "balance" : "unsavedBalance"] = account.money();
  std::string error;
  if (eng::Files::AtomicWrite(path, doc.dump(2) + "\n", &error)) return true;
  eng::LogError("Statistics not written: ", error);
  if (report) report->Fail("statistics " + path);
  return false;
}

}  // namespace app
