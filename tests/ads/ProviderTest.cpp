// The network provider over the desktop stand-in SDK: consent decides initialisation, shows
// answer as the SDK does, and each rewarded video reaches its callback once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "ads/AppodealAdProvider.h"
#include "ads/StandInAdView.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopAdSdk.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempDir.h"

namespace {
using namespace sh;
using eng::DesktopAdSdk;

// Ownership of the SDK passes to eng::Ads, and sdk_ only borrows it. A test that sets a different
// SDK has to work through its own pointer from then on.
class Provider : public ::testing::Test {
 protected:
  Provider() : engine_(testsupport::FreshDataDirConfig("ads-provider")) {
    auto sdk = std::make_unique<DesktopAdSdk>(DesktopAdSdk::Settings{0.1, 0.5});
    sdk_ = sdk.get();
    eng::Ads::Set(std::move(sdk));
    provider_ = &eng::CreateObject("Ads").AddComponent<AppodealAdProvider>();
  }
  // Frames of real time (headless frames are 1/60 s).
  void Wait(double seconds) { engine_.RunFrames(static_cast<int>(seconds * 60) + 1); }
  // Every answer is appended instead of overwriting the last one, so a callback that fires twice
  // shows up as a second element.
  RewardedParams Rewarded() {
    RewardedParams p;
    p.placement = "coins";
    p.callback = [this](RewardedResult r) { results_.push_back(r); };
    return p;
  }
  eng::Engine engine_;
  DesktopAdSdk* sdk_ = nullptr;
  AppodealAdProvider* provider_ = nullptr;
  std::vector<RewardedResult> results_;
};

// The SDK starts when consent was given or when the configuration allows serving without it; only
// the case with neither is refused.
TEST_F(Provider, ConsentDecidesWhetherTheSdkStarts) {
  struct Case {
    const char* what;
    bool consent, servesWithoutConsent, initialised;
  };
  for (const Case c : {Case{"given", true, false, true}, Case{"given, either way", true, true, true},
                       Case{"refused", false, false, false}, Case{"undecided, allowed without", false, true, true}}) {
    SCOPED_TRACE(c.what);
    // Each case gets a new SDK, so the initialised state and the disabled networks cannot carry
    // over from the case before.
    auto sdk = std::make_unique<DesktopAdSdk>();
    DesktopAdSdk& s = *sdk;
    eng::Ads::Set(std::move(sdk));
    AdManagerConfiguration config;
    config.appodealKey = "key-from-settings";
    config.supportsDisabledDataCollection = c.servesWithoutConsent;
    eng::LogCapture log;
    EXPECT_EQ(provider_->Initialize({c.consent}, config), c.initialised);
    EXPECT_EQ(s.IsInitialized(), c.initialised);
    if (c.initialised) {
      EXPECT_TRUE(log.Has(std::string("Initialize Appodeal Ads [consentValue = ") + (c.consent ? "True" : "False") + "]"));
      // The vectors are compared element by element, so the order in which networks are disabled
      // matters here as well as their names.
      EXPECT_EQ(s.disabledNetworks(),
                (std::vector<std::string>{"ogury", "yandex", "startapp", "avocarrot", "mmedia", "inmobi"}));
      EXPECT_EQ(s.autoCacheMask(), 131);
      EXPECT_EQ(s.initializedMask(), 131);
      EXPECT_TRUE(s.keyGiven());
      EXPECT_EQ(log.Count("key-from-settings"), 0) << "the key is never logged";
    } else {
      // A refusal has to come before the SDK is touched: no network is disabled and the start is
      // not logged.
      EXPECT_TRUE(s.disabledNetworks().empty());
      EXPECT_EQ(log.Count("Initialize Appodeal Ads"), 0);
    }
  }
}

// Walks through three separate reasons for a refusal: the SDK has not started, nothing has been
// cached yet, and another ad is already on screen.
TEST_F(Provider, ShowsBeforeInitialisationAreRefusedAndAfterItShowTheStandIn) {
  EXPECT_FALSE(provider_->DisplayInterstitial({}));
  EXPECT_FALSE(provider_->DisplayRewarded(Rewarded()));
  EXPECT_TRUE(results_.empty()) << "a refused video leaves its callback pending";
  ASSERT_TRUE(provider_->Initialize({true}, {}));
  EXPECT_FALSE(provider_->DisplayInterstitial({})) << "nothing is cached yet";
  // Caching progresses with engine frames, so the same request that was refused just above
  // succeeds after this wait.
  Wait(0.2);
  EXPECT_TRUE(sdk_->IsLoaded(131));
  EXPECT_TRUE(provider_->DisplayInterstitial({"level-end"}));
  ASSERT_TRUE(sdk_->showing());
  EXPECT_EQ(sdk_->showing()->placement, "level-end");
  EXPECT_FALSE(provider_->DisplayInterstitial({})) << "one ad at a time";
  Wait(0.6);
  EXPECT_FALSE(sdk_->showing());
}

TEST_F(Provider, EveryRewardedOutcomeReachesItsCallbackOnce) {
  struct Case {
    DesktopAdSdk::RewardedOutcome outcome;
    RewardedResult result;
  };
  // A video that starts showing answers complete at once, whatever happens after; one that fails
  // to load answers failed.
  for (const Case c : {Case{DesktopAdSdk::RewardedOutcome::completed, RewardedResult::complete},
                       Case{DesktopAdSdk::RewardedOutcome::skipped, RewardedResult::complete},
                       Case{DesktopAdSdk::RewardedOutcome::failed, RewardedResult::failed}}) {
    // The provider and SDK are reused between rounds, so earlier results are cleared. The outcome
    // is set before Initialize because a failing video fails while loading, and a later change
    // could miss that.
    results_.clear();
    sdk_->settings().rewardedOutcome = c.outcome;
    ASSERT_TRUE(provider_->Initialize({true}, {}));
    Wait(0.2);
    provider_->DisplayRewarded(Rewarded());
    Wait(0.7);
    // Comparing with a list of exactly one element catches both a missing answer and a second one,
    // such as from the close that follows a show.
    EXPECT_EQ(results_, std::vector<RewardedResult>{c.result});
  }
}

TEST_F(Provider, NotificationsWithoutShownGiveClosedOrCompleteAndASecondRequestDropsTheFirst) {
  ASSERT_TRUE(provider_->Initialize({true}, {}));
  // The callback is installed directly, without DisplayRewarded, so no shown notification answers
  // it first and the closed notification can be observed alone.
  provider_->rewardedCallback = [this](RewardedResult r) { results_.push_back(r); };
  sdk_->Notify("onRewardedVideoClosed", "false");
  sdk_->Notify("onRewardedVideoClosed", "true");  // nobody waits any more
  EXPECT_EQ(results_, std::vector<RewardedResult>{RewardedResult::closed});
  // An answer uses up the callback, so it has to be installed again before the next notification.
  // This time the argument "true" turns the same notification into complete.
  provider_->rewardedCallback = [this](RewardedResult r) { results_.push_back(r); };
  sdk_->Notify("onRewardedVideoClosed", "true");
  EXPECT_EQ(results_.back(), RewardedResult::complete);

  results_.clear();
  std::vector<RewardedResult> first;
  RewardedParams a;
  a.callback = [&first](RewardedResult r) { first.push_back(r); };
  provider_->DisplayRewarded(a);  // refused: nothing cached yet, so its callback stays pending
  // This request is refused too, since no frame has run to cache anything, yet its callback
  // replaces the pending one. The first caller hears nothing, not even a failure.
  provider_->DisplayRewarded(Rewarded());
  sdk_->Notify("onRewardedVideoFinished", "1|coins");
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(results_, std::vector<RewardedResult>{RewardedResult::complete});
  // Loaded answers nothing.
  provider_->rewardedCallback = [this](RewardedResult r) { results_.push_back(r); };
  sdk_->Notify("onRewardedVideoLoaded", "");
  // The size is still 1 from the finished video, so the loaded notification left the newly
  // installed callback waiting.
  EXPECT_EQ(results_.size(), 1u);
}

TEST_F(Provider, AProviderThatIsGoneIsNotCalled) {
  ASSERT_TRUE(provider_->Initialize({true}, {}));
  // The SDK outlives the provider, so its notifications can arrive after the component is gone.
  // There is no value to compare; the test passes if the call below returns normally.
  engine_.DestroyImmediate(&provider_->gameObject());
  sdk_->Notify("onRewardedVideoShown", "");  // must not reach the destroyed component
  SUCCEED();
}

}  // namespace

namespace {
TEST_F(Provider, TheStandInIsSeenOverTheGameWhileItPlaysAndGoesWhenItCloses) {
  eng::GameObject& camera = eng::CreateObject("Camera");
  // The background is chosen to fall into neither pixel count below: its red of 191 is far too
  // bright for the card's limit of 40 and just under the text's limit of 200.
  camera.AddComponent<eng::Camera>().backgroundColor = eng::Color::Hex(0xBFD9EE);
  camera.transform().SetPosition({0, 0, -10});
  ASSERT_TRUE(provider_->Initialize({true}, {}));
  Wait(0.2);
  ASSERT_TRUE(provider_->DisplayRewarded(Rewarded()));
  engine_.Frame();
  eng::RenderDevice* device = eng::RenderDevice::Get();
  ASSERT_NE(device, nullptr);
  // The picture is written for people to look at, into the directory the environment names or else
  // the temporary one. The checks below use a separate capture.
  const char* env = std::getenv("SH_SCREENSHOT_DIR");
  const std::filesystem::path dir = env ? env : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(device->SaveScreenshot((dir / "ads-stand-in-rewarded.png").string()));
  auto frame = testsupport::OwnFrame(device->CaptureFrame());
  ASSERT_TRUE(frame);
  const int card = testsupport::CountPixels(frame.get(), [](int r, int g, int b) { return r < 40 && g < 45 && b < 50; });
  const int text = testsupport::CountPixels(frame.get(), [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
  EXPECT_GT(card, frame->w * frame->h / 2) << "the card covers the game";
  EXPECT_GT(text, 500) << "and says what plays";
  EXPECT_TRUE(StandInAdView::Ensure().visible());
  Wait(0.7);
  EXPECT_FALSE(StandInAdView::Ensure().visible());
  auto after = testsupport::OwnFrame(device->CaptureFrame());
  // While the video plays, dark pixels must cover over half the frame; after it closes, under a
  // tenth. The wide gap tolerates small differences in rendering.
  EXPECT_LT(testsupport::CountPixels(after.get(), [](int r, int g, int b) { return r < 40 && g < 45 && b < 50; }),
            after->w * after->h / 10);
}
}  // namespace
