/*
 * Gathers a run frame by frame; the outcome is taken once, at the first frame that sees a finished
 * run, and later frames still add their time and input.
 */
#include "replay/RunTake.h"

#include "engine/core/Log.h"
#include "game/GameController.h"

namespace sh::replay {

void RunTake::FrameDone(int64_t frame, double seconds) {
  file_.AddFrame(seconds);
  input_.Capture(frame, file_.inputs);
  lastFrame_ = frame;
  const GameController* game = GameController::instance.get();
  if (!file_.outcome && game && game->finishedRuns() > 0) {
    file_.outcome = CaptureOutcome(frame);
    eng::LogInfo("Replay: the run ended at frame ", frame, "; its outcome is recorded");
  }
}

bool RunTake::Finish() {
  if (lastFrame_ < 0) return false;
  // Keeps an outcome already taken.
  if (!file_.outcome) file_.outcome = CaptureOutcome(lastFrame_);
  return true;
}

}  // namespace sh::replay
