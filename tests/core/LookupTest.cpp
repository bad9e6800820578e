// Scene-wide and per-object component lookups while components and objects come and go, and the
// per-frame calls of components that override only some hooks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

using namespace eng;

namespace {

struct Marker {  // an interface a component may also implement
  virtual ~Marker() = default;
  virtual int mark() const = 0;
};
struct Base : Component {};
struct Left : Base, Marker {
  int mark() const override { return 1; }
};
struct Right : Base {};
struct Other : Component {};

std::vector<std::string> Names(const std::vector<Base*>& v) {
  std::vector<std::string> out;
  for (Base* b : v) out.push_back(b->name());
  return out;
}

}  // namespace

TEST(LookupTest, SceneWideListsFollowCreationDestructionAndActivity) {
  Engine engine;
  CreateObject("l1").AddComponent<Left>();
  CreateObject("o1").AddComponent<Other>();
  GameObject& r1 = CreateObject("r1");
  Right& right1 = r1.AddComponent<Right>();
  EXPECT_EQ(Names(FindObjectsOfType<Base>()), (std::vector<std::string>{"l1", "r1"}));
  EXPECT_EQ(FindObjectsOfType<Left>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Other>().size(), 1u);

  // A component added later joins at the end; a component asked to go is left out at once, one
  // on an object asked to go when the frame ends.
  CreateObject("l2").AddComponent<Left>();
  GameObject& r3 = CreateObject("r3");
  r3.AddComponent<Right>();
  EXPECT_EQ(Names(FindObjectsOfType<Base>()), (std::vector<std::string>{"l1", "r1", "l2", "r3"}));
  Destroy(&right1);
  Destroy(&r3);
  EXPECT_EQ(Names(FindObjectsOfType<Base>()), (std::vector<std::string>{"l1", "l2", "r3"}));
  engine.Frame();
  EXPECT_EQ(Names(FindObjectsOfType<Base>()), (std::vector<std::string>{"l1", "l2"}));
  EXPECT_NE(GameObject::Find("r1"), nullptr);

  // Inactive objects count only when asked for.
  GameObject* l1 = GameObject::Find("l1");
  ASSERT_NE(l1, nullptr);
  l1->SetActive(false);
  EXPECT_EQ(Names(FindObjectsOfType<Base>()), (std::vector<std::string>{"l2"}));
  EXPECT_EQ(Names(FindObjectsOfType<Base>(true)), (std::vector<std::string>{"l1", "l2"}));
  EXPECT_EQ(FindObjectOfType<Base>()->name(), "l2");
  EXPECT_EQ(FindObjectOfType<Base>(true)->name(), "l1");

  // Destroyed at once, and a new one of another type in the freed place.
  engine.DestroyImmediate(l1);
  CreateObject("r2").AddComponent<Right>();
  EXPECT_EQ(Names(FindObjectsOfType<Base>(true)), (std::vector<std::string>{"l2", "r2"}));
  EXPECT_EQ(FindObjectOfType<Right>()->name(), "r2");
  EXPECT_EQ(FindObjectOfType<Left>()->name(), "l2");
}

TEST(LookupTest, ObjectLookupsOnComponentsOfSeveralTypes) {
  Engine engine;
  GameObject& o = CreateObject("o");
  o.AddComponent<Other>();
  Right& right = o.AddComponent<Right>();
  Left& left = o.AddComponent<Left>();
  EXPECT_EQ(o.GetComponent<Base>(), &right);  // the first that is one
  EXPECT_EQ(o.GetComponent<Left>(), &left);
  EXPECT_EQ(o.GetComponents<Base>().size(), 2u);
  // Across the hierarchy to an interface.
  Marker* marker = o.GetComponent<Marker>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->mark(), 1);
  EXPECT_EQ(dynamic_cast<Left*>(marker), &left);
  GameObject& child = CreateObject("child", &o.transform());
  Left& deep = child.AddComponent<Left>();
  EXPECT_EQ(o.GetComponentsInChildren<Left>().size(), 2u);
  EXPECT_EQ(child.GetComponentInParent<Right>(), &right);
  EXPECT_EQ(child.GetComponent<Right>(), nullptr);
  EXPECT_EQ(child.GetComponent<Base>(), &deep);
}

TEST(LookupTest, ObjectsDestroyedInTheMiddleLeaveTheOthersInOrder) {
  Engine engine;
  for (const char* n : {"a", "b", "c", "d", "e"}) CreateObject(n).SetTag("t");
  const size_t before = engine.objectCount();
  engine.DestroyImmediate(GameObject::Find("b"));
  Destroy(GameObject::Find("d"));
  EXPECT_EQ(engine.objectCount(), before - 1);
  engine.Frame();
  EXPECT_EQ(engine.objectCount(), before - 2);
  EXPECT_EQ(GameObject::Find("b"), nullptr);
  EXPECT_EQ(GameObject::Find("d"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("t")->name(), "a");
  std::vector<std::string> roots;
  for (GameObject* r : engine.FindAllRoots()) roots.push_back(r->name());
  EXPECT_EQ(roots, (std::vector<std::string>{"a", "c", "e"}));
  // Destroying more after the gaps closed finds the right ones.
  engine.DestroyImmediate(GameObject::Find("e"));
  engine.DestroyImmediate(GameObject::Find("a"));
  EXPECT_EQ(engine.objectCount(), before - 4);
  EXPECT_EQ(GameObject::Find("c")->name(), "c");
}

namespace {
struct Quiet : Component {};  // overrides no per-frame hook
struct Counting : Quiet {
  int updates = 0, late = 0, fixed = 0;
  void Update() override { ++updates; }
  void LateUpdate() override { ++late; }
  void FixedUpdate() override { ++fixed; }
};
struct OnlyLate : Component {
  int late = 0;
  void LateUpdate() override { ++late; }
};
}  // namespace

TEST(LookupTest, OverriddenHooksRunEveryFrameBesideComponentsThatOverrideNone) {
  EngineConfig config;
  config.headlessFrameTime = 0.02;  // one step a frame
  Engine engine(config);
  CreateObject("q").AddComponent<Quiet>();
  auto& counting = CreateObject("c").AddComponent<Counting>();
  auto& onlyLate = CreateObject("l").AddComponent<OnlyLate>();
  CreateObject("q2").AddComponent<Quiet>();
  engine.RunFrames(5);
  EXPECT_EQ(counting.updates, 5);
  EXPECT_EQ(counting.late, 5);
  EXPECT_EQ(counting.fixed, 5);
  EXPECT_EQ(onlyLate.late, 5);
  // Disabled and enabled again, it is called again.
  counting.SetEnabled(false);
  engine.RunFrames(2);
  counting.SetEnabled(true);
  engine.RunFrames(3);
  EXPECT_EQ(counting.updates, 8);
}

namespace {

// Forty component types, every third one also a Marker: more than a cast's table holds at first.
template <int N>
struct Kind : Component {};
template <int N>
struct MarkedKind : Component, Marker {
  int mark() const override { return N; }
};

template <int... N>
std::vector<Component*> MakeKinds(GameObject& o, std::integer_sequence<int, N...>) {
  std::vector<Component*> out;
  ((out.push_back(N % 3 == 0 ? static_cast<Component*>(&o.AddComponent<MarkedKind<N>>())
                             : static_cast<Component*>(&o.AddComponent<Kind<N>>()))),
   ...);
  return out;
}

}  // namespace

TEST(LookupTest, CastsAnswerAsTheDynamicCastForManyTypesAskedInAnyOrder) {
  Engine engine;
  GameObject& o = CreateObject("kinds");
  const std::vector<Component*> kinds = MakeKinds(o, std::make_integer_sequence<int, 40>{});
  Right& right = o.AddComponent<Right>();
  // Twice over in both orders, so that answers are both learnt and remembered across growth.
  for (int round = 0; round < 4; ++round) {
    for (size_t k = 0; k < kinds.size(); ++k) {
      Component* c = kinds[round % 2 ? kinds.size() - 1 - k : k];
      EXPECT_EQ(ComponentCast<Marker>(c), dynamic_cast<Marker*>(c)) << "round " << round << ", kind " << k;
      EXPECT_EQ(ComponentCast<Base>(c), nullptr);
    }
    EXPECT_EQ(ComponentCast<Base>(static_cast<Component*>(&right)), &right);
    EXPECT_EQ(ComponentCast<Marker>(static_cast<Component*>(&right)), nullptr);
  }
  EXPECT_EQ(o.GetComponent<MarkedKind<39>>(), kinds[39]);
  EXPECT_EQ(o.GetComponent<Kind<38>>(), kinds[38]);
}

namespace {
// The interface before the component (the component does not start the object), through a
// virtual base, and one level further down from a type that already has its answer.
struct MarkerFirst : Marker, Component {
  int mark() const override { return 2; }
};
struct MarkerVirtual : Component, virtual Marker {
  int mark() const override { return 3; }
};
struct LeftBelow : Left {
  int mark() const override { return 4; }
};
}  // namespace

TEST(LookupTest, CastsAcrossLandOnTheInterfaceWhereverTheObjectHoldsIt) {
  Engine engine;
  GameObject& o = CreateObject("layouts");
  std::vector<Component*> all = {&o.AddComponent<Left>(), &o.AddComponent<MarkerFirst>(),
                                 &o.AddComponent<MarkerVirtual>(), &o.AddComponent<LeftBelow>(),
                                 &o.AddComponent<MarkerFirst>(), &o.AddComponent<Other>()};
  // Asked again and again, so that the later rounds are answered from where the first found it.
  for (int round = 0; round < 3; ++round)
    for (Component* c : all) {
      Marker* m = ComponentCast<Marker>(c);
      ASSERT_EQ(m, dynamic_cast<Marker*>(c)) << "round " << round << ", " << typeid(*c).name();
      if (m) {
        EXPECT_EQ(m->mark(), dynamic_cast<Marker*>(c)->mark());
      }
    }
  EXPECT_EQ(ComponentCast<Marker>(all[1])->mark(), 2);
  EXPECT_EQ(ComponentCast<Marker>(all[3])->mark(), 4);
  EXPECT_EQ(o.GetComponent<Marker>(), dynamic_cast<Marker*>(all[0]));
}
