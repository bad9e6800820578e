/*
 * Runs one slow motion as a routine that drives the global time scale. CreateSlowmotion saves the
 * request and starts the routine, which moves state through its phases and ends by restoring the
 * scale it found at its start. StopSlowmotion abandons the routine midway, so it has to reset the
 * state, the handle and the scale itself.
 */
#include "game/SlowmotionManager.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "foundation/SoundEffects.h"

namespace sh {

namespace {
constexpr float kSoundVolume = 0.15f;
constexpr float kSoundPitch = 1.2f;

// Real time as the frames count it (unscaled): with a window too it moves by each frame's length,
// so a replay of the run, which plays the recorded frame lengths, slows down exactly as it did.
double Now() { return eng::Time::unscaledTime(); }
}  // namespace

void SlowmotionManager::CreateSlowmotion(const SlowmotionParams& params) {
  savedParams = params;
  if (state != SlowmotionState::none || currentSlowmotionRoutine) {
    eng::LogInfo("Can't start new slowmotion before completing previous!");
    return;
  }
  currentSlowmotionRoutine = StartRoutine(SlowmotionRoutine());
}

void SlowmotionManager::StopSlowmotion() {
  if (!currentSlowmotionRoutine) return;
  currentSlowmotionRoutine.Stop();
  currentSlowmotionRoutine = {};
  state = SlowmotionState::none;
  eng::Time::SetTimeScale(1);
}

eng::Routine SlowmotionManager::SlowmotionRoutine() {
  // A copy, because a refused request still overwrites savedParams while this routine runs.
  const SlowmotionParams p = savedParams;
  const float s0 = eng::Time::timeScale();
  const float target = p.targetTimeScaleValue;
  state = SlowmotionState::transitionIn;
  SoundEffects::Play({"SlowmotionIn", kSoundVolume, kSoundPitch, 0});
  double t0 = Now();

  // From 1 to 0.1 in 0.25 s, the scale at 0.125 s is 0.55. A zero duration skips the loop, and
  // with it the division.
  while (Now() < t0 + p.transitionInDuration) {
    const float u = static_cast<float>((Now() - t0) / p.transitionInDuration);
    eng::Time::SetTimeScale(s0 + (target - s0) * eng::mathf::Clamp01(u));
    co_await eng::NextFrame();
  }
  eng::Time::SetTimeScale(target);
  state = SlowmotionState::duration;
  t0 = Now();

  // A condition replaces the timed hold, so targetTimeScaleDuration is then ignored.
  if (p.eventController) {
    while (!p.eventController()) co_await eng::NextFrame();
  } else {
    while (Now() < t0 + p.targetTimeScaleDuration) co_await eng::NextFrame();
  }

  state = SlowmotionState::transitionOut;
  SoundEffects::Play({"SlowmotionOut", kSoundVolume, kSoundPitch, 0});
  t0 = Now();
  while (Now() < t0 + p.transitionOutDuration) {
    const float u = static_cast<float>((Now() - t0) / p.transitionOutDuration);
    eng::Time::SetTimeScale(target + (s0 - target) * eng::mathf::Clamp01(u));
    co_await eng::NextFrame();
  }
  eng::Time::SetTimeScale(s0);
  state = SlowmotionState::none;
  currentSlowmotionRoutine = {};
}

}  // namespace sh
