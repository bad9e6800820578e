// The pause and tip panels and the start screen.
#include "channel/TipTimer.h"
#include "channel/ZQ_CanvasController.h"
#include "channel/ZQ_PausePanelController.h"
#include "channel/ZQ_PausePanelManager.h"
#include "content/channel/ChannelContent.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/channel/ChannelFixture.h"
#include "tests/channel/Receiver.h"

namespace channeltest {
namespace {

using sh::ZQ_PausePanelManager;

class PausePanel : public ChannelFixture {
 protected:
  // The timed switch is set after Reset and before the first frame, so neither Reset can overwrite
  // it nor the first frame miss it. Untimed is the default, which keeps the tests of explicit tips
  // free of reminders.
  ZQ_PausePanelManager& MakeManager(bool timed = false) {
    eng::GameObject& o = eng::CreateObject("canvas");
    auto& m = o.AddComponent<ZQ_PausePanelManager>();
    m.Reset();
    m.定时提示 = timed;
    engine_->Frame();  // its first frame wires the buttons and hides the panels
    return m;
  }
  // The argument true includes inactive objects. It is needed because the first frame hides the
  // panel, and a plain search would then find no button.
  static eng::ui::Button& TipButton(ZQ_PausePanelManager& m) {
    return *m.TipPanel->GetComponentInChildren<eng::ui::Button>(true);
  }
  static eng::ui::Button& PauseButton(ZQ_PausePanelManager& m) {
    return *m.PausePanel->GetComponentInChildren<eng::ui::Button>(true);
  }
  // An empty reference counts as hidden, so a panel that was never built would pass a "not shown"
  // check. The canvas test therefore asserts first that both panels exist.
  static bool Shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeSelf(); }
};

TEST_F(PausePanel, BuildsItsCanvasOnTopWithBothPanels) {
  ZQ_PausePanelManager& m = MakeManager();
  EXPECT_EQ(m.gameObject().name(), "ZQ_PausePanelManager");
  EXPECT_EQ(m.GetComponent<eng::ui::Canvas>()->sortingOrder(), 32767);
  EXPECT_EQ(m.GetComponent<eng::ui::CanvasScaler>()->referenceResolution.x, 1280);
  ASSERT_TRUE(m.TipPanel && m.PausePanel && m.TipPanelText);
  EXPECT_EQ(m.TipPanelText->text, "记得修改一下这个的尺寸");
  EXPECT_EQ(m.TipPanelText->fontSize, 45);
  EXPECT_EQ(m.PausePanel->name(), "ZQ_PausePanel");
  EXPECT_NE(m.PausePanel->GetComponent<sh::ZQ_PausePanelController>(), nullptr);
  EXPECT_FALSE(Shown(m.TipPanel));
  EXPECT_FALSE(Shown(m.PausePanel));
  EXPECT_TRUE(eng::Engine::Get().IsPersistent(m.gameObject()));
}

// Traced in game time: nothing at 44.5 s, the tip by 45.5 s. The frames spent in the pause panel
// add nothing, so 28 s more gives 73.5 s, still short of the second tip at 75 s, and another 2.1 s
// gives 75.6 s, past it.
TEST_F(PausePanel, TimedTipComesAfter45AndThenEvery30GameSecondsAndPausesTheGame) {
  ZQ_PausePanelManager& m = MakeManager(true);
  engine_->RunGameSeconds(44.5);
  EXPECT_FALSE(Shown(m.TipPanel));
  engine_->RunGameSeconds(1);
  ASSERT_TRUE(Shown(m.TipPanel));
  EXPECT_EQ(m.TipPanelText->text, "健康游戏提醒：请合理安排游戏时间。");
  // Empties the record of host calls, so the next comparison holds just what confirming the tip
  // caused.
  TakeCalls();

  TipButton(m).Press();  // confirming opens the pause panel, the store advertisements come
  EXPECT_FALSE(Shown(m.TipPanel));
  EXPECT_TRUE(Shown(m.PausePanel));
  EXPECT_EQ(TakeCalls(), (Calls{"ShowOPPO()", "ShowVIVO()"}));
  EXPECT_EQ(eng::Time::timeScale(), 0);
  EXPECT_FALSE(PauseButton(m).interactable());  // locked for two real seconds
  // Time is compared for exact equality, since at scale 0 a frame must not add even a rounding
  // error.
  const double frozen = eng::Time::time();
  engine_->RunFrames(60);
  EXPECT_EQ(eng::Time::time(), frozen);
  EXPECT_FALSE(PauseButton(m).interactable());
  // At 60 frames a second the lock of two seconds lasts 120 frames. The first 60 fall short of it,
  // and 60 + 70 = 130 pass it with a small margin. The lock has to count real time, because game
  // time stands still while the panel is open.
  engine_->RunFrames(70);
  EXPECT_TRUE(PauseButton(m).interactable());
  PauseButton(m).Press();
  EXPECT_FALSE(Shown(m.PausePanel));
  EXPECT_EQ(eng::Time::timeScale(), 1);

  m.TipPanel->SetActive(false);
  engine_->RunGameSeconds(28);  // the second tip 30 s after the first
  EXPECT_FALSE(Shown(m.TipPanel));
  engine_->RunGameSeconds(2.1);
  EXPECT_TRUE(Shown(m.TipPanel));
}

// A deferred call travels in four steps: ShowTip marks the caller's name and shows the text,
// confirming the tip opens the pause panel, continuing from there releases the call, and the
// message reaches the caller by its marked name, which is then restored.
TEST_F(PausePanel, ADeferredCallWaitsForThePausePanelAndSuppressesOtherTips) {
  ZQ_PausePanelManager& m = MakeManager();
  std::vector<std::string> got;
  eng::GameObject& caller = eng::CreateObject("Shop");
  caller.AddComponent<testing_channel_receiver::Receiver>(&got);
  eng::GameObject& decoy = eng::CreateObject("Shop");  // the unmarked name: never called
  std::vector<std::string> decoyGot;
  decoy.AddComponent<testing_channel_receiver::Receiver>(&decoyGot);

  eng::LogCapture log;
  // The marking suffix makes the name unique. Two objects are called "Shop", and a message sent to
  // the plain name could reach the wrong one.
  m.ShowTip(caller, "Buy", "42", "确认购买？");
  EXPECT_TRUE(log.Has("Shop(Shop_RTZQ)的 Buy 方法调用了弹窗.\n值为：42 ,提示信息为： 确认购买？"));
  EXPECT_EQ(caller.name(), "Shop_RTZQ");
  EXPECT_TRUE(Shown(m.TipPanel));
  EXPECT_EQ(m.TipPanelText->text, "确认购买？");

  m.ShowTip("another");  // suppressed while the call waits
  EXPECT_EQ(m.TipPanelText->text, "确认购买？");
  m.ShowTip("locked", 5);  // suppressed too, but the button still counts down
  eng::ui::Button& tip = TipButton(m);
  EXPECT_FALSE(tip.interactable());
  EXPECT_EQ(tip.GetComponentInChildren<eng::ui::Text>()->text, "好的(5)");
  // Five seconds at 60 frames each, plus five spare frames so that the countdown has surely ended.
  engine_->RunFrames(5 * 60 + 5);
  EXPECT_TRUE(tip.interactable());
  EXPECT_EQ(tip.GetComponentInChildren<eng::ui::Text>()->text, "好的");

  tip.Press();
  // Confirming the tip opened the pause panel, whose own button is locked for two seconds (120
  // frames). Without this wait the press below would meet a locked button.
  engine_->RunFrames(130);
  PauseButton(m).Press();
  // The call need not arrive within the press itself, so a little game time passes first, which
  // also requires the game to be running again.
  engine_->RunGameSeconds(0.2);
  // Comparing the whole list proves that the method was called once, with the value given to
  // ShowTip.
  EXPECT_EQ(got, std::vector<std::string>{"Buy(42)"});
  EXPECT_TRUE(decoyGot.empty());
  EXPECT_EQ(caller.name(), "Shop");
  EXPECT_TRUE(log.Has("CallBack："));
  // The name is static and outlives this manager. While it is set, other tips are suppressed, so
  // it has to be empty again once the call has been delivered.
  EXPECT_TRUE(ZQ_PausePanelManager::preCallerName.empty());
  m.ShowTip("free again");
  EXPECT_EQ(m.TipPanelText->text, "free again");
}

TEST_F(PausePanel, ACallerThatWentAwayIsDroppedAndTipsComeBack) {
  ZQ_PausePanelManager& m = MakeManager();
  eng::GameObject& caller = eng::CreateObject("Gone");
  m.ShowTip(caller, "Buy", "1", "?");
  eng::Destroy(&caller);
  // Destroy takes effect at the end of a frame, so without this one the caller would still be
  // found.
  engine_->Frame();
  eng::LogCapture log;
  // Called directly in place of the walk through both panels. The failed delivery must still clear
  // the waiting call, otherwise the next tip would stay suppressed.
  m.CallBack();
  EXPECT_TRUE(log.Contains("Gone_RTZQ is gone"));
  m.ShowTip("next");
  EXPECT_EQ(m.TipPanelText->text, "next");
}

TEST_F(PausePanel, ThePauseMenusControllerRestoresTheScaleItFound) {
  eng::GameObject& panel = eng::CreateObject("menu");
  // Inactive before the controller is added, so opening the panel happens at the SetActive(true)
  // below, after the test has chosen the scale to be remembered.
  panel.SetActive(false);
  auto& controller = panel.AddComponent<sh::ZQ_PausePanelController>();
  controller.Reset();
  EXPECT_EQ(panel.name(), "ZQ_PausePanel");
  eng::Time::SetTimeScale(0.25f);  // slow motion
  panel.SetActive(true);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  panel.SetActive(false);
  EXPECT_EQ(eng::Time::timeScale(), 0.25f);
  // A slow motion easing in real time while the panel is open: the game stays frozen, and the
  // scale it ends on is the one the game gets back.
  struct SlowMotion : eng::Component {  // writes its scale every frame, as the slow motion does
    float scale = 0.5f;
    void Update() override { eng::Time::SetTimeScale(scale); }
  };
  panel.SetActive(true);
  // The panel opened at 0.25, then this component writes 0.5 and finally 1. The controller has to
  // keep the scale at 0 and still take over each written value, so that closing gives 1 and not
  // the 0.25 it found.
  auto& slow = eng::CreateObject("slow").AddComponent<SlowMotion>();
  engine_->Frame();
  EXPECT_EQ(eng::Time::timeScale(), 0);
  const double frozen = eng::Time::time();
  engine_->RunFrames(3);
  slow.scale = 1;  // it ends
  engine_->RunFrames(3);
  EXPECT_EQ(eng::Time::time(), frozen);
  // Removed before the panel closes, so the 1 read afterwards comes from the controller and not
  // from another write by this component.
  eng::Destroy(&slow.gameObject());
  engine_->Frame();
  panel.SetActive(false);
  EXPECT_EQ(eng::Time::timeScale(), 1);
  // A scene left while paused does not carry the freeze along.
  eng::Time::SetTimeScale(1);
  panel.SetActive(true);
  // The panel is destroyed while still open, with no SetActive(false) before it, and the scale has
  // to come back on this path too.
  eng::Destroy(&panel);
  engine_->Frame();
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

class StartScreen : public ChannelFixture {
 protected:
  void SetUp() override {
    ChannelFixture::SetUp();
    // The number matches the one passed to BuildStartScreen, and finding "Game Root" tells a test
    // that this scene has been loaded.
    eng::SceneRegistry::Register(1, "Game", [](eng::Scene&) { eng::CreateObject("Game Root"); });
  }
  void TearDown() override {
    // The registry is static, so a scene left in it would still be registered for the tests that
    // follow.
    eng::SceneRegistry::Clear();
    ChannelFixture::TearDown();
  }
};

// Pressing start swaps the home panel for the loading panel and loads the game scene at once. The
// bar then runs on for about two seconds, after which the pause panel opens and holds the game
// until the player continues.
TEST_F(StartScreen, LoadsBehindTheBarForAtLeastTwoSecondsThenEntersTheGame) {
  sh::content::BuildStartScreen(1);
  engine_->Frame();
  auto& c = *sh::ZQ_CanvasController::instance;
  EXPECT_EQ(c.gameObject().name(), "ZQ_Canvas");
  EXPECT_TRUE(c.HomePanel->activeSelf());
  EXPECT_FALSE(c.LoadingPanel->activeSelf());
  EXPECT_FALSE(c.LoadingSlider->interactable());

  c.StartButton->Press();
  EXPECT_TRUE(c.LoadingPanel->activeSelf());
  EXPECT_FALSE(c.HomePanel->activeSelf());
  engine_->RunFrames(3);
  EXPECT_NE(eng::GameObject::Find("Game Root"), nullptr);  // loaded...
  EXPECT_EQ(eng::Time::timeScale(), 0);                    // ...and held frozen
  EXPECT_TRUE(c.LoadingPanel->activeSelf());
  TakeCalls();
  // Together with the 3 frames before, 63 frames are about 1.05 s, so the bar is near half of its
  // two seconds. The next 70 make 133 frames, about 2.2 s, and it is done.
  engine_->RunFrames(60);
  EXPECT_GT(c.LoadingSlider->value(), 0.4f);
  EXPECT_TRUE(c.LoadingPanel->activeSelf());
  engine_->RunFrames(70);
  EXPECT_FALSE(c.LoadingPanel->activeSelf());
  EXPECT_TRUE(c.PausePanel->activeSelf());
  EXPECT_EQ(c._infoText->text, "进入游戏");
  EXPECT_EQ(TakeCalls(), (Calls{"ShowOPPO()", "ShowVIVO()"}));
  EXPECT_EQ(eng::Time::timeScale(), 0);  // the pause panel holds the game until continued
  // The continue button has the same two-second lock, 120 frames, so pressing it earlier would do
  // nothing.
  engine_->RunFrames(130);
  eng::GameObject::Find("Continue Button")->GetComponent<eng::ui::Button>()->Press();
  EXPECT_FALSE(c.PausePanel->activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(StartScreen, TipTimerCountsDownAndShowsThePausePanel) {
  // The timer's confirm button works through the start screen's canvas controller, so that screen
  // has to exist before the button is pressed.
  sh::content::BuildStartScreen(1);
  eng::GameObject& holder = eng::CreateObject("Tip Timer");
  eng::GameObject& panel = eng::CreateObject("Tip", &holder.transform());
  eng::GameObject& buttonObject = eng::CreateObject("Confirm", &panel.transform());
  auto& button = buttonObject.AddComponent<eng::ui::Button>();
  auto& label = eng::CreateObject("Text", &buttonObject.transform()).AddComponent<eng::ui::Text>();
  auto& timer = holder.AddComponent<sh::TipTimer>();
  // The button is the one reference handed over. The tip panel to hide and the label to count on
  // are found by the timer itself, so the hierarchy built above is part of its setup.
  timer.Confirm_btn = &button;
  engine_->Frame();
  EXPECT_FALSE(panel.activeSelf());
  engine_->RunGameSeconds(60.05);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(label.text, "3");
  EXPECT_FALSE(button.interactable());
  // The countdown runs on game time, and these 3.1 s count towards the next tip, so the tip alone
  // does not freeze the game; the pause panel behind the button does.
  engine_->RunGameSeconds(3.1);
  EXPECT_EQ(label.text, "确认");
  EXPECT_TRUE(button.interactable());
  TakeCalls();
  button.Press();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(sh::ZQ_CanvasController::instance->_infoText->text, "继续游戏");
  EXPECT_EQ(TakeCalls(), (Calls{"ShowOPPO()", "ShowVIVO()"}));
  engine_->RunFrames(130);  // the pause panel's lock
  eng::GameObject::Find("Continue Button")->GetComponent<eng::ui::Button>()->Press();
  // In game time the first tip came at 60 s. Here 60.05 + 3.1 + 44.5 = 107.65 s is just short of
  // 108 s, and one second more is past it.
  engine_->RunGameSeconds(44.5);  // the next tip 48 s after the first
  EXPECT_FALSE(panel.activeSelf());
  engine_->RunGameSeconds(1);
  EXPECT_TRUE(panel.activeSelf());
}

}  // namespace
}  // namespace channeltest
