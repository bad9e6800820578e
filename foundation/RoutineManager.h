#pragma once
// Runs actions later on the main thread: after a number of frames, after a delay of game time
// (slowed by the time scale) or of real time; and builds per-frame loops that other routines run
// inside themselves. Routines run on the manager's object and die with it.
//
//   RoutineManager::instance().RunAction([] { ... }, int64_t{3});   // three frames later
//   RoutineManager::instance().RunAction([] { ... }, 0.5f);         // after 0.5 s of game time
//   RoutineManager::instance().RunActionNonDeltaTime([] { ... }, 0.5f);
//   co_await RoutineManager::whileLoop(0, [](float p) { return p < 1; },
//                                      [](float p) { return p + eng::Time::deltaTime(); }, step);
#include <concepts>
#include <cstdint>
#include <functional>

#include "engine/core/Routine.h"
#include "foundation/SinglentonBehaviour.h"

namespace sh {

class RoutineManager : public SinglentonBehaviour<RoutineManager> {
 public:
  using Action = std::function<void()>;

  // Waits `ticks` frames, then runs the action. With ticks <= 0 it runs before the call returns.
  eng::RoutineHandle RunAction(Action action, int64_t ticks);
  template <std::integral I>
  eng::RoutineHandle RunAction(Action action, I ticks) {
    return RunAction(std::move(action), static_cast<int64_t>(ticks));
  }
  // Runs the action in the first frame at which `timeDelay` seconds of game time have passed
  // (at the earliest the next frame).
  eng::RoutineHandle RunAction(Action action, float timeDelay);
  eng::RoutineHandle RunAction(Action action, double timeDelay) {
    return RunAction(std::move(action), static_cast<float>(timeDelay));
  }
  // The same in real time.
  eng::RoutineHandle RunActionNonDeltaTime(Action action, float timeDelay);

  // A per-frame loop over `parameter`, returned unstarted. Each step: finish when
  // comparer(parameter) is false; otherwise action(parameter), parameter = increment(parameter),
  // wait one frame. A parameter that stops being a finite number (an increment divided by a zero
  // duration) ends the loop instead of leaving it to spin on a value that can no longer advance.
  static eng::Routine whileLoop(float parameter, std::function<bool(float)> comparer,
                                std::function<float(float)> increment, std::function<void(float)> action);

 private:
  static eng::Routine AfterFrames(Action action, int64_t ticks);
  static eng::Routine AfterGameTime(Action action, float seconds);
  static eng::Routine AfterRealTime(Action action, float seconds);
};

}  // namespace sh
