// The channel layer in the game: level 0 with its HUD behind the publisher's start screen, and
// the host calls each moment of play brings, in order.
#include "channel/ZQ_CanvasController.h"
#include "content/channel/ChannelContent.h"
#include "content/registry/Content.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Button.h"
#include "game/Economy.h"
#include "game/SlowmotionManager.h"
#include "tests/channel/ChannelFixture.h"
#include "ui/InGameCanvas.h"

namespace channeltest {
namespace {

class GameMoments : public ChannelFixture {
 protected:
  void SetUp() override {
    ChannelFixture::SetUp();
    sh::content::RegisterContent();
    if (auto* device = eng::RenderDevice::Get()) device->SetDrawing(false);
    // The host confirms a rewarded video at once.
    host_->Implement("ShowVideo", [](const eng::HostCall& c) { eng::Host::SendCallback(c.args[0], c.args[1], c.args[2]); });
  }
  void TearDown() override {
    ChannelFixture::TearDown();
    eng::SceneRegistry::Clear();
  }
  Calls Press(const std::string& name) {
    eng::GameObject* o = eng::GameObject::Find(name);
    EXPECT_NE(o, nullptr) << name;
    if (o) o->GetComponent<eng::ui::Button>()->Press();
    return TakeCalls();
  }
  void Settle() { engine_->RunFrames(30); }  // fades end (real time)
};

TEST_F(GameMoments, StartPlayPauseFinishAnyPressAndBack) {
  sh::content::BuildStartScreen(1);  // as the game starts: the start screen, then the layer
  sh::content::BuildChannelLayer();
  engine_->Frame();
  EXPECT_EQ(TakeCalls(), Calls{});

  // Start: the start button is a game operation; entering the game shows both store channels.
  EXPECT_EQ(Press("Start Button"), Calls{"ShowADOnPlay()"});
  engine_->RunFrames(140);
  ASSERT_NE(sh::InGameCanvas::instance, nullptr);
  EXPECT_EQ(TakeCalls(), (Calls{"ShowOPPO()", "ShowVIVO()"}));
  engine_->RunFrames(130);  // the pause panel's button unlocks
  EXPECT_EQ(Press("Continue Button"), Calls{});
  EXPECT_EQ(eng::Time::timeScale(), 1);

  // The rewarded video asks for nothing else and pays once.
  const int before = sh::Economy::instance().money();
  EXPECT_EQ(Press("Rewarded Video Button"), Calls{"ShowVideo(ZQ_RewardManager,RewardCallBack,)"});
  engine_->Frame();
  EXPECT_EQ(sh::Economy::instance().money(), before + 500);

  // Any press, and back out of the map editor.
  EXPECT_EQ(Press("Edit Map Button"), Calls{"ShowADOnAnyWhere()"});
  Settle();
  EXPECT_EQ(Press("Back Button"), Calls{"ShowADOnAnyWhere()"});
  engine_->RunGameSeconds(3);  // the camera's way there and back

  // Pause: the game stands still behind the menu until it is continued.
  EXPECT_EQ(Press("Pause Button"), Calls{"ShowADOnAnyWhere()"});
  Settle();
  EXPECT_EQ(eng::Time::timeScale(), 0);
  const double frozen = eng::Time::time();
  engine_->RunFrames(30);
  EXPECT_EQ(eng::Time::time(), frozen);
  EXPECT_EQ(Press("Continue Button"), Calls{});
  Settle();
  EXPECT_EQ(eng::Time::timeScale(), 1);

  // Finish: the end-of-run panel asks as it shows; restarting is a game operation.
  sh::InGameCanvas::instance->GameEnd();
  EXPECT_EQ(TakeCalls(), Calls{"ShowADOnFinish()"});
  Settle();
  EXPECT_EQ(Press("Restart Button"), Calls{"ShowADOnPlay()"});
  engine_->RunFrames(2);
  // The restarted level is hooked as well.
  EXPECT_EQ(Press("Edit Map Button"), Calls{"ShowADOnAnyWhere()"});
}

TEST_F(GameMoments, PausingInTheDismountsSlowMotionFreezesTheGameAndLeavesItAtFullSpeed) {
  sh::content::BuildChannelLayer();
  ASSERT_TRUE(engine_->scenes().LoadSceneNow(1));
  engine_->Frame();
  eng::Input::ScriptKey(eng::Input::KeyCode::Space, true);  // ride into the barrier
  auto slowing = [] {
    auto* s = sh::SlowmotionManager::InstanceIfExist();
    return s && s->state != sh::SlowmotionState::none;
  };
  ASSERT_TRUE(engine_->RunUntil(slowing, 60 * 30));
  eng::Input::ScriptKey(eng::Input::KeyCode::Space, false);
  Press("Pause Button");
  engine_->Frame();
  const double frozen = eng::Time::time();
  engine_->RunFrames(180);  // the slow motion runs out in real time meanwhile
  EXPECT_EQ(eng::Time::time(), frozen);
  EXPECT_EQ(Press("Continue Button"), Calls{});
  Settle();
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(GameMoments, TheMenusVideoButtonPaysThroughTheChannel) {
  sh::content::BuildChannelLayer();
  ASSERT_TRUE(engine_->scenes().LoadSceneNow(0));
  engine_->Frame();
  TakeCalls();
  const int before = sh::Economy::instance().money();
  EXPECT_EQ(Press("Video Button"), Calls{"ShowVideo(ZQ_RewardManager,RewardCallBack,)"});
  engine_->Frame();
  EXPECT_EQ(sh::Economy::instance().money(), before + 500);
}

TEST_F(GameMoments, WithoutAHostPlayGoesOnAndRewardsStayPending) {
  InstallHost({});
  sh::content::BuildChannelLayer();
  ASSERT_TRUE(engine_->scenes().LoadSceneNow(1));
  engine_->Frame();
  eng::LogCapture log;
  const int before = sh::Economy::instance().money();
  eng::GameObject::Find("Rewarded Video Button")->GetComponent<eng::ui::Button>()->Press();
  eng::GameObject::Find("Edit Map Button")->GetComponent<eng::ui::Button>()->Press();
  engine_->RunFrames(60);
  EXPECT_TRUE(log.Has("接口：ShowVideo(ZQ_RewardManager,RewardCallBack,)没有实现"));
  EXPECT_TRUE(log.Has("接口：ShowADOnAnyWhere()没有实现"));
  EXPECT_EQ(sh::Economy::instance().money(), before);
  EXPECT_TRUE(static_cast<bool>(sh::ZQRewardManager::rewardAction));
  EXPECT_EQ(sh::InGameCanvas::instance->canvasState, sh::GameCanvasState::map_edit);
}

}  // namespace
}  // namespace channeltest
