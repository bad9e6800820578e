#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/FramePacer.h"

namespace eng::test {
namespace {

// A clock that only moves when the frame "works" or the pacer sleeps.
struct FakeTime {
  double now = 100;
  std::vector<double> sleeps;
};

FramePacer MakePacer(FakeTime& t, double rate) {
  return FramePacer(rate, [&t] { return t.now; }, [&t](double s) {
    t.sleeps.push_back(s);
    t.now += s;
  });
}

TEST(FramePacer, HoldsQuickFramesToTheRateAndLeavesSlowOrWaitingFramesAlone) {
  struct Case {
    const char* what;
    double rate;
    double work;       // seconds a frame takes before EndFrame (drawing, presenting)
    double frameTime;  // what EndFrame must report
    bool sleeps;
  };
  const Case cases[] = {
      {"no vsync, quick frames: held at 60", 60, 0.002, 1.0 / 60, true},
      {"a 144 Hz display", 144, 0.001, 1.0 / 144, true},
      {"vsync: the present used the period", 60, 1.0 / 60, 1.0 / 60, false},
      {"slow frames run as fast as they can", 60, 0.05, 0.05, false},
  };
  for (const Case& c : cases) {
    FakeTime t;
    FramePacer pacer = MakePacer(t, c.rate);
    for (int frame = 0; frame < 20; ++frame) {
      t.now += c.work;
      EXPECT_NEAR(pacer.EndFrame(), c.frameTime, 1e-9) << c.what;
    }
    EXPECT_EQ(!t.sleeps.empty(), c.sleeps) << c.what;
  }
}

TEST(FramePacer, ARateTheDisplayCannotTellFallsBackToSixty) {
  for (double bad : {0.0, -30.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    FakeTime t;
    FramePacer pacer = MakePacer(t, bad);
    EXPECT_DOUBLE_EQ(pacer.rate(), FramePacer::kFallbackRate) << bad;
    EXPECT_NEAR(pacer.EndFrame(), 1.0 / 60, 1e-9);
  }
  // Without a window there is no display to ask.
  EXPECT_DOUBLE_EQ(FramePacer::DisplayRate(nullptr), FramePacer::kFallbackRate);
}

TEST(FramePacer, ANewRateAppliesFromTheNextFrame) {
  FakeTime t;
  FramePacer pacer = MakePacer(t, 60);
  EXPECT_NEAR(pacer.EndFrame(), 1.0 / 60, 1e-9);
  pacer.SetRate(10);  // a hidden window
  EXPECT_NEAR(pacer.EndFrame(), 0.1, 1e-9);
}

}  // namespace
}  // namespace eng::test
