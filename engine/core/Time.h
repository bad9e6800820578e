#pragma once
// Game and real clocks. Game time runs at `timeScale`; real time ignores it. Inside a physics
// step deltaTime() reads the fixed step.
#include <cstdint>

namespace eng::Time {
float deltaTime();          // game-time length of this frame (the fixed step inside a physics step)
float unscaledDeltaTime();  // real-time length of this frame
float fixedDeltaTime();     // 0.02 s unless changed
float maximumDeltaTime();   // 1/3 s: a longer frame is counted as this long
float timeScale();
double time();              // game time since start
double unscaledTime();      // real time since start (frame-stepped)
double fixedTime();         // game time of the last physics step
double realtimeSinceStartup();
int64_t frameCount();
bool inFixedTimeStep();

void SetTimeScale(float scale);  // negative values are refused (clamped to 0)
void SetFixedDeltaTime(float seconds);
void SetMaximumDeltaTime(float seconds);
}  // namespace eng::Time
