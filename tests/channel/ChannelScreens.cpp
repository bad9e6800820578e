// Pictures of the channel layer over level 0, to look at (SH_SCREENSHOT_DIR, else the temporary
// folder): the start screen, its loading bar and pause panel, the healthy-gaming tip, the pause
// panel after it, the desktop host's stand-in rewarded video and the test panel.
#include <cstdlib>
#include <filesystem>

#include "channel/NativeTestManager.h"
#include "channel/ZQ_PausePanelManager.h"
#include "content/channel/ChannelContent.h"
#include "content/registry/Content.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "tests/channel/ChannelFixture.h"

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
  void Shoot(const std::string& name) {
    const char* env = std::getenv("SH_SCREENSHOT_DIR");
    std::filesystem::path dir = env ? env : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(eng::RenderDevice::Get()->SaveScreenshot((dir / ("channel-" + name + ".png")).string()));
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
  Shoot("start");
  Press("Start Button");
  engine_->RunFrames(60);
  Shoot("loading");
  engine_->RunFrames(80);
  Shoot("enter-game");
  engine_->RunFrames(130);
  Press("Continue Button");
  engine_->RunFrames(30);

  auto& tips = *sh::ZQ_PausePanelManager::instance;
  tips.ShowTip();
  engine_->RunFrames(2);
  Shoot("tip");
  tips.TipPanel->GetComponentInChildren<eng::ui::Button>()->Press();
  engine_->RunFrames(2);
  Shoot("pause");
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
  Shoot("video");
  engine_->RunFrames(100);
  EXPECT_EQ(eng::GameObject::Find("Desktop Host Video"), nullptr);
  Shoot("rewarded");

  sh::NativeTestManager::ShowTestNative("触发弹窗的对象名称为：Rewarded Video Button");
  engine_->RunFrames(40);
  Shoot("test-panel");
}

}  // namespace
}  // namespace channeltest
