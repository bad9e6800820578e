// The start scene against a local settings and promotion server: the lock document silences the
// menu and the promotion appears over it. Saves what the player sees (SH_SCREENSHOT_DIR, else the
// temporary folder).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "crosspromo/CrossPromoCanvas.h"
#include "crosspromo/CrossPromoManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/net/HttpSettings.h"
#include "foundation/BuildSettings.h"
#include "game/GameInitializer.h"
#include "tests/crosspromo/PromoServer.h"
#include "tests/menu/MenuFixture.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempDir.h"
#include "tests/video/TestClip.h"

namespace {
using namespace sh;

class LockedMenu : public menutest::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    CrossPromoManager::showRateLeft = 0;
    server_.Serve("/settings/StickmanHurtle/stickman-hurtle.json", R"({"lockApp": true})");
    server_.Serve("/promo/icons/racer.png", testing_promo::SolidPng(128, 128, 255, 193, 7));
    server_.Serve("/promo/pictures/racer.png", testing_promo::SolidPng(960, 430, 30, 136, 229));
    BuildSettings s = BuildSettings::Get();
    s.settingsUrl = server_.Url("/settings");
    s.crossPromoBaseUrl = server_.Url("/promo/");
    BuildSettings::Override(s);
  }
  void TearDown() override {
    CrossPromoManager::showRateLeft = 0;
    MenuFixture::TearDown();
  }
  void Promote(const std::string& type, const std::string& orientation, const std::string& attributes) {
    server_.Serve("/promo/cross-promo-manager.xml",
                  "<CrossPromoFtpManager><appsLinks><FtpAppLink><appBundleID>" + BuildSettings::Get().bundleId +
                      "</appBundleID><fullDirectory>" + server_.Url("/promo/apps/hurtle.xml") +
                      "</fullDirectory></FtpAppLink></appsLinks></CrossPromoFtpManager>");
    server_.Serve("/promo/apps/hurtle.xml",
                  "<CrossPromoApp><targetAppBundleID>com.maker.racer</targetAppBundleID><iconLocalPath>icons/racer.png"
                  "</iconLocalPath><name>Rocket Racer</name><developer>by QuillmarkStudio</developer><showRate>0"
                  "</showRate><crossPromoType>" + type + "</crossPromoType><crossPromoOrientation>" + orientation +
                  "</crossPromoOrientation><closeDelay>2</closeDelay><crossPromoAttributes>" + attributes +
                  "</crossPromoAttributes></CrossPromoApp>");
  }
  // Frames (in real time, as the requests are real) until `shown` holds.
  bool RunUntil(const std::function<bool()>& shown) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!shown() && std::chrono::steady_clock::now() < until) {
      engine_->Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return shown();
  }
  // Draws one frame, saves it and hands back its pixels (none when it could not be saved).
  testsupport::Frame Shoot(const std::string& name) {
    const char* env = std::getenv("SH_SCREENSHOT_DIR");
    const std::filesystem::path dir = env ? env : std::filesystem::temp_directory_path();
    const std::filesystem::path file = dir / ("crosspromo-" + name + ".png");
    eng::RenderDevice::Get()->SetDrawing(true);
    engine_->Frame();
    const bool saved = eng::RenderDevice::Get()->SaveScreenshot(file.string());
    testsupport::Frame frame = testsupport::OwnFrame(eng::RenderDevice::Get()->CaptureFrame());
    eng::RenderDevice::Get()->SetDrawing(false);
    EXPECT_TRUE(saved) << file;
    std::printf("screenshot %s\n", file.c_str());
    return saved ? std::move(frame) : testsupport::OwnFrame(nullptr);
  }
  testing_promo::PromoServer server_;
};

TEST_F(LockedMenu, TheLockSilencesTheMenuAndShowsTheInterstitial) {
  Promote("interstitial", "horizontal",
          "<CrossPromoAttribute><name>interstitial</name><value>pictures/racer.png</value></CrossPromoAttribute>");
  eng::LogCapture log;
  LoadMenu();
  auto* initializer = engine_->FindObjectOfType<GameInitializer>();
  ASSERT_NE(initializer, nullptr);
  eng::GameObject& layout = Find("Horizontal Interstitial");
  ASSERT_TRUE(RunUntil([&] { return layout.activeSelf(); }));
  EXPECT_TRUE(initializer->locked());
  // Every source of the scene is muted (the vehicles' engines set their own volume again each
  // frame, but stay silent).
  int sources = 0;
  for (eng::AudioSource* source : engine_->FindObjectsOfType<eng::AudioSource>(true)) {
    EXPECT_TRUE(source->mute()) << source->gameObject().name();
    ++sources;
  }
  EXPECT_GT(sources, 0);
  engine_->RunFrames(60);  // the fade-in ends
  Shoot("interstitial");

  // The close button waits out the close delay, then fades the notification away.
  auto* canvas = engine_->FindObjectOfType<CrossPromoCanvas>();
  ASSERT_NE(canvas, nullptr);
  eng::ui::Button* close = canvas->horizontalInterstitialTarget.closeButton.get();
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->interactable());
  engine_->RunFrames(90);
  EXPECT_TRUE(close->interactable());
  close->Press();
  engine_->RunFrames(60);
  EXPECT_FALSE(layout.activeSelf());
  // The lock fetched and launched the promotion once: a second launch would have started the
  // close countdown over while the player waited.
  EXPECT_EQ(log.Count("Cross-promo app replication completed!"), 1);
  EXPECT_EQ(log.Count("CrossPromoAttribute interstitial"), 1);
}

// A video promotion plays in its layout: two moments of it differ inside the video's rectangle.
TEST_F(LockedMenu, VideoPromotionsPlayInBothLayouts) {
  struct Case {
    const char* orientation;
    const char* layout;
    int width, height;
  } cases[] = {{"horizontal", "Horizontal Video", 320, 180}, {"vertical", "Vertical Video", 180, 320}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    testsupport::TempDir dir("locked-menu-video");
    eng::VideoEncoderSettings withSound;
    withSound.soundRate = 22050;
    withSound.soundChannels = 1;
    ASSERT_TRUE(testing_video::WriteBarClip(dir.path() / "racer.mp4", c.width, c.height, 25, 50, withSound));
    server_.Serve("/promo/videos/racer.mp4", testing_video::ReadBytes(dir.path() / "racer.mp4"));
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    Promote("video", c.orientation,
            "<CrossPromoAttribute><name>video</name><value>videos/racer.mp4</value></CrossPromoAttribute>"
            "<CrossPromoAttribute><name>videoOrientation</name><value>" + std::string(c.orientation) +
            "</value></CrossPromoAttribute><CrossPromoAttribute><name>videoSize</name><value>" + size +
            "</value></CrossPromoAttribute>");
    LoadMenu();
    eng::GameObject& layout = Find(c.layout);
    ASSERT_TRUE(RunUntil([&] { return layout.activeSelf(); }));
    auto* canvas = engine_->FindObjectOfType<CrossPromoCanvas>();
    ASSERT_NE(canvas, nullptr);
    CrossPromoVideoTarget& target =
        std::string(c.orientation) == "vertical" ? canvas->verticalVideoTarget : canvas->horizontalVideoTarget;
    ASSERT_TRUE(RunUntil([&] { return target.videoPlayer->isPlaying(); }));
    // The lock silenced the menu; the promotion's own sound plays.
    ASSERT_TRUE(target.videoPlayer->soundSource());
    EXPECT_FALSE(target.videoPlayer->soundSource()->mute());
    EXPECT_TRUE(target.videoPlayer->soundSource()->isPlaying());
    engine_->RunFrames(30);  // the fade-in ends
    const std::string name = std::string("video-") + c.orientation;
    testsupport::Frame early = Shoot(name + "-early");
    engine_->RunFrames(60);
    testsupport::Frame late = Shoot(name + "-late");
    ASSERT_TRUE(early && late);
    EXPECT_TRUE(target.videoPlayer->isPlaying());
    // The bar has moved: inside the video's rectangle many pixels differ. (Outside it the game's
    // own timers may show something between the two moments.)
    const auto corners = eng::ui::RectTransform::Of(*target.videoRenderer).GetScreenCorners();
    const int x0 = static_cast<int>(corners[0].x) + 2, x1 = static_cast<int>(corners[2].x) - 2;
    const int top = early->h - static_cast<int>(corners[2].y) + 2, bottom = early->h - static_cast<int>(corners[0].y) - 2;
    ASSERT_LT(x0, x1);
    ASSERT_LT(top, bottom);
    auto inside = [&](SDL_Surface* frame) {
      std::vector<int> values;
      testsupport::ForEachPixel(frame, [&](int x, int y, int r, int g, int b) {
        if (x >= x0 && x < x1 && y >= top && y < bottom) values.push_back(r << 16 | g << 8 | b);
      });
      return values;
    };
    const std::vector<int> before = inside(early.get()), after = inside(late.get());
    ASSERT_EQ(before.size(), after.size());
    int differing = 0;
    for (size_t i = 0; i < before.size(); ++i) {
      const int a = before[i], b = after[i];
      const bool differs = std::abs((a >> 16) - (b >> 16)) > 24 || std::abs((a >> 8 & 255) - (b >> 8 & 255)) > 24 ||
                           std::abs((a & 255) - (b & 255)) > 24;
      differing += differs ? 1 : 0;
    }
    EXPECT_GT(differing, static_cast<int>(before.size()) / 10);
  }
}

}  // namespace
