/*
 * Measures how long a frame was busy, sleeps what is left of the period and reports the whole
 * length. Clock and sleep are held as functions, so the same arithmetic runs on real or supplied
 * time. The timestamp frameStart_ carries over from one EndFrame to the next.
 */
#include "engine/render/FramePacer.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/render/RenderDevice.h"

namespace eng {
namespace {

double SteadySeconds() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

void SleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

}  // namespace

double FramePacer::DisplayRate(const RenderDevice* device) {
  SDL_Window* window = device ? device->window() : nullptr;
  if (!window || device->headless()) return kFallbackRate;
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window, &mode) != 0 || mode.refresh_rate <= 0) return kFallbackRate;
  return mode.refresh_rate;
}

FramePacer::FramePacer(double rateHz) : FramePacer(rateHz, SteadySeconds, SleepSeconds) {}

FramePacer::FramePacer(double rateHz, std::function<double()> now, std::function<void(double)> sleep)
    : now_(std::move(now)), sleep_(std::move(sleep)) {
  SetRate(rateHz);
  frameStart_ = now_();
}

void FramePacer::SetRate(double rateHz) {
  period_ = 1.0 / (std::isfinite(rateHz) && rateHz > 0 ? rateHz : kFallbackRate);
}

double FramePacer::EndFrame() {
  double now = now_();
  const double busy = now - frameStart_;
  // A rest shorter than a sleep can be precise is the present's own timing noise.
  constexpr double kShortestSleep = 0.0002;
  // At 60 Hz the period is about 16.7 ms: 10 ms busy sleeps about 6.7 ms, while 20 ms busy sleeps
  // nothing and is not made up later.
  if (period_ - busy > kShortestSleep) {
    sleep_(period_ - busy);
    // A sleep may overrun, so the clock is read again.
    now = now_();
  }
  const double dt = now - frameStart_;
  frameStart_ = now;
  return dt;
}

}  // namespace eng
