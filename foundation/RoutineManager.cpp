/*
 * Each run method wraps its action in a coroutine that waits and then calls it, and starts that
 * coroutine on this object.
 */
#include "foundation/RoutineManager.h"

#include <cmath>

namespace sh {

// The action is taken by value so that the coroutine owns it across the waits; a reference could
// dangle.
eng::Routine RoutineManager::AfterFrames(Action action, int64_t ticks) {
  for (int64_t i = 0; i < ticks; ++i) co_await eng::NextFrame();
  if (action) action();
}

eng::Routine RoutineManager::AfterGameTime(Action action, float seconds) {
  co_await eng::WaitSeconds(seconds);
  if (action) action();
}

eng::Routine RoutineManager::AfterRealTime(Action action, float seconds) {
  co_await eng::WaitRealSeconds(seconds);
  if (action) action();
}

eng::RoutineHandle RoutineManager::RunAction(Action action, int64_t ticks) {
  return StartRoutine(AfterFrames(std::move(action), ticks));
}

eng::RoutineHandle RoutineManager::RunAction(Action action, float timeDelay) {
  return StartRoutine(AfterGameTime(std::move(action), timeDelay));
}

eng::RoutineHandle RoutineManager::RunActionNonDeltaTime(Action action, float timeDelay) {
  return StartRoutine(AfterRealTime(std::move(action), timeDelay));
}

eng::Routine RoutineManager::whileLoop(float parameter, std::function<bool(float)> comparer,
                                       std::function<float(float)> increment, std::function<void(float)> action) {
  // The finite test comes first, so the comparer does not see NaN or infinity. An empty comparer
  // ends the loop at once.
  while (std::isfinite(parameter) && comparer && comparer(parameter)) {
    if (action) action(parameter);
    if (increment) parameter = increment(parameter);
    // Waits after the step: from 0, adding 0.5 while below 1, the action gets 0, then 0.5 a frame
    // later, and the next test ends the loop.
    co_await eng::NextFrame();
  }
}

}  // namespace sh
