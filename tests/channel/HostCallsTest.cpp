// The host activity interface and the advertisement triggers: which host method each moment
// calls, with which strings, and the rewarded-video exchange.
#include <functional>

#include "channel/AdTriggers.h"
#include "channel/ZQADManager.h"
#include "channel/ZQRewardManager.h"
#include "channel/ZQ_KuoZhan.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/Economy.h"
#include "tests/channel/ChannelFixture.h"

namespace channeltest {
namespace {

using sh::ZQADManager;
using sh::ZQRewardManager;

class HostCalls : public ChannelFixture {};

// Each case runs on the same scripted host. TakeCalls() returns only what was recorded since the
// previous look, so a case sees its own calls alone and a failing one does not shift those after
// it.
TEST_F(HostCalls, EveryOperationCallsItsHostMethod) {
  struct Case {
    std::function<void()> op;
    Calls expected;
  };
  // The expected strings are host method names, which need not match the operation: ShowTestTable
  // reaches the host as ShowTestChaPing, and ShowOV becomes two calls, OPPO before VIVO. "X" is
  // not among the offered methods, yet it is expected here too, because the scripted host records
  // a call whether or not it implements the method.
  const Case cases[] = {
      {ZQADManager::ShowTestNative, {"ShowTestNative()"}},
      {ZQADManager::ShowTestTable, {"ShowTestChaPing()"}},
      {ZQADManager::ShowADOnPlay, {"ShowADOnPlay()"}},
      {ZQADManager::ShowADOnAnyWhere, {"ShowADOnAnyWhere()"}},
      {ZQADManager::ShowADOnStart, {"ShowADOnStart()"}},
      {ZQADManager::ShowADOnSetting, {"ShowADOnSetting()"}},
      {ZQADManager::ShowADOnFinish, {"ShowADOnFinish()"}},
      {ZQADManager::ShowADOnPause, {"ShowADOnPause()"}},
      {ZQADManager::ShowADOnBack, {"ShowADOnBack()"}},
      {ZQADManager::GameExit, {"GameExit()"}},
      {ZQADManager::ShowOPPO, {"ShowOPPO()"}},
      {ZQADManager::ShowVIVO, {"ShowVIVO()"}},
      {ZQADManager::Show233, {"Show233()"}},
      {ZQADManager::ShowSanXing, {"ShowSanXing()"}},
      {[] { ZQADManager::ShowOV(); }, {"ShowOPPO()", "ShowVIVO()"}},
      {[] { ZQADManager::ShowVideoAD("o", "m", "v"); }, {"ShowVideo(o,m,v)"}},
      {[] { ZQADManager::ShowAD("X"); }, {"X()"}},
      {[] { ZQADManager::ShowAD("X", "a"); }, {"X(a)"}},
      {[] { ZQADManager::ShowAD("X", "a", "b"); }, {"X(a,b)"}},
      {[] { ZQADManager::ShowAD("X", "a", "b", "c"); }, {"X(a,b,c)"}},
      {[] { ZQADManager::ShowVideo([] {}); }, {"ShowVideo(ZQ_RewardManager,RewardCallBack,)"}},
  };
  for (const Case& c : cases) {
    c.op();
    EXPECT_EQ(TakeCalls(), c.expected);
  }
}

// A missing method shows up in two ways: ShowAD returns false, and the log names the call with its
// arguments joined by commas. An empty last argument still counts, which is why the ShowVideo line
// ends in a comma before the bracket.
TEST_F(HostCalls, AMissingMethodIsLoggedAndPlayGoesOn) {
  InstallHost({});
  eng::LogCapture log;
  EXPECT_FALSE(ZQADManager::ShowAD("ShowADOnPlay"));
  EXPECT_FALSE(ZQADManager::ShowAD("SetEmail", "ZQ_EmailManager"));
  EXPECT_FALSE(ZQADManager::ShowAD("SetEmail", "ZQ_EmailManager", "setEmail"));
  ZQADManager::ShowVideoAD("ZQ_RewardManager", "RewardCallBack", "");
  ZQADManager::ShowOV();
  EXPECT_TRUE(log.Has("接口：ShowADOnPlay()没有实现"));
  EXPECT_TRUE(log.Has("接口：SetEmail(ZQ_EmailManager)没有实现"));
  EXPECT_TRUE(log.Has("接口：SetEmail(ZQ_EmailManager,setEmail)没有实现"));
  EXPECT_TRUE(log.Has("接口：ShowVideo(ZQ_RewardManager,RewardCallBack,)没有实现"));
  EXPECT_TRUE(log.Has("接口：ShowOPPO()没有实现"));
  EXPECT_TRUE(log.Has("接口：ShowVIVO()没有实现"));
  engine_->RunFrames(3);  // and the game runs on

  // The "none" host answers nothing either.
  ASSERT_TRUE(eng::Host::Select("none"));
  log.Clear();
  // Select() does not update host_, which still points at the scripted host installed above, so
  // this step is checked through the log and not through TakeCalls().
  ZQADManager::ShowADOnFinish();
  EXPECT_TRUE(log.Has("接口：ShowADOnFinish()没有实现"));
}

// With a limit of 3, three calls pass silently and the fourth reaches the host and sets the stored
// count back to 0. Two more calls bring it to 2; after the restart one silent call is left before
// the next advertisement.
TEST_F(HostCalls, CountedStoreAdvertisementComesEveryFourthCallAndSurvivesARestart) {
  auto call = [&] {
    ZQADManager::ShowOV("ov-count", 3);
    return TakeCalls();
  };
  EXPECT_EQ(call(), Calls{});
  EXPECT_EQ(call(), Calls{});
  EXPECT_EQ(call(), Calls{});
  EXPECT_EQ(call(), (Calls{"ShowOPPO()", "ShowVIVO()"}));
  EXPECT_EQ(eng::Preferences::GetInt("ov-count", -1), 0);
  EXPECT_EQ(call(), Calls{});
  EXPECT_EQ(call(), Calls{});
  eng::Preferences::Detach();  // a program restart
  // The default of -1 tells a lost count from a stored one: reading 2 means that the two calls
  // made before the restart were kept.
  EXPECT_EQ(eng::Preferences::GetInt("ov-count", -1), 2);
  EXPECT_EQ(call(), Calls{});
  EXPECT_EQ(call(), (Calls{"ShowOPPO()", "ShowVIVO()"}));
}

class RewardedVideo : public ChannelFixture {
 protected:
  // Sends all confirmations first and then runs a single frame, which delivers them. Two
  // confirmations therefore arrive in the same frame, with no chance for a new offer in between.
  void Confirm(int times) {
    for (int i = 0; i < times; ++i) eng::Host::SendCallback("ZQ_RewardManager", "RewardCallBack", "");
    engine_->Frame();
  }
  int granted = 0;
  // The returned action adds to this test object's total only when it is run, so making an offer
  // leaves granted unchanged.
  std::function<void()> Reward(int amount) {
    return [this, amount] { granted += amount; };
  }
};

TEST_F(RewardedVideo, ConfirmedOnceTwiceOrNever) {
  eng::LogCapture log;
  ZQADManager::ShowVideo(Reward(500));
  EXPECT_TRUE(log.Has("激励管理器已就绪"));  // made on the first offer
  ASSERT_TRUE(ZQRewardManager::instance);
  EXPECT_EQ(ZQRewardManager::instance->gameObject().name(), "ZQ_RewardManager");
  EXPECT_TRUE(eng::Engine::Get().IsPersistent(ZQRewardManager::instance->gameObject()));
  Confirm(1);
  EXPECT_EQ(granted, 500);

  ZQADManager::ShowVideo(Reward(500));
  // The first callback uses up the pending reward and the second finds none, so the total goes
  // from 500 to 1000 and not to 1500.
  Confirm(2);  // a host that confirms twice
  EXPECT_EQ(granted, 1000);

  // The odd amount of 1 makes a wrong payment visible: had the replaced offer been paid as well,
  // the final total would be 1501 instead of 1500.
  ZQADManager::ShowVideo(Reward(1));  // never confirmed: stays pending...
  engine_->RunFrames(120);
  EXPECT_EQ(granted, 1000);
  EXPECT_TRUE(static_cast<bool>(ZQRewardManager::rewardAction));
  ZQADManager::ShowVideo(Reward(500));  // ...until the next offer replaces it
  Confirm(1);
  EXPECT_EQ(granted, 1500);
  Confirm(1);  // without a pending offer: nothing
  EXPECT_EQ(granted, 1500);
  // Four offers give four host calls; confirmations travel from the host to the game and add none.
  EXPECT_EQ(TakeCalls(), Calls(4, "ShowVideo(ZQ_RewardManager,RewardCallBack,)"));
  EXPECT_EQ(log.Count("激励管理器已就绪"), 1);
}

// The pending reward has to be cleared before it is run. Clearing it afterwards would wipe the
// offer made inside it, and the second confirmation would leave the total at 500 instead of 507.
TEST_F(RewardedVideo, ARewardThatOffersTheNextVideoKeepsThatOfferPending) {
  ZQADManager::ShowVideo([this] {
    granted += 500;
    ZQADManager::ShowVideo(Reward(7));
  });
  Confirm(1);
  EXPECT_EQ(granted, 500);
  Confirm(1);
  EXPECT_EQ(granted, 507);
}

// Neither stray callback may use up the pending reward: the total stays 0 after both, and the
// correct callback that follows still pays 500.
TEST_F(RewardedVideo, CallbacksForUnknownObjectsOrMethodsAreLoggedAndIgnored) {
  ZQADManager::ShowVideo(Reward(500));
  eng::LogCapture log;
  eng::Host::SendCallback("ZQ_Nobody", "RewardCallBack", "");
  eng::Host::SendCallback("ZQ_RewardManager", "RewardCallBackk", "");
  engine_->Frame();
  EXPECT_TRUE(log.Contains("missing object 'ZQ_Nobody'"));
  EXPECT_TRUE(log.Contains("has no handler for RewardCallBackk"));
  EXPECT_EQ(granted, 0);
  Confirm(1);
  EXPECT_EQ(granted, 500);
}

TEST_F(RewardedVideo, ASecondRewardManagerGoesAway) {
  ZQRewardManager& first = ZQRewardManager::Ensure();
  eng::GameObject& other = eng::CreateObject("ZQ_RewardManager");
  other.AddComponent<ZQRewardManager>();
  // The reference is taken before the frame because the duplicate is destroyed by the end of it;
  // from then on only otherRef, which turns empty, may be looked at, not other.
  eng::Ref<eng::GameObject> otherRef(&other);
  engine_->Frame();
  EXPECT_EQ(ZQRewardManager::instance.get(), &first);
  EXPECT_FALSE(otherRef);
}

class Triggers : public ChannelFixture {
 protected:
  eng::ui::Button& MakeButton(const std::string& name) {
    return eng::CreateObject(name).AddComponent<eng::ui::Button>();
  }
  // Calls the handler directly, so the component needs no graphic or screen position. The cast to
  // a reference throws if the component does not handle pointer-down.
  static void PressDown(eng::Component& c) {
    eng::ui::PointerEventData data;
    dynamic_cast<eng::ui::IPointerDownHandler&>(c).OnPointerDown(data);
  }
};

TEST_F(Triggers, ClickADAsksOnEveryNthPressWithoutATraceOnFailure) {
  auto& everyPress = eng::CreateObject("a").AddComponent<sh::ClickAD>();
  for (int i = 0; i < 2; ++i) PressDown(everyPress);
  EXPECT_EQ(TakeCalls(), (Calls{"ShowADOnAnyWhere()", "ShowADOnAnyWhere()"}));

  auto& third = eng::CreateObject("b").AddComponent<sh::ClickAD>();
  third._adtype = sh::ADClass::ShowTestTable;  // its value name, not the façade's "ShowTestChaPing"
  // The number counts the silent presses between two requests: with 2, presses 3 and 6 of the six
  // ask the host.
  third.弹出广告的点击次数 = 2;
  Calls expected;
  for (int i = 1; i <= 6; ++i) {
    PressDown(third);
    if (i % 3 == 0) expected.push_back("ShowTestTable()");
  }
  EXPECT_EQ(TakeCalls(), expected);

  InstallHost({});
  // The new host's call list starts empty while seen_ still stands at 4 from the presses above;
  // without the reset TakeCalls() would skip the call expected below.
  seen_ = 0;
  eng::LogCapture log;
  auto& ov = eng::CreateObject("c").AddComponent<sh::ClickAD>();
  ov._adtype = sh::ADClass::ShowOV;
  PressDown(ov);
  EXPECT_EQ(TakeCalls(), Calls{"ShowOV()"});
  // The call was recorded but not implemented, and this trigger leaves no log line for that,
  // unlike ZQADManager::ShowAD.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(Triggers, OVClickADCallsByNameAndLogsAMissingMethod) {
  auto& ov = eng::CreateObject("ov").AddComponent<sh::OV_ClickAD>();
  ov.ShowAD("ShowOPPO");
  PressDown(ov);  // its own press does nothing
  EXPECT_EQ(TakeCalls(), Calls{"ShowOPPO()"});
  eng::LogCapture log;
  ov.ShowAD("ShowNothing");
  // This trigger words its message differently from ZQADManager: no brackets after the method
  // name, and a full stop at the end.
  EXPECT_TRUE(log.Has("接口：ShowNothing没有实现。"));
}

// The button's own listener still runs once per press, and the hooks follow the order in which
// their components were made, play before anywhere.
TEST_F(Triggers, PlayAndAnyWhereHooksAddToTheControlsOwnHandlersInOrder) {
  int own = 0;
  auto& button = MakeButton("Play");
  button.onClick.AddPersistentListener([&] { ++own; });
  auto& hidden = MakeButton("Hidden");
  hidden.gameObject().SetActive(false);
  auto& toggle = eng::CreateObject("Sound").AddComponent<eng::ui::Toggle>();
  auto& play = eng::CreateObject("x").AddComponent<sh::ShowADOnPlay>();
  play.Reset();
  EXPECT_EQ(play.gameObject().name(), "ShowADOnPlay");
  auto& any = eng::CreateObject("y").AddComponent<sh::ShowADOnAnyWhere>();
  any.Reset();
  EXPECT_EQ(any.gameObject().name(), "ShowADOnAnyWhere");
  engine_->Frame();  // their first frame hooks the controls

  button.Press();
  EXPECT_EQ(own, 1);
  EXPECT_EQ(TakeCalls(), (Calls{"ShowADOnPlay()", "ShowADOnAnyWhere()"}));
  // Flipping the current state guarantees a change of value, whatever the toggle starts with.
  toggle.SetIsOn(!toggle.isOn());
  EXPECT_EQ(TakeCalls(), (Calls{"ShowADOnPlay()", "ShowADOnAnyWhere()"}));
  hidden.gameObject().SetActive(true);  // hooked while it was inactive
  hidden.Press();
  EXPECT_EQ(TakeCalls(), (Calls{"ShowADOnPlay()", "ShowADOnAnyWhere()"}));
}

TEST_F(Triggers, FinishAsksEveryTimeItsPanelShows) {
  eng::GameObject& panel = eng::CreateObject("End Panel");
  // Switched off before the component is added, so that adding it does not already count as
  // showing the panel.
  panel.SetActive(false);
  panel.AddComponent<sh::ShowADOnFinish>();
  EXPECT_EQ(TakeCalls(), Calls{});
  // No frame runs in between: the request is made during SetActive(true) itself, and hiding the
  // panel adds none.
  for (int i = 0; i < 2; ++i) {
    panel.SetActive(true);
    panel.SetActive(false);
  }
  EXPECT_EQ(TakeCalls(), (Calls{"ShowADOnFinish()", "ShowADOnFinish()"}));
}

TEST_F(Triggers, KuoZhanZeroResetsTheTransform) {
  eng::GameObject& parent = eng::CreateObject("p");
  parent.transform().SetPosition({3, 4, 0});
  eng::GameObject& o = eng::CreateObject("o", &parent.transform());
  // Under the parent at (3,4,0) this puts the object at (4,5,1) in the world. Zero must bring the
  // world position to 0; clearing only the local position would leave x at 3 and y at 4.
  o.transform().SetLocalPosition({1, 1, 1});
  o.transform().SetLocalEulerAngles({0, 0, 30});
  o.transform().SetLocalScale({2, 2, 2});
  EXPECT_EQ(&sh::ZQ_KuoZhan::Zero(o.transform()), &o.transform());
  const eng::Vec3 p = o.transform().position();
  EXPECT_NEAR(p.x, 0, 1e-5);
  EXPECT_NEAR(p.y, 0, 1e-5);
  EXPECT_NEAR(o.transform().localScale().x, 1, 1e-6);
}

}  // namespace
}  // namespace channeltest
