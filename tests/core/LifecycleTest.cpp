#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"

using namespace eng;

namespace {
std::vector<std::string>* g_calls = nullptr;

void Note(const std::string& s) {
  if (g_calls) g_calls->push_back(s);
}

struct Recorder : Component {
  std::string tagName;
  void Awake() override { Note(tagName + ".Awake"); }
  void OnEnable() override { Note(tagName + ".OnEnable"); }
  void Start() override { Note(tagName + ".Start"); }
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDisable() override { Note(tagName + ".OnDisable"); }
  void OnDestroy() override { Note(tagName + ".OnDestroy"); }
  int updates = 0, fixedUpdates = 0;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  std::vector<std::string> calls;
  Engine engine;
  ~LifecycleTest() override { g_calls = nullptr; }
};
}  // namespace

TEST_F(LifecycleTest, SceneBuildWakesEverythingBeforeAnyStart) {
  engine.scenes().LoadSceneNow("test", [](Scene&) {
    auto& a = CreateObject("a").AddComponent<Recorder>();
    a.tagName = "a";  // fields set by the builder are visible in Awake
    auto& b = CreateObject("b").AddComponent<Recorder>();
    b.tagName = "b";
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  engine.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start"}));
}

TEST_F(LifecycleTest, StartComesBeforeFirstUpdateAndFixedUpdate) {
  auto& r = CreateObject("r").AddComponent<Recorder>();
  r.tagName = "r";
  EXPECT_EQ(r.updates, 0);
  engine.Frame(0.05);  // two fixed steps
  EXPECT_EQ(calls.back(), "r.Start");
  EXPECT_EQ(r.updates, 1);
  EXPECT_EQ(r.fixedUpdates, 2);
}

TEST_F(LifecycleTest, DeferredDestroyEmptiesRefsAtFrameEndAndCallsOnDestroyOnce) {
  auto& go = CreateObject("doomed");
  auto& r = go.AddComponent<Recorder>();
  r.tagName = "d";
  Ref<GameObject> ref(go);
  Ref<Recorder> cref(r);
  Destroy(&go);
  Destroy(&go);
  EXPECT_TRUE(ref);  // still there until the frame ends
  engine.Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "d.OnDestroy"), 1);
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndReactivationEnablesThem) {
  auto& parent = CreateObject("p");
  auto& child = CreateObject("c", &parent.transform());
  auto& r = child.AddComponent<Recorder>();
  r.tagName = "c";
  calls.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
  engine.Frame();
  EXPECT_EQ(r.updates, 0);
  parent.SetActive(true);
  EXPECT_EQ(calls.back(), "c.OnEnable");
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesOnActivation) {
  auto& go = CreateObject("late");
  go.SetActive(false);
  auto& r = go.AddComponent<Recorder>();
  r.tagName = "l";
  EXPECT_TRUE(calls.empty());
  go.SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"l.Awake", "l.OnEnable"}));
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneLoad) {
  engine.scenes().LoadSceneNow("one", [](Scene&) {
    DontDestroyOnLoad(CreateObject("keeper"));
    CreateObject("local");
  });
  Ref<GameObject> keeper(GameObject::Find("keeper"));
  Ref<GameObject> local(GameObject::Find("local"));
  engine.scenes().LoadSceneNow("two", [](Scene&) {});
  EXPECT_TRUE(keeper);
  EXPECT_FALSE(local);
  EXPECT_EQ(engine.scenes().activeScene().name(), "two");
}

TEST_F(LifecycleTest, TransformsComposeAndConvert) {
  auto& parent = CreateObject("p");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetRotation(Rz(90));
  parent.transform().SetLocalScale({2, 2, 2});
  auto& child = CreateObject("c", &parent.transform());
  child.transform().SetLocalPosition({1, 0, 0});
  Vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(Z(child.transform().rotation()), 90, 1e-3);
  Vec3 back = parent.transform().InverseTransformPoint(p);
  EXPECT_NEAR(back.x, 1, 1e-5);
  // Re-parenting keeps the world pose.
  child.transform().SetParent(nullptr);
  EXPECT_NEAR(child.transform().position().y, 2, 1e-5);
  Vec3 up = child.transform().up();
  EXPECT_NEAR(up.x, -1, 1e-5);
}

TEST_F(LifecycleTest, PrefabInstancesAreNamedLikeThePrefabAndBuiltBeforeAwake) {
  Prefab prefab{"Dust", [](GameObject& root) {
                  auto& r = root.AddComponent<Recorder>();
                  r.tagName = "dust";
                  CreateObject("child", &root.transform());
                }};
  GameObject& a = Instantiate(prefab, {1, 2, 0});
  EXPECT_EQ(a.name(), "Dust");
  EXPECT_EQ(a.transform().childCount(), 1);
  EXPECT_EQ(a.transform().position(), Vec3(1, 2, 0));
  EXPECT_EQ(calls, (std::vector<std::string>{"dust.Awake", "dust.OnEnable"}));
}

TEST_F(LifecycleTest, FindByTypeSkipsInactiveUnlessAsked) {
  auto& a = CreateObject("a");
  a.AddComponent<Recorder>().tagName = "a";
  a.SetActive(false);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
  EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, HostMessagesReachNamedObjectOnMainThread) {
  auto& go = CreateObject("ZQ_RewardManager");
  auto& r = go.AddComponent<Recorder>();
  std::string got;
  r.RegisterMessage("RewardCallBack", [&](const std::string& arg) { got = arg; });
  std::thread t([&] { engine.PostMessage("ZQ_RewardManager", "RewardCallBack", "ok"); });
  t.join();
  EXPECT_TRUE(got.empty());
  engine.Frame();
  EXPECT_EQ(got, "ok");
}
