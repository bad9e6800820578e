// The button hooks: every control of every loaded scene asks the host for the advertisement its
// classification gives, on top of its own handlers.
#include "channel/ADList.h"
#include "channel/ADTools.h"
#include "channel/NativeTestManager.h"
#include "channel/ShowADManager.h"
#include "channel/ZQADManager.h"
#include "content/channel/ChannelContent.h"
#include "channel/TouchDetection.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/channel/ChannelFixture.h"

namespace channeltest {
namespace {

using eng::Input::KeyCode;
using sh::ADType;
using sh::ShowADManager;

// Drives the hooks from scene load to host request. A test makes the manager, fills in the
// classification, loads a scene of bare buttons, then presses one by name and compares the calls
// that reached the host. The lists are compared whole and in order, so an extra, missing or
// swapped request fails. Classify writes into the static table ShowADManager::_ADList, and the
// tests here call it only after MakeManager.
class ButtonHooks : public ChannelFixture {
 protected:
  void SetUp() override {
    ChannelFixture::SetUp();
    sh::content::RegisterChannelPrefabs();
  }
  // The channel layer's manager object, as the game makes it before the first scene.
  ShowADManager& MakeManager() {
    // The name "x" is a throwaway: once the manager is set up the object is called ZQ_ADManager.
    // Only ZQADManager is added by hand, so the ShowADManager fetched below must have come along
    // with it or with its Reset().
    eng::GameObject& o = eng::CreateObject("x");
    o.AddComponent<sh::ZQADManager>().Reset();
    return *o.GetComponent<ShowADManager>();
  }
  // Loads a scene holding buttons with these names.
  void LoadScene(const std::string& name, std::vector<std::string> buttons) {
    engine_->scenes().LoadSceneNow(name, [buttons](eng::Scene&) {
      for (const auto& b : buttons) eng::CreateObject(b).AddComponent<eng::ui::Button>();
    });
  }
  // Finds the button by its current name, so a renamed control has to be pressed under its new
  // name.
  static eng::ui::Button& ButtonNamed(const std::string& name) {
    eng::GameObject* o = eng::GameObject::Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<eng::ui::Button>();
  }
  // Takes the recorded calls along with the press, so each result holds this press alone and the
  // next check starts empty.
  Calls Press(const std::string& name) {
    ButtonNamed(name).Press();
    return TakeCalls();
  }
  static void Classify(ADType type, const std::string& name) { ShowADManager::_ADList->list(type).Add(name); }
};

TEST_F(ButtonHooks, TheGameAssetClassifiesTheRewardedButtons) {
  auto list = sh::ADList::Load();
  EXPECT_TRUE(list->list(ADType::激励广告的按钮).Contains("Rewarded Video Button"));
  EXPECT_TRUE(list->list(ADType::游戏操作的按钮).Contains("Restart Button"));
  // Pins the entry's position as well as its content: the name in the table and the enum value
  // must both belong to index 6.
  EXPECT_EQ(list->按钮列表[6].name, "激励广告的按钮");
  EXPECT_EQ(list->按钮列表[6].adType(), ADType::激励广告的按钮);
  EXPECT_EQ(sh::ADList::Load().get(), list.get());  // one shared table
}

TEST_F(ButtonHooks, BrokenTablesAreLoggedAndLoseNothing) {
  eng::LogCapture log;
  sh::ADList table;
  EXPECT_FALSE(table.FromJson("{ not json", "btnManager.json"));
  EXPECT_TRUE(log.Contains("btnManager.json is not a JSON object"));
  // One table with three kinds of damage: a number among the names, an unknown list and a string
  // in place of an array. Parsing still returns true, and "B", which follows the bad 3, is kept.
  EXPECT_TRUE(table.FromJson(R"({"按钮列表": {"游戏操作的按钮": ["A", 3, "B"], "Nonsense": ["C"], "激励广告的按钮": "D"}})",
                             "t"));
  EXPECT_EQ(table.list(ADType::游戏操作的按钮).按钮列表, (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(log.Contains("unknown list 'Nonsense' skipped"));
  EXPECT_TRUE(log.Contains("list '激励广告的按钮' is not an array"));
  // The names under an unknown key must not end up in some other list.
  for (const auto& l : table.按钮列表) EXPECT_FALSE(l.Contains("C"));
}

TEST_F(ButtonHooks, EverySceneIsHookedWhenItLoadsAndEachControlOnce) {
  eng::LogCapture log;
  ShowADManager& manager = MakeManager();
  EXPECT_TRUE(log.Has("按钮检测器已就绪"));
  EXPECT_TRUE(log.Has("广告管理器已就绪"));
  EXPECT_EQ(manager.gameObject().name(), "ZQ_ADManager");
  // Made before the first scene and kept through three loads, so it meets the hooking three times.
  eng::GameObject& keeper = eng::CreateObject("Kept Button");
  eng::DontDestroyOnLoad(keeper);
  int own = 0;
  keeper.AddComponent<eng::ui::Button>().onClick.AddPersistentListener([&] { ++own; });

  LoadScene("First", {"Play Button"});
  EXPECT_TRUE(log.Has("新场景已加载，场景名字First"));
  EXPECT_EQ(Press("Play Button"), Calls{"ShowADOnAnyWhere()"});
  LoadScene("Second", {"Other Button"});
  LoadScene("Third", {"Other Button"});
  EXPECT_TRUE(log.Has("新场景已加载，场景名字Third"));
  EXPECT_EQ(Press("Other Button"), Calls{"ShowADOnAnyWhere()"});
  // A control that outlives the scenes is hooked once, not once per scene.
  EXPECT_EQ(Press("Kept Button"), Calls{"ShowADOnAnyWhere()"});
  // The control's own listener ran exactly once, so the hook is added beside it and neither
  // replaces nor repeats it.
  EXPECT_EQ(own, 1);
  // Two are left: the kept button and the third scene's "Other Button". Those of the first two
  // scenes are no longer in the list.
  EXPECT_EQ(manager._allButton.size(), 2u);
  EXPECT_TRUE(eng::Engine::Get().IsPersistent(manager.gameObject()));

  // The name is read at the press.
  ButtonNamed("Other Button").gameObject().SetName("Restart Button");
  Classify(ADType::游戏操作的按钮, "Restart Button");
  EXPECT_EQ(Press("Restart Button"), Calls{"ShowADOnPlay()"});
}

TEST_F(ButtonHooks, ASceneThatIsStillLoadingIsHookedOnceWhenDone) {
  eng::LogCapture log;
  engine_->scenes().LoadSceneNow("Slow", [this](eng::Scene&) {
    MakeManager();  // wakes while its scene is still being built
    // Created after the manager wakes, so hooking only at that moment would miss it.
    eng::CreateObject("Late Button").AddComponent<eng::ui::Button>();
  });
  // Leaves time for a second, delayed hooking to show up. One log line and one call per press mean
  // there was none.
  engine_->RunGameSeconds(1.0);
  EXPECT_EQ(log.Count("新场景已加载，场景名字Slow"), 1);
  EXPECT_EQ(Press("Late Button"), Calls{"ShowADOnAnyWhere()"});
}

TEST_F(ButtonHooks, TheClassificationDecidesWhatAPressAsksFor) {
  MakeManager();
  struct Case {
    const char* name;
    std::vector<ADType> lists;
    Calls expected;
  };
  // The OPPO, VIVO and test requests come first and add up; the closing request is then chosen
  // separately. "OppoPlay" gives ShowOPPO and then ShowADOnPlay in place of the default, while
  // "QuietOppo" loses only the closing request and still asks for OPPO.
  const Case cases[] = {
      {"Plain", {}, {"ShowADOnAnyWhere()"}},
      {"Both", {ADType::OV都弹广告按钮}, {"ShowOPPO()", "ShowVIVO()", "ShowADOnAnyWhere()"}},
      {"OppoPlay", {ADType::OPPO广告的按钮, ADType::游戏操作的按钮}, {"ShowOPPO()", "ShowADOnPlay()"}},
      {"Vivo", {ADType::VIVO广告的按钮}, {"ShowVIVO()", "ShowADOnAnyWhere()"}},
      {"Native", {ADType::测试原生的按钮}, {"ShowTestNative()", "ShowADOnAnyWhere()"}},
      {"Inter", {ADType::测试插屏的按钮}, {"ShowTestChaPing()", "ShowADOnAnyWhere()"}},
      {"Reward", {ADType::激励广告的按钮}, {}},
      {"Quiet", {ADType::不接广告的按钮}, {}},
      {"QuietOppo", {ADType::OPPO广告的按钮, ADType::不接广告的按钮}, {"ShowOPPO()"}},
  };
  std::vector<std::string> names;
  for (const Case& c : cases) {
    names.push_back(c.name);
    for (ADType t : c.lists) Classify(t, c.name);
  }
  LoadScene("Table", names);
  for (const Case& c : cases) EXPECT_EQ(Press(c.name), c.expected) << c.name;
}

TEST_F(ButtonHooks, HeldKeysReclassifyBeforeTheDispatch) {
  MakeManager();
  LoadScene("Keys", {"Target"});
  eng::Input::ScriptKey(KeyCode::A, true);
  eng::Input::ScriptKey(KeyCode::O, true);
  engine_->Frame();
  EXPECT_EQ(Press("Target"), (Calls{"ShowOPPO()", "ShowADOnAnyWhere()"}));
  EXPECT_EQ(Press("Target"), (Calls{"ShowOPPO()", "ShowADOnAnyWhere()"}));  // added once
  EXPECT_EQ(ShowADManager::_ADList->list(ADType::OPPO广告的按钮).按钮列表, std::vector<std::string>{"Target"});
  // Lets go of A and O; still held, they would go on putting the target into the OPPO list.
  eng::Input::ClearScript();
  // With the OPPO entry from before, the target now stands in three lists. Dispatching before the
  // removal would still give ShowOPPO.
  Classify(ADType::游戏操作的按钮, "Target");
  Classify(ADType::不接广告的按钮, "Target");
  eng::Input::ScriptKey(KeyCode::T, true);
  eng::Input::ScriptKey(KeyCode::D, true);
  engine_->Frame();
  // Taken out of every list first, so this very press takes the default branch.
  EXPECT_EQ(Press("Target"), Calls{"ShowADOnAnyWhere()"});
  for (const auto& l : ShowADManager::_ADList->按钮列表) EXPECT_FALSE(l.Contains("Target")) << l.name;
}

TEST_F(ButtonHooks, RefreshHooksTheControlsMadeSinceAfterASecond) {
  MakeManager();
  LoadScene("Refresh", {"Refresher"});
  Classify(ADType::更新列表的按钮, "Refresher");
  // Made after the scene's hooking has passed, so only a refresh can reach this toggle.
  eng::GameObject& late = eng::CreateObject("Late");
  late.AddComponent<eng::ui::Toggle>();
  eng::LogCapture log;
  EXPECT_EQ(Press("Refresher"), Calls{"ShowADOnAnyWhere()"});
  EXPECT_TRUE(log.Has("更新列表"));
  // The values go false, true, false through the test, so each later call is a real change from
  // the one before.
  late.GetComponent<eng::ui::Toggle>()->SetIsOn(false);
  EXPECT_EQ(TakeCalls(), Calls{});  // not yet
  engine_->RunGameSeconds(1.1);
  late.GetComponent<eng::ui::Toggle>()->SetIsOn(true);
  EXPECT_EQ(TakeCalls(), Calls{"ShowADOnAnyWhere()"});
  EXPECT_EQ(ShowADManager::_instance->_allToggle.size(), 1u);
  // Refreshing again hooks nothing twice.
  Press("Refresher");
  engine_->RunGameSeconds(1.1);
  late.GetComponent<eng::ui::Toggle>()->SetIsOn(false);
  EXPECT_EQ(TakeCalls(), Calls{"ShowADOnAnyWhere()"});
}

TEST_F(ButtonHooks, TouchedCollidersAreDispatchedByNameAndReported) {
  MakeManager();
  eng::GameObject& camera = eng::CreateObject("Main Camera");
  auto& cam = camera.AddComponent<eng::Camera>();
  camera.transform().SetPosition({0, 0, -10});
  eng::GameObject& box = eng::CreateObject("Crate");
  // The crate has a collider and no button: its request can come only from the touch, looked up by
  // name in the same lists.
  box.AddComponent<eng::BoxCollider>().SetSize({1, 1, 1});
  Classify(ADType::OPPO广告的按钮, "Crate");
  eng::CreateObject("touch").AddComponent<sh::TouchDetection>();
  engine_->RunFrames(2);
  // Projecting the crate's centre through the camera keeps the touch on it whatever the screen
  // size.
  const eng::Vec3 at = cam.WorldToScreenPoint({0, 0, 0});
  eng::Input::ScriptTouch(0, {at.x, at.y}, true);
  engine_->Frame();
  EXPECT_EQ(TakeCalls(), (Calls{"ShowOPPO()", "ShowADOnAnyWhere()"}));
  ASSERT_TRUE(sh::NativeTestManager::instance);
  EXPECT_EQ(sh::NativeTestManager::instance->_infoText->text, "1你点击到了这些按钮：\nCrate;\n");
  // The touch ends first, so that the panel text checked next comes from the P key.
  eng::Input::ScriptTouch(0, {at.x, at.y}, false);
  engine_->Frame();

  eng::LogCapture log;
  eng::Input::ScriptKey(KeyCode::P, true);
  engine_->Frame();
  EXPECT_TRUE(log.Has("Camera 1 Name:Main Camera"));
  EXPECT_EQ(sh::NativeTestManager::instance->_infoText->text, "正在使用的摄像机们为：\nMain Camera;");
}

TEST_F(ButtonHooks, PressReportsShowOnTheTestPanel) {
  sh::ADTools::PressButton("Play Button");
  ASSERT_TRUE(sh::NativeTestManager::instance);
  EXPECT_EQ(sh::NativeTestManager::instance->_infoText->text, "触发弹窗的对象名称为：Play Button");
  // Without a name the report falls back to "UnKnowObject", and the new text replaces the previous
  // one.
  sh::ADTools::PressButton();
  EXPECT_EQ(sh::NativeTestManager::instance->_infoText->text, "触发弹窗的对象名称为：UnKnowObject");
  sh::ADTools::PressButtonFinish("Play Button");
  EXPECT_TRUE(sh::ADTools::_isInited);
}

}  // namespace
}  // namespace channeltest
