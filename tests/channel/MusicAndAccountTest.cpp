// Background music with its switch and volume, the host-controlled lines and buttons, and the
// sensitive-word checker.
#include <fstream>

#include "channel/BadWordTest.h"
#include "channel/HostControls.h"
#include "channel/ZQ_BgmManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/channel/ChannelFixture.h"

namespace channeltest {
namespace {

using sh::ZQ_BgmManager;

// The manager and the settings screen come from separate helpers, so a test can build the screen
// with no manager present or decide which of the two exists first.
class Music : public ChannelFixture {
 protected:
  // The object is created as "bgm", yet the first test reads "ZQ_BGM Manager" before any frame has
  // run, so the rename is already done when this returns.
  ZQ_BgmManager& MakeBgm() {
    auto& m = eng::CreateObject("bgm").AddComponent<ZQ_BgmManager>();
    m.Reset();
    return m;
  }
  // The three controls are assigned after AddComponent has returned, so the component can't use
  // them while it is being added. The tests run a frame before they read the controls.
  sh::ZQ_MusicSetting& MakeSettings() {
    eng::GameObject& screen = eng::CreateObject("Settings");
    auto& s = screen.AddComponent<sh::ZQ_MusicSetting>();
    s._BGMController = &eng::CreateObject("Music Toggle", &screen.transform()).AddComponent<eng::ui::Toggle>();
    s._volumeSlider = &eng::CreateObject("Volume", &screen.transform()).AddComponent<eng::ui::Slider>();
    s._volumeValue = &eng::CreateObject("Volume Text", &screen.transform()).AddComponent<eng::ui::Text>();
    return s;
  }
};

TEST_F(Music, AFirstRunPlaysAndShowsVolumeSix) {
  eng::LogCapture log;
  ZQ_BgmManager& m = MakeBgm();
  EXPECT_EQ(m.gameObject().name(), "ZQ_BGM Manager");
  EXPECT_TRUE(m._aud->loop());
  EXPECT_TRUE(m._aud->ignoreListenerPause());
  sh::ZQ_MusicSetting& s = MakeSettings();
  engine_->Frame();
  EXPECT_TRUE(log.Has("BGM 开启"));
  // The fallback -1 differs from both stored states, 0 and 1, so reading 1 proves that the first
  // run wrote the key.
  EXPECT_EQ(eng::Preferences::GetInt("BGM_TYPE", -1), 1);
  EXPECT_TRUE(s._BGMController->isOn());
  EXPECT_EQ(s._volumeSlider->maxValue(), 10);
  EXPECT_EQ(s._volumeSlider->value(), 6);
  EXPECT_EQ(s._volumeValue->text, "音量：6");
  // Step 6 on a slider that ends at 10 gives the audio source 6 / 10 = 0.6.
  EXPECT_FLOAT_EQ(m._aud->volume(), 0.6f);
  EXPECT_TRUE(eng::Engine::Get().IsPersistent(m.gameObject()));
}

TEST_F(Music, SwitchingOffIsRememberedAndTheVolumeTakesWholeSteps) {
  ZQ_BgmManager& m = MakeBgm();
  sh::ZQ_MusicSetting& s = MakeSettings();
  engine_->Frame();
  // Capturing begins after the first frame, so the line logged at startup is not in it and the
  // check below sees the answer to the toggle.
  eng::LogCapture log;
  s._BGMController->SetIsOn(false);
  EXPECT_TRUE(log.Has("BGM 关闭"));
  EXPECT_EQ(eng::Preferences::GetInt("BGM_TYPE", -1), 0);
  // A fraction tells the two uses of the value apart: the stored step and the label drop to 7,
  // while the audio source gets 7.9 / 10 = 0.79.
  s._volumeSlider->SetValue(7.9f);
  EXPECT_EQ(eng::Preferences::GetInt("BGM_VOLUME_TYPE", -1), 7);
  EXPECT_EQ(s._volumeValue->text, "音量：7");
  EXPECT_FLOAT_EQ(m._aud->volume(), 0.79f);

  // The next run starts silent with the toggle off and the stored volume.
  engine_.reset();
  // The objects behind m and s belonged to the engine just destroyed, so neither may be used from
  // here on; a new manager and screen are made below.
  engine_ = std::make_unique<eng::Engine>(Config());
  // Both keys are written before the new manager exists, so it finds them on its first read.
  // Setting them by hand keeps this half independent of what the first engine left behind.
  eng::Preferences::SetInt("BGM_TYPE", 0);
  eng::Preferences::SetInt("BGM_VOLUME_TYPE", 7);
  log.Clear();
  MakeBgm();
  sh::ZQ_MusicSetting& again = MakeSettings();
  engine_->Frame();
  EXPECT_TRUE(log.Has("BGM 关闭"));
  EXPECT_FALSE(log.Has("BGM 开启"));
  EXPECT_FALSE(again._BGMController->isOn());
  EXPECT_EQ(again._volumeValue->text, "音量：7");
}

TEST_F(Music, ASecondManagerGoesAwayAndSettingsWithoutAManagerDoNothing) {
  sh::ZQ_MusicSetting& alone = MakeSettings();
  // A marker that differs from the volume label: if the screen set itself up without a manager,
  // the first frame would overwrite it.
  alone._volumeValue->text = "scene text";
  engine_->Frame();
  EXPECT_EQ(alone._volumeValue->text, "scene text");
  ZQ_BgmManager& first = MakeBgm();
  eng::GameObject& second = eng::CreateObject("bgm2");
  second.AddComponent<ZQ_BgmManager>();
  // The Ref turns false once its object is destroyed, so it can still be asked after the frame
  // that removes the second manager, when the plain reference no longer may be used.
  eng::Ref<eng::GameObject> secondRef(&second);
  eng::LogCapture log;
  engine_->Frame();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(ZQ_BgmManager::instance.get(), &first);
  // The event is raised directly, without a toggle. It is static and shared by all managers, so a
  // destroyed one that was still subscribed would raise the count to 2.
  ZQ_BgmManager::BGM_OFF.Invoke();
  EXPECT_EQ(log.Count("BGM 关闭"), 1);  // the one manager answers, once
}

class HostControlled : public ChannelFixture {
 protected:
  // The order matters: the label child exists before Reset, which writes the button captions into
  // it, and TestValue is in place before a test activates the object, because it is sent to the
  // host at that moment.
  template <class T>
  T& Make(const std::string& testValue) {
    eng::GameObject& o = eng::CreateObject("line");
    // Switched off before the component is added, so the request to the host waits until the test
    // calls SetActive(true).
    o.SetActive(false);
    eng::CreateObject("Label", &o.transform()).AddComponent<eng::ui::Text>();
    auto& c = o.AddComponent<T>();
    c.Reset();
    c.TestValue = testValue;
    return c;
  }
};

TEST_F(HostControlled, EachAsksWhenShownAndHidesOnMinusOne) {
  eng::LogCapture log;
  auto& email = Make<sh::EmailManager>("t1");
  auto& more = Make<sh::MoreGameManager>("t2");
  auto& policy = Make<sh::PolicyManager>("t3");
  EXPECT_TRUE(log.Has("邮箱检测器已就绪"));
  EXPECT_TRUE(log.Has("邮箱管理器名字已重置"));
  EXPECT_TRUE(log.Has("更多精彩按钮文案已重置为“更多精彩”"));
  EXPECT_TRUE(log.Has("隐私政策按钮文案已重置为“隐私政策”"));
  EXPECT_EQ(more.gameObject().GetComponentInChildren<eng::ui::Text>(true)->text, "更多精彩");
  email.gameObject().SetActive(true);
  more.gameObject().SetActive(true);
  policy.gameObject().SetActive(true);
  // The arguments are the object's name after Reset, the method to call back and the TestValue
  // given to Make. TakeCalls also empties the record, so the later check sees the click alone.
  EXPECT_EQ(TakeCalls(), (Calls{"SetEmail(ZQ_EmailManager,setEmail,t1)", "SetMoreGame(ZQ_MoreGameManager,setMoreGame,t2)",
                                "SetPolicy(ZQ_PolicyManager,setPolicy,t3)"}));

  // The answers are addressed by the same object and method names that the requests carried. The
  // value "1" keeps its button, "-1" hides the object, and other text is shown.
  eng::Host::SendCallback("ZQ_EmailManager", "setEmail", "kefu");
  eng::Host::SendCallback("ZQ_MoreGameManager", "setMoreGame", "1");
  eng::Host::SendCallback("ZQ_PolicyManager", "setPolicy", "-1");
  engine_->Frame();
  EXPECT_EQ(email.EmailNum->text, "客服邮箱：kefu" + email.mailDomain);
  EXPECT_TRUE(more.gameObject().activeSelf());
  EXPECT_FALSE(policy.gameObject().activeSelf());
  EXPECT_TRUE(log.Has("隐藏ZQ_PolicyManager"));

  eng::ui::PointerEventData data;
  // The handler is called directly, so no canvas, raycast or event system is needed.
  more.OnPointerClick(data);
  EXPECT_EQ(TakeCalls(), Calls{"MoreGame()"});
}

TEST_F(HostControlled, AccountDeletionAsksTheHostOrExplainsWhatIsMissing) {
  eng::GameObject& o = eng::CreateObject("button");
  eng::CreateObject("Label", &o.transform()).AddComponent<eng::ui::Text>();
  auto& clean = o.AddComponent<sh::CleanPackageData>();
  clean.Reset();
  EXPECT_EQ(o.name(), "ZQ_LogOutButton");
  EXPECT_EQ(o.GetComponentInChildren<eng::ui::Text>()->text, "注销账号");
  eng::ui::PointerEventData data;
  clean.OnPointerClick(data);
  EXPECT_EQ(TakeCalls(), Calls{"CleanPackageData()"});
  eng::LogCapture log;
  // The host reports back to the button by name. With a host installed, neither the click nor this
  // callback is expected to leave a log line.
  eng::Host::SendCallback("ZQ_LogOutButton", "CleanPackageCallBack", "");
  engine_->Frame();
  EXPECT_TRUE(log.lines().empty());
  // An empty host takes the place of the recording one, so the same click now logs an explanation
  // naming the object and method to call back.
  InstallHost({});
  clean.OnPointerClick(data);
  EXPECT_TRUE(log.Has(
      "CleanPackageData\n如果游戏内有需要因此清理的游戏数据，请回调(\"ZQ_LogOutButton\",\"CleanPackageCallBack\",\"\")"));
}

TEST_F(HostControlled, VideoIconsFollowTheEventWhileEnabled) {
  eng::GameObject& o = eng::CreateObject("icon");
  eng::GameObject& child = eng::CreateObject("Icon", &o.transform());
  auto& icon = o.AddComponent<sh::PlayVideoIcon>();
  icon.Reset();
  EXPECT_EQ(o.name(), "ZQ_PlayVideoIconManager");
  // The first frame hides the child, not the icon object itself, so the component stays active and
  // can still hear the event.
  engine_->Frame();
  EXPECT_FALSE(child.activeSelf());
  sh::PlayVideoIcon::ShowVideoIcon(true);
  EXPECT_TRUE(child.activeSelf());
  // A disabled component no longer follows the event: the child keeps the state it had, shown,
  // although false is sent.
  icon.SetEnabled(false);
  sh::PlayVideoIcon::ShowVideoIcon(false);
  EXPECT_TRUE(child.activeSelf());
}

TEST(BadWords, EmptyPiecesAreDroppedSoNotEveryTextIsRefused) {
  struct Case {
    const char* file;
    std::vector<std::string> words;
  };
  // The separators are the ideographic comma, the ASCII comma and the line break, and a carriage
  // return does not stay attached to a word. An empty string is contained in every text, so a
  // single empty piece in the list would make each text count as bad. A file of nothing but
  // separators therefore gives an empty list.
  const Case cases[] = {
      {"a、b,c\nd", {"a", "b", "c", "d"}},
      {"a,,b", {"a", "b"}},
      {"a,b,", {"a", "b"}},
      {"a\n\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"", {}},
      {"、,\n", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(sh::BadWordTest::SplitWords(c.file), c.words) << c.file;
}

class BadWordChecker : public ChannelFixture {};

TEST_F(BadWordChecker, ChecksWithTheGameWordListAndLogsEachStep) {
  eng::LogCapture log;
  // No checker exists yet, so this one call creates it, loads the file and builds the list, which
  // accounts for the six lines below. The bad word sits inside a longer text and is still found.
  EXPECT_TRUE(sh::BadWordTest::HaveBadWord("你这个笨蛋啊"));
  for (const char* line : {"敏感词检测器不存在，创建敏感词检测器", "敏感词检测器已就绪", "没有加载屏蔽词文件",
                           "屏蔽词文件加载成功", "没有加载屏蔽词列表", "屏蔽词列表加载成功"})
    EXPECT_TRUE(log.Has(line)) << line;
  // Cleared so that the lines expected further down, which say that checker, file and list are
  // already there, can come only from the later calls.
  log.Clear();
  EXPECT_FALSE(sh::BadWordTest::HaveBadWord("Stickman"));
  EXPECT_FALSE(sh::BadWordTest::HaveBadWord(""));
  EXPECT_TRUE(sh::BadWordTest::IsBadWord("idiot"));
  // IsBadWord compares the whole text with the list: "idiot" matches, "idiots" does not, although
  // it contains the word.
  EXPECT_FALSE(sh::BadWordTest::IsBadWord("idiots"));
  EXPECT_TRUE(sh::BadWordTest::IsNotBadWord(""));
  EXPECT_TRUE(log.Has("敏感词检测器已创建"));
  EXPECT_TRUE(log.Has("已加载屏蔽词文件"));
  EXPECT_TRUE(log.Has("已加载屏蔽词列表"));
  ASSERT_TRUE(sh::BadWordTest::instance);
  EXPECT_EQ(sh::BadWordTest::instance->gameObject().name(), "BadWordTestManager");
  // The same rule as in the splitting test, now applied to the list the game really loads.
  for (const auto& w : sh::BadWordTest::instance->BadWordList) EXPECT_FALSE(w.empty());
}

}  // namespace
}  // namespace channeltest
