#pragma once
// Slow motion for dramatic moments: eases the global time scale down to a target, holds it, and
// eases it back, with a sound at the start and at the start of the way back. One at a time; a
// request made while one runs is refused. Every phase is measured in real time, since the time
// scale slows every game clock.
#include <functional>

#include "engine/core/Routine.h"
#include "foundation/SinglentonBehaviour.h"

namespace sh {

enum class SlowmotionType { constant = 0, eventControlled = 1 };
enum class SlowmotionState { none = 0, transitionIn = 1, duration = 2, transitionOut = 3 };

struct SlowmotionParams {
  float targetTimeScaleValue = 0.1f;
  float transitionInDuration = 0.25f;   // real seconds
  float transitionOutDuration = 0.25f;  // real seconds
  float targetTimeScaleDuration = 1;    // real seconds of hold, for `constant`
  // The hold's end condition, for `eventControlled` (tested once per frame).
  std::function<bool()> eventController;

  SlowmotionParams() = default;
  // Target time scale, transition in, hold, transition out, condition (the hold comes before
  // the transition out).
  SlowmotionParams(float tts, float tid, float d, float tod, std::function<bool()> ec = {})
      : targetTimeScaleValue(tts),
        transitionInDuration(tid),
        transitionOutDuration(tod),
        targetTimeScaleDuration(d),
        eventController(std::move(ec)) {}

  SlowmotionType type() const { return eventController ? SlowmotionType::eventControlled : SlowmotionType::constant; }
};

class SlowmotionManager : public SinglentonBehaviour<SlowmotionManager> {
 public:
  SlowmotionState state = SlowmotionState::none;
  // The parameters of the latest request, accepted or not.
  SlowmotionParams savedParams;
  eng::RoutineHandle currentSlowmotionRoutine;

  // Starts a slow motion unless one is running ("Can't start new slowmotion before completing
  // previous!" then, and nothing changes).
  void CreateSlowmotion(const SlowmotionParams& params);
  // Cuts a running slow motion short: state none, time scale 1. Called before every scene load.
  void StopSlowmotion();

 private:
  eng::Routine SlowmotionRoutine();
};

}  // namespace sh
