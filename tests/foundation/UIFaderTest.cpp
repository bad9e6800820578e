/*
 * Checks fades of a small panel by stepping frames and reading the images' alpha and the root's
 * activity. Fade takes its first step inside the call and goes on once per frame; a fade-out ends
 * by deactivating the root. By default it runs on real time, can be switched to game time, and
 * finishes at once when there is no time to spend. FadeNative leaves the work to the elements' own
 * cross-fade and only sets the root at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "foundation/UIFader.h"

using namespace eng;
using sh::FadeSettings;
using sh::UIFader;

namespace {

// A panel with two images under it, one of them nested.
struct Panel {
  GameObject* root;
  ui::Image* background;
  ui::Image* icon;
};

// One image sits on the root itself and one on a child, so a fade has to cover both the root and
// what lies below it.
Panel MakePanel() {
  GameObject& root = CreateObject("panel");
  auto& bg = root.AddComponent<ui::Image>();
  GameObject& child = CreateObject("icon", &root.transform());
  auto& icon = child.AddComponent<ui::Image>();
  return {&root, &bg, &icon};
}

// Frames until the panel's activity matches, counting the real seconds it took.
double RealSecondsUntil(Engine& engine, const std::function<bool()>& done) {
  double t0 = Time::realtimeSinceStartup();
  // The cap of 2000 frames ends the wait for a fade that never finishes, which then shows as a
  // wrong duration and not as a hang.
  engine.RunUntil(done, 2000);
  return Time::realtimeSinceStartup() - t0;
}

}  // namespace

TEST(UIFader, FadeOutTakesItsTimeInRealTimeAndLeavesTheGroupInactive) {
  // The same real-time length whatever the game's pace (but a stopped clock, below).
  for (float scale : {1.f, 0.5f, 0.1f}) {
    Engine engine;
    Panel p = MakePanel();
    Time::SetTimeScale(scale);
    // The fade's first step counts the length of the latest frame, so one must have passed for
    // alpha to drop below 1 inside the call.
    engine.Frame();
    UIFader::instance().Fade(FadeSettings::ForPanel(false, *p.root, UIFader::standartFadeInTime,
                                                    UIFader::standartFadeOutTime));
    EXPECT_LT(p.background->alpha(), 1.f);
    double took = RealSecondsUntil(engine, [&] { return !p.root->activeSelf(); });
    EXPECT_NEAR(took, 0.3, 2.0 / 60) << "time scale " << scale;
    EXPECT_EQ(p.background->alpha(), 0.f);
    EXPECT_EQ(p.icon->alpha(), 0.f);
  }
}

TEST(UIFader, FadeInActivatesAndEndsOpaqueWithValuesInBetween) {
  Engine engine;
  Panel p = MakePanel();
  p.root->SetActive(false);
  engine.Frame();
  UIFader::instance().Fade(FadeSettings::ForPanel(true, *p.root, 0.2f, 0.3f));
  EXPECT_TRUE(p.root->activeSelf());
  std::vector<float> seen;
  // 14 frames are about 0.23 s, just over the 0.2 s fade-in; sample 5 is taken after five of them,
  // well inside the fade.
  for (int i = 0; i < 14; ++i) {
    seen.push_back(p.icon->alpha());
    engine.Frame();
  }
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_GT(seen[5], 0.f);
  EXPECT_LT(seen[5], 1.f);
  EXPECT_EQ(p.icon->alpha(), 1.f);
  EXPECT_TRUE(p.root->activeSelf());
}

TEST(UIFader, StoppedClockOrZeroTimeJumpsToTheEndInsideTheCall) {
  struct Case {
    float timeScale;
    float fadeTime;
  };
  // A stopped clock, a zero time, both together and a negative time must all end the same way.
  for (Case c : {Case{0.f, 0.3f}, Case{1.f, 0.f}, Case{0.f, 0.f}, Case{1.f, -1.f}}) {
    Engine engine;
    Panel p = MakePanel();
    engine.Frame();
    Time::SetTimeScale(c.timeScale);
    FadeSettings s = FadeSettings::ForPanel(false, *p.root, 0.2f, c.fadeTime);
    UIFader::instance().Fade(s);
    EXPECT_FALSE(p.root->activeSelf()) << c.timeScale << " " << c.fadeTime;
    EXPECT_EQ(p.background->alpha(), 0.f);
    // The fade ended within the call, so no routine may be left running.
    EXPECT_EQ(engine.routines().count(), 0u);
  }
}

TEST(UIFader, GameTimeFadeStandsStillWhileTheClockIsStopped) {
  Engine engine;
  Panel p = MakePanel();
  engine.Frame();
  FadeSettings s = FadeSettings::ForPanel(false, *p.root, 0.2f, 0.3f);
  // With the time scale respected, a stopped clock makes the fade wait where the default would
  // jump to the end.
  s.ignoreTimeScale = false;
  Time::SetTimeScale(0);
  UIFader::instance().Fade(s);
  float first = p.background->alpha();  // the first step still counts the frame before the stop
  engine.RunFrames(60);
  EXPECT_TRUE(p.root->activeSelf());
  EXPECT_EQ(p.background->alpha(), first);
  Time::SetTimeScale(1);
  // 25 frames are about 0.42 s, more than the whole 0.3 s fade.
  engine.RunFrames(25);
  EXPECT_FALSE(p.root->activeSelf());
}

TEST(UIFader, ExceptionsAreLeftAloneAndDestroyedElementsSkipped) {
  Engine engine;
  Panel p = MakePanel();
  engine.Frame();
  FadeSettings s = FadeSettings::ForPanel(false, *p.root, 0.2f, 0.3f, {p.icon});
  UIFader::instance().Fade(s);
  engine.RunFrames(3);
  // The image dies three frames into the fade, so the running routine still has it on its list and
  // must pass over it.
  Destroy(p.background);
  engine.RunFrames(30);
  EXPECT_FALSE(p.root->activeSelf());
  EXPECT_EQ(p.icon->alpha(), 1.f);
}

TEST(UIFader, CanFadeOffAndMissingRootDoNothing) {
  Engine engine;
  Panel p = MakePanel();
  auto& fader = UIFader::instance();
  fader.Fade(FadeSettings{});  // no root
  fader.canFade = false;
  // A zero time would finish inside the call, so the unchanged panel below shows that canFade
  // blocked the request and did not merely delay it.
  fader.Fade(FadeSettings::ForPanel(false, *p.root, 0.2f, 0.f));
  EXPECT_TRUE(p.root->activeSelf());
  EXPECT_EQ(p.background->alpha(), 1.f);
}

TEST(UIFader, StopFadeLeavesElementsWhereTheyAre) {
  Engine engine;
  Panel p = MakePanel();
  engine.Frame();
  auto& fader = UIFader::instance();
  fader.Fade(FadeSettings::ForPanel(false, *p.root, 0.2f, 0.3f));
  // Five frames are about 0.08 s of 0.3 s, so the fade is stopped partway: alpha is neither
  // restored nor finished, and the root is never switched off.
  engine.RunFrames(5);
  fader.StopFade();
  float stoppedAt = p.background->alpha();
  engine.RunFrames(30);
  EXPECT_EQ(p.background->alpha(), stoppedAt);
  EXPECT_GT(stoppedAt, 0.f);
  EXPECT_TRUE(p.root->activeSelf());
}

TEST(UIFader, FadeNativeUsesTheElementsOwnCrossFadeThenSetsTheRoot) {
  Engine engine;
  Panel p = MakePanel();
  engine.Frame();
  UIFader::instance().FadeNative(p.root, 0.8f, 0.f, 0.5f, false, {}, true);
  // The start value is written to the image's own alpha, while the fade itself runs in
  // crossFadeAlpha.
  EXPECT_EQ(p.background->alpha(), 0.8f);
  engine.RunFrames(15);
  EXPECT_TRUE(p.root->activeSelf());
  EXPECT_GT(p.icon->crossFadeAlpha(), 0.f);
  EXPECT_LT(p.icon->crossFadeAlpha(), 1.f);
  // 15 + 20 frames are about 0.58 s, past the 0.5 s fade; the check in between was made near its
  // middle.
  engine.RunFrames(20);
  EXPECT_FALSE(p.root->activeSelf());
  EXPECT_EQ(p.icon->crossFadeAlpha(), 0.f);
}
