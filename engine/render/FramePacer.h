#pragma once
// Paces the frames of a window so that the game never spins faster than the display shows.
//
// Call EndFrame() once per frame after the frame was presented. It sleeps what is left of the
// frame's period and returns the real time since the previous frame. Where the renderer waits
// for the display's vertical blank, the present has used up the period already and nothing is
// slept; where it does not (no vsync, a virtual display), the sleep holds the loop at the rate.
#include <functional>

namespace eng {

class RenderDevice;

class FramePacer {
 public:
  // Used where the display does not say its rate.
  static constexpr double kFallbackRate = 60;

  // The refresh rate of the display showing the device's window, in frames per second;
  // kFallbackRate without a window or where the display reports none.
  static double DisplayRate(const RenderDevice* device);

  explicit FramePacer(double rateHz);
  // With an own clock (seconds) and sleep (seconds), for tests.
  FramePacer(double rateHz, std::function<double()> now, std::function<void(double)> sleep);

  // The rate frames are held to; a rate of zero or less (or not finite) reads as kFallbackRate.
  void SetRate(double rateHz);
  double rate() const { return 1.0 / period_; }

  // Sleeps the rest of the period and returns the real seconds since the previous call (since
  // construction for the first one).
  double EndFrame();

 private:
  double period_ = 1.0 / kFallbackRate;
  std::function<double()> now_;
  std::function<void(double)> sleep_;
  double frameStart_ = 0;
};

}  // namespace eng
