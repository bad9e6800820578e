// Pictures of the channel layer over level 0, to look at (SH_SCREENSHOT_DIR, else the temporary
// folder): the start screen, its loading bar and pause panel, the healthy-gaming tip, the pause
// panel after it, the desktop host's stand-in rewarded video and the test panel.
#include <cstdlib>
#include <filesystem>

#include "channel/NativeTestManager.h"
#include "channel/ZQ_PausePanelManager.h"
#include "content/channel/ChannelContent.h"
#include "content/ui/Look.h"
#include "content/registry/Content.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "tests/channel/ChannelFixture.h"
#include "tests/support/Pixels.h"

namespace channeltest {
namespace {

class ChannelScreens : public ChannelFixture {
 protected:
  void SetUp() override {
    ChannelFixture::SetUp();
    eng::Host::Set(std::make_unique<eng::DesktopHost>(sh::channel::PublisherDesktopHost()));
    sh::content::RegisterContent();
    ASSERT_NE(eng::RenderDevice::Get(), nullptr);
  }
  void TearDown() override {
    ChannelFixture::TearDown();
    eng::SceneRegistry::Clear();
  }
  // Saves the frame and counts its pixels: the share of the screen that is `kind`.
  enum class Kind { accent, card, white, dark };
  double Shoot(const std::string& name, Kind kind) {
    const char* env = std::getenv("SH_SCREENSHOT_DIR");
    std::filesystem::path dir = env ? env : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(eng::RenderDevice::Get()->SaveScreenshot((dir / ("channel-" + name + ".png")).string()));
    testsupport::Frame frame = testsupport::OwnFrame(eng::RenderDevice::Get()->CaptureFrame());
    if (!frame) return -1;
    const int n = testsupport::CountPixels(frame.get(), [kind](int r, int g, int b) {
      switch (kind) {
        case Kind::accent: return Near(r, g, b, sh::content::look::kMoney);
        case Kind::card: return Near(r, g, b, sh::content::look::kPanel);
        case Kind::white: return r > 245 && g > 245 && b > 245;
        case Kind::dark: return r < 60 && g < 60 && b < 70;
      }
      return false;
    });
    return static_cast<double>(n) / (frame->w * frame->h);
  }
  static bool Near(int r, int g, int b, eng::Color c) {
    auto close = [](int v, float f) { return std::abs(v - static_cast<int>(f * 255.f + 0.5f)) < 16; };
    return close(r, c.r) && close(g, c.g) && close(b, c.b);
  }
  static void Press(const std::string& name) {
    eng::GameObject* o = eng::GameObject::Find(name);
    ASSERT_NE(o, nullptr) << name;
    o->GetComponent<eng::ui::Button>()->Press();
  }
};

TEST_F(ChannelScreens, StartTipPauseVideoAndTestPanel) {
  sh::content::BuildStartScreen(1);
  sh::content::BuildChannelLayer();
  engine_->RunFrames(2);
  // The home panel: a dark screen with the gold start button (300 x 90 of 1280 x 720).
  EXPECT_GT(Shoot("start", Kind::dark), 0.8);
  Press("Start Button");
  engine_->RunFrames(60);
  const double bar = Shoot("loading", Kind::accent);  // half of a 720 x 28 bar
  EXPECT_GT(bar, 0.006);
  EXPECT_LT(bar, 0.018);
  engine_->RunFrames(80);
  EXPECT_GT(Shoot("enter-game", Kind::card), 0.15);  // the 640 x 360 card
  engine_->RunFrames(130);
  Press("Continue Button");
  engine_->RunFrames(30);

  auto& tips = *sh::ZQ_PausePanelManager::instance;
  tips.ShowTip();
  engine_->RunFrames(2);
  EXPECT_GT(Shoot("tip", Kind::card), 0.2);  // the 640 x 400 tip over the level
  tips.TipPanel->GetComponentInChildren<eng::ui::Button>()->Press();
  engine_->RunFrames(2);
  EXPECT_GT(Shoot("pause", Kind::dark), 0.7);  // the game dimmed behind the pause panel
  engine_->RunFrames(130);
  tips.PausePanel->GetComponentInChildren<eng::ui::Button>()->Press();
  engine_->RunFrames(30);

  Press("Rewarded Video Button");
  engine_->RunFrames(90);  // halfway through the stand-in video
  eng::GameObject* video = eng::GameObject::Find("Desktop Host Video");
  ASSERT_NE(video, nullptr);
  EXPECT_TRUE(eng::Engine::Get().IsPersistent(*video));
  // The stand-in takes every press while it shows, the HUD's buttons included.
  for (eng::Vec2 at : {eng::Vec2{640, 360}, eng::Vec2{1100, 510}, eng::Vec2{1130, 150}}) {
    eng::ui::Graphic* top = eng::ui::EventSystem::RaycastTop(at);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->gameObject().name(), "Screen");
  }
  EXPECT_GT(Shoot("video", Kind::dark), 0.6);
  engine_->RunFrames(100);
  EXPECT_EQ(eng::GameObject::Find("Desktop Host Video"), nullptr);
  EXPECT_LT(Shoot("rewarded", Kind::dark), 0.5);  // the level again

  sh::NativeTestManager::ShowTestNative("触发弹窗的对象名称为：Rewarded Video Button");
  engine_->RunFrames(40);
  EXPECT_GT(Shoot("test-panel", Kind::card), 0.1);  // the drawer, 486 x 320
}

}  // namespace
}  // namespace channeltest
