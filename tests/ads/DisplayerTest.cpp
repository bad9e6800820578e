// Display policies against a fake clock: exactly where they allow and refuse an interstitial.
#include <gtest/gtest.h>

#include <vector>

#include "ads/AdDisplayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace {
using namespace sh;

// Counts what it is asked and answers as told.
class CountingProvider : public AdProvider {
 public:
  // Counts the request before answering, so a test can tell a network that was asked and showed
  // nothing from one that was never asked.
  bool DisplayInterstitial(const InterstitialParams&) override {
    ++interstitials;
    return interstitialAnswer;
  }
  bool DisplayRewarded(const RewardedParams&) override {
    ++rewarded;
    return rewardedAnswer;
  }
  int interstitials = 0, rewarded = 0;
  bool interstitialAnswer = true, rewardedAnswer = true;
};

// Time stands still unless a test writes now_, because the clock reads that member through the
// captured this. Starting at 100 instead of 0 means that intervals have to be measured from
// Initialize, not from zero.
class Displayers : public ::testing::Test {
 protected:
  Displayers() : engine_(testsupport::FreshDataDirConfig("ads")) {}
  // Each call creates a new object, so its counters start at zero even inside a loop.
  CountingProvider& Provider() { return eng::CreateObject("Provider").AddComponent<CountingProvider>(); }
  eng::Engine engine_;
  double now_ = 100;
  AdDisplayer::Clock clock_ = [this] { return now_; };
};

TEST_F(Displayers, TimeBasedAllowsOnlyStrictlyAfterTheInterval) {
  struct Step {
    double at;  // seconds after initialisation
    bool shown;
    const char* log;
  };
  // Rate 60: refused at 30 s (30 s left) and at exactly 60 s, shown just past; the interval
  // then starts again from the show.
  const std::vector<Step> steps = {
      {30, false, "[30s LEFT]"}, {60, false, "[0s LEFT]"}, {60.5, true, "[AD SHOWN]"},
      {100, false, "[20.5s LEFT]"}, {120.75, true, "[AD SHOWN]"},
  };
  CountingProvider& provider = Provider();
  TimeBasedAdDisplayer d(clock_);
  d.interstitialShowRate = 60;
  d.Initialize();
  const double start = now_;
  int shows = 0;
  // At 100 s the last show was at 60.5 s, so 60 - 39.5 leaves 20.5 s. At 120.75 s, 60.25 s have
  // passed and the ad is allowed. Halves and quarters are exact in binary, so rounding cannot
  // disturb the boundary at 60 s.
  for (const Step& s : steps) {
    now_ = start + s.at;
    eng::LogCapture log;
    EXPECT_EQ(d.ShowInterstitial(provider, {}), s.shown) << s.at;
    EXPECT_TRUE(log.Contains(s.log)) << s.at << " s: expected " << s.log;
    // The provider's count must follow the shows exactly: a refused request may not reach the
    // network at all.
    shows += s.shown;
    EXPECT_EQ(provider.interstitials, shows);
  }
}

// The comparison is strict, so even with no interval zero elapsed time is refused and 0.01 s is
// enough. The result reports the policy's decision, not what the network did.
TEST_F(Displayers, TimeBasedWithRateZeroShowsAfterTheFirstInstantAndRestartsEvenWhenTheNetworkFails) {
  CountingProvider& provider = Provider();
  provider.interstitialAnswer = false;
  TimeBasedAdDisplayer d(clock_);
  d.Initialize();
  EXPECT_FALSE(d.ShowInterstitial(provider, {}));  // the same instant as initialisation
  now_ += 0.01;
  EXPECT_TRUE(d.ShowInterstitial(provider, {}));   // true although the network showed nothing
  // The show time is recorded despite the network's false. The clock value is narrowed to float
  // for the comparison because 100.01 has no exact binary form.
  EXPECT_FLOAT_EQ(d.lastInterstitialShowTime, static_cast<float>(now_));
  now_ += 0.01;
  EXPECT_TRUE(d.ShowInterstitial(provider, {}));
}

// Without postponement, 13 s since initialisation exceeds the rate of 10 and the interstitial
// shows. With it, only 5 s have passed since the video, so it is refused. A video the network did
// not show must not restart the interval.
TEST_F(Displayers, RewardedPostponesTheNextInterstitialOnlyWhenItAffectsAndWasShown) {
  struct Case {
    bool affects, networkShows, postponed;
  };
  for (const Case c : {Case{false, true, false}, Case{true, true, true}, Case{true, false, false}}) {
    CountingProvider& provider = Provider();
    provider.rewardedAnswer = c.networkShows;
    TimeBasedAdDisplayer d(clock_);
    d.interstitialShowRate = 10;
    d.rewardedAffects = c.affects;
    // now_ keeps growing from case to case, so each new displayer takes its own starting point
    // here.
    d.Initialize();
    now_ += 8;
    d.ShowRewarded(provider, {});
    EXPECT_EQ(provider.rewarded, 1);
    now_ += 5;  // 13 s after initialisation, 5 s after the video
    EXPECT_EQ(d.ShowInterstitial(provider, {}), !c.postponed) << c.affects << c.networkShows;
  }
}

// With a threshold of 2 the first request leaves 1, the second leaves 0 and the third is shown,
// after which the count starts again at 2. Six requests therefore reach the network twice.
TEST_F(Displayers, RequestBasedRefusesThresholdRequestsBetweenShows) {
  CountingProvider& provider = Provider();
  RequestBasedAdDisplayer d;
  d.maxThreshold = 2;
  d.Initialize();
  const std::vector<std::pair<bool, const char*>> expected = {
      {false, "[AD - 1]"}, {false, "[AD - 0]"}, {true, "[AD SHOWN]"},
      {false, "[AD - 1]"}, {false, "[AD - 0]"}, {true, "[AD SHOWN]"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    eng::LogCapture log;
    EXPECT_EQ(d.ShowInterstitial(provider, {}), expected[i].first) << i;
    EXPECT_TRUE(log.Contains(expected[i].second)) << i;
  }
  EXPECT_EQ(provider.interstitials, 2);
  // A rewarded video passes through and leaves the count alone.
  d.ShowRewarded(provider, {});
  EXPECT_EQ(provider.rewarded, 1);
  EXPECT_EQ(d.currentThreshold, 2);
  // The shown request returns the network's answer.
  provider.interstitialAnswer = false;
  // With the default threshold the very first request goes through. The result is the network's
  // own false, unlike the time-based policy, which returns true in that situation.
  RequestBasedAdDisplayer every;
  every.Initialize();
  EXPECT_FALSE(every.ShowInterstitial(provider, {}));
  EXPECT_EQ(provider.interstitials, 3);
}

TEST_F(Displayers, ConfigurationBuildsThePolicyWithItsParameters) {
  SAdDisplayerConfiguration time{AdDisplayBehaviour::time_based, {"showRate=45", "rewardedAffects=true"}};
  auto t = AdDisplayer::FromConfiguration(time, clock_);
  // The factory returns the base type, so the cast both proves which policy was chosen and gives
  // access to its parameters.
  auto* tb = dynamic_cast<TimeBasedAdDisplayer*>(t.get());
  ASSERT_NE(tb, nullptr);
  EXPECT_FLOAT_EQ(tb->interstitialShowRate, 45);
  EXPECT_TRUE(tb->rewardedAffects);
  auto r = AdDisplayer::FromConfiguration({AdDisplayBehaviour::request_based, {"maxThreshold=3"}});
  auto* rb = dynamic_cast<RequestBasedAdDisplayer*>(r.get());
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->maxThreshold, 3);
  eng::LogCapture log;
  // A negative count is reported and replaced by 0, which leaves a working policy that refuses no
  // requests.
  auto bad = AdDisplayer::FromConfiguration({AdDisplayBehaviour::request_based, {"maxThreshold=-2"}});
  EXPECT_EQ(dynamic_cast<RequestBasedAdDisplayer*>(bad.get())->maxThreshold, 0);
  EXPECT_TRUE(log.Contains("maxThreshold '-2' is not a count"));
}

}  // namespace
