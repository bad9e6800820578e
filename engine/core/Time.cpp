/*
 * Answers clock queries from the current engine's TimeState, or from one shared fallback state
 * when there is no engine, so callers need no check of their own. Inside a fixed step deltaTime()
 * and time() switch to the fixed clock, which lets the same game code run in both kinds of update.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng::Time {
namespace {
TimeState g_fallback;
TimeState& T() {
  Engine* e = Engine::TryGet();
  return e ? e->time() : g_fallback;
}
}  // namespace

float deltaTime() { auto& t = T(); return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime; }
float unscaledDeltaTime() { return T().unscaledDeltaTime; }
float fixedDeltaTime() { return T().fixedDeltaTime; }
float maximumDeltaTime() { return T().maximumDeltaTime; }
float timeScale() { return T().timeScale; }
double time() { auto& t = T(); return t.inFixedStep ? t.fixedTime : t.time; }
double unscaledTime() { return T().unscaledTime; }
double fixedTime() { return T().fixedTime; }
double realtimeSinceStartup() {
  Engine* e = Engine::TryGet();
  return e ? e->realtimeSinceStartup() : 0.0;
}
int64_t frameCount() { return T().frameCount; }
bool inFixedTimeStep() { return T().inFixedStep; }

// With the floor as the first argument of std::max, a NaN also ends up as the floor.
void SetTimeScale(float scale) { T().timeScale = std::max(0.f, scale); }
void SetFixedDeltaTime(float seconds) { T().fixedDeltaTime = std::max(0.0001f, seconds); }
void SetMaximumDeltaTime(float seconds) { T().maximumDeltaTime = std::max(0.0001f, seconds); }
}  // namespace eng::Time
