/*
 * Checks the order in which the engine calls a component's hooks, and what activation,
 * destruction, scene loads, prefabs and host messages do to objects. The components defined here
 * write entries such as "a.Awake" through Note into a list owned by the fixture, and the tests
 * compare that list with an expected sequence. Note reaches the list through a global pointer,
 * which the fixture sets before a test body and clears on destruction. Each test has its own
 * Engine, and time moves only when the test calls Frame or RunFrames, so a hook that waits for a
 * frame can be seen as not yet called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"

using namespace eng;

namespace {
// Global because the components are created by the engine and have no link to the fixture. It
// points to the list of the running test and is null in between.
std::vector<std::string>* g_calls = nullptr;

// With no list installed the note is dropped, which is what happens to the hooks that run while
// the engine is torn down.
void Note(const std::string& s) {
  if (g_calls) g_calls->push_back(s);
}

// The per-frame hooks only count, so the list stays short enough to compare as a whole. The tag is
// read when a hook runs: on an active object AddComponent wakes the component before the test can
// set the tag, and that entry is plain ".Awake".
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
  // This body runs before the members are destroyed, so OnDestroy calls made by the dying engine
  // find a null pointer. The engine is also declared after the list and therefore goes first.
  ~LifecycleTest() override { g_calls = nullptr; }
};
}  // namespace

TEST_F(LifecycleTest, SceneBuildWakesEverythingBeforeAnyStart) {
  // The builder runs to its end before any Awake, and everything is awake when LoadSceneNow
  // returns. Start still waits for the first frame.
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
  // With a fixed step of 0.02 s, 0.05 s holds two whole steps and half of a third, hence one
  // Update and two FixedUpdates.
  engine.Frame(0.05);  // two fixed steps
  EXPECT_EQ(calls.back(), "r.Start");
  EXPECT_EQ(r.updates, 1);
  EXPECT_EQ(r.fixedUpdates, 2);
}

namespace {
// Where in the frame a new component is made.
enum class SpawnAt { Input, Post, Update, LateUpdate, FixedUpdate, FixedRoutine, StartOfStart, EndOfFrame };

// Says "step" on every physics step and can make something in its input phase.
struct StepNotes : EngineModule {
  std::function<void()> onInput;
  void FrameBegin() override {
    // The callback is taken out before it is called, so it runs in one frame only.
    if (auto f = std::exchange(onInput, nullptr)) f();
  }
  void PhysicsStep(float) override { Note("step"); }
};

void MakeSpawned() {
  // Holds Awake back until the end of this function. Without it the component would wake before
  // its tag is set, and the search for "s.Awake" would find nothing.
  Engine::BuildScope build;  // named before its Awake
  CreateObject("spawned").AddComponent<Recorder>().tagName = "s";
}

// Makes the spawned component once, from the phase it is told; `depth` spawners deep when the
// phase is a Start (a spawner whose Start makes a spawner whose Start makes the component).
struct Spawner : Component {
  SpawnAt at = SpawnAt::Update;
  int depth = 0;
  bool done = false;
  // True on the first call and false afterwards, so a phase that comes round each frame still
  // makes one component.
  bool Once() { return !std::exchange(done, true); }
  void Start() override {
    if (at == SpawnAt::StartOfStart && Once()) {
      if (depth > 0) {
        // The new spawner's fields can be set after AddComponent because they are first read in
        // its Start. With depth 2 the chain is three spawners long: 2, 1, 0, and the last one
        // makes the component.
        auto& next = CreateObject("spawner").AddComponent<Spawner>();
        next.at = at;
        next.depth = depth - 1;
      } else {
        MakeSpawned();
      }
    }
    if (at == SpawnAt::FixedRoutine) StartRoutine(InStep());
    if (at == SpawnAt::EndOfFrame) StartRoutine(AtEnd());
  }
  void Update() override {
    if (at == SpawnAt::Update && Once()) MakeSpawned();
    // The work is queued from Update and carried out by the engine when it handles posted calls,
    // which is the phase under test.
    if (at == SpawnAt::Post && Once()) Engine::Get().PostToMainThread(MakeSpawned);
  }
  void LateUpdate() override {
    if (at == SpawnAt::LateUpdate && Once()) MakeSpawned();
  }
  void FixedUpdate() override {
    if (at == SpawnAt::FixedUpdate && Once()) MakeSpawned();
  }
  // Resumes inside a fixed step, so the component is made while the physics phase is already
  // running, the tightest place for the rule.
  Routine InStep() {
    co_await WaitFixedStep{};
    MakeSpawned();
  }
  Routine AtEnd() {
    co_await WaitEndOfFrame{};
    MakeSpawned();
  }
};
}  // namespace

// Whenever in a frame a component is made, its Start runs before the next physics step (which
// would otherwise move its bodies before Start set them up), and before its first Update.
TEST_F(LifecycleTest, EverythingMadeInAFrameStartsBeforeTheNextPhysicsStep) {
  const SpawnAt phases[] = {SpawnAt::Input,       SpawnAt::Post,         SpawnAt::Update,
                            SpawnAt::LateUpdate,  SpawnAt::FixedUpdate,  SpawnAt::FixedRoutine,
                            SpawnAt::StartOfStart, SpawnAt::EndOfFrame};
  auto& notes = engine.AddModule<StepNotes>();
  for (double frame : {0.01, 0.02, 0.05}) {  // half a step, one step, two and a half steps
    for (SpawnAt at : phases) {
      for (int depth : {0, 2}) {
        // Depth matters only for creation from Start, so the other phases run once per frame
        // length.
        if (depth > 0 && at != SpawnAt::StartOfStart) continue;
        SCOPED_TRACE(testing::Message() << "frame " << frame << " s, phase " << static_cast<int>(at) << ", depth "
                                        << depth);
        calls.clear();
        if (at == SpawnAt::Input) {
          notes.onInput = MakeSpawned;
        } else {
          auto& spawner = CreateObject("spawner").AddComponent<Spawner>();
          spawner.at = at;
          spawner.depth = depth;
        }
        Ref<Recorder> spawned;
        // Not every phase comes in the first frame: at 0.01 s a physics step falls due in every
        // second one. Ten frames bound the wait if nothing is ever made.
        for (int i = 0; i < 10 && !spawned; ++i) {
          engine.Frame(frame);
          if (GameObject* o = engine.FindObject("spawned")) spawned = Ref<Recorder>(o->GetComponent<Recorder>());
        }
        ASSERT_TRUE(spawned) << "nothing was made";
        // Two more frames, so that a component made at the very end of a frame also gets its Start
        // and an Update. At 0.01 s they add up to one physics step.
        engine.Frame(frame);
        engine.Frame(frame);
        const auto awake = std::find(calls.begin(), calls.end(), "s.Awake");
        ASSERT_NE(awake, calls.end());
        const auto start = std::find(awake, calls.end(), "s.Start");
        ASSERT_NE(start, calls.end()) << "never started";
        // std::find returns the end of the range it was given, here start, when no "step" lies
        // between Awake and Start.
        EXPECT_EQ(std::find(awake, start, "step"), start) << "a physics step ran before Start";
        EXPECT_GT(spawned->updates, 0);
        for (const char* name : {"spawned", "spawner"})
          while (GameObject* o = engine.FindObject(name)) engine.DestroyImmediate(o);
      }
    }
  }
}

TEST_F(LifecycleTest, DeferredDestroyEmptiesRefsAtFrameEndAndCallsOnDestroyOnce) {
  auto& go = CreateObject("doomed");
  auto& r = go.AddComponent<Recorder>();
  r.tagName = "d";
  Ref<GameObject> ref(go);
  Ref<Recorder> cref(r);
  Destroy(&go);
  // Asking twice before the frame ends is allowed and must not lead to a second OnDestroy.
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
  // Drops the notes of waking, made before the tag was set, so the next comparison holds only the
  // effect of SetActive.
  calls.clear();
  parent.SetActive(false);
  // The child's own switch stays on while the parent is off, which is why it comes back by itself
  // when the parent does.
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
  // On an inactive object AddComponent does not wake the component, so the tag set on the next
  // line is already there when Awake runs.
  auto& r = go.AddComponent<Recorder>();
  r.tagName = "l";
  EXPECT_TRUE(calls.empty());
  go.SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"l.Awake", "l.OnEnable"}));
}

namespace {
// In its Update, switches another component's object or the component itself on or off.
struct Switcher : Component {
  std::function<void()> onUpdate;
  void Update() override {
    // Noted before the change is made, so the entry marks where in the pass the switch happened.
    Note("switcher");
    if (onUpdate) onUpdate();
  }
};
struct Logger : Component {
  std::string tagName;
  void Update() override { Note(tagName); }
};
}  // namespace

// The per-frame pass calls, in creation order, exactly the running components: one switched on
// (activated or enabled) by an earlier call of the same pass is called in that pass, one switched
// off is not, and components that never do anything in Update drop out without changing that.
TEST_F(LifecycleTest, APassCallsWhatAnEarlierCallOfItSwitchedOnAndSkipsWhatItSwitchedOff) {
  // Created first, so its Update comes before those of a, b and c, and a change it makes can
  // affect them in the same pass.
  auto& switcher = CreateObject("switcher").AddComponent<Switcher>();
  std::vector<Logger*> loggers;
  for (const char* name : {"a", "b", "c"}) {
    GameObject& o = CreateObject(name);
    // Filler that overrides no Update: the engine may leave it out of the pass, and the order of
    // the remaining components must not shift when it does.
    for (int i = 0; i < 20; ++i) o.AddComponent<Component>();  // never anything to do in Update
    auto& l = o.AddComponent<Logger>();
    l.tagName = name;
    loggers.push_back(&l);
  }
  engine.RunFrames(3);  // everyone has started
  loggers[1]->gameObject().SetActive(false);
  loggers[2]->SetEnabled(false);
  engine.RunFrames(2);
  calls.clear();
  engine.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"switcher", "a"}));

  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> sameFrame, nextFrame;
  };
  // The cases build on each other and can't be reordered. The running set starts as a, then goes a
  // b, a b c, b c, c, and finally a c, with b still off. A returning component takes its old place
  // by creation order, not the end.
  const Case cases[] = {
      {"b's object is activated", [&] { loggers[1]->gameObject().SetActive(true); }, {"switcher", "a", "b"},
       {"switcher", "a", "b"}},
      {"c is enabled", [&] { loggers[2]->SetEnabled(true); }, {"switcher", "a", "b", "c"},
       {"switcher", "a", "b", "c"}},
      {"a is disabled", [&] { loggers[0]->SetEnabled(false); }, {"switcher", "b", "c"}, {"switcher", "b", "c"}},
      {"b's object is deactivated", [&] { loggers[1]->gameObject().SetActive(false); }, {"switcher", "c"},
       {"switcher", "c"}},
      {"a comes back", [&] { loggers[0]->SetEnabled(true); }, {"switcher", "a", "c"}, {"switcher", "a", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    switcher.onUpdate = c.change;
    calls.clear();
    engine.Frame();
    EXPECT_EQ(calls, c.sameFrame);
    // The second frame runs without a change, to show that the result of the first one lasts.
    switcher.onUpdate = nullptr;
    calls.clear();
    engine.Frame();
    EXPECT_EQ(calls, c.nextFrame);
  }
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneLoad) {
  engine.scenes().LoadSceneNow("one", [](Scene&) {
    DontDestroyOnLoad(CreateObject("keeper"));
    CreateObject("local");
  });
  // Refs and not plain pointers, because the second load destroys one of the two objects and the
  // test asks about it afterwards.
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
  // Scale, then rotation, then position: (1, 0, 0) becomes (2, 0, 0), turned by 90 degrees (0, 2,
  // 0), and moved (10, 2, 0). The inverse undoes this in the opposite order.
  Vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(Z(child.transform().rotation()), 90, 1e-3);
  Vec3 back = parent.transform().InverseTransformPoint(p);
  EXPECT_NEAR(back.x, 1, 1e-5);
  // Re-parenting keeps the world pose.
  child.transform().SetParent(nullptr);
  EXPECT_NEAR(child.transform().position().y, 2, 1e-5);
  // The child keeps its turn of 90 degrees after leaving the parent, so its up direction (0, 1, 0)
  // points to (-1, 0, 0).
  Vec3 up = child.transform().up();
  EXPECT_NEAR(up.x, -1, 1e-5);
}

TEST_F(LifecycleTest, PrefabInstancesAreNamedLikeThePrefabAndBuiltBeforeAwake) {
  // The builder fills the root before anything wakes, so the tag already shows in "dust.Awake".
  // The position is not the builder's business; Instantiate sets it.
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
  // The component was awake before this, so the searches below skip it for being inactive now and
  // not for never having started.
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
  // Posting from another thread only queues the message. The handler runs inside Frame on the main
  // thread, so it can write to a local variable without a lock. The join makes sure the message is
  // queued before that frame begins.
  std::thread t([&] { engine.PostMessage("ZQ_RewardManager", "RewardCallBack", "ok"); });
  t.join();
  EXPECT_TRUE(got.empty());
  engine.Frame();
  EXPECT_EQ(got, "ok");
}
