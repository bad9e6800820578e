/*
 * Tests small scene helpers: searches through parents and children, touch release, collision
 * events, following a target, saved poses and components reached through an interface. Tests build
 * their objects after creating an Engine, since CreateObject takes no engine argument. Effects
 * that belong to a frame, such as deferred destruction, scripted touches and following, are
 * checked after Frame() has run, while the other calls are checked straight away.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "foundation/ColliderEventSender.h"
#include "foundation/Follow.h"
#include "foundation/InterfaceEntity.h"
#include "foundation/QuillmarkExtensions.h"
#include "foundation/TransformInfo.h"

using namespace eng;
using sh::QuillmarkExtensions;

namespace {
struct Marker : Component {};
// Openable isn't a Component; Door joins the two. A Component pointer can therefore lead to an
// Openable only if the object behind it derives from both.
struct Openable {
  virtual ~Openable() = default;
  virtual int Open() = 0;
};
struct Door : Component, Openable {
  int Open() override { return 7; }
};
}  // namespace

TEST(QuillmarkExtensions, ParentSearchSkipsTheSourceUnlessAskedAndNeedsAParent) {
  Engine engine;
  GameObject& root = CreateObject("root");
  GameObject& mid = CreateObject("mid", &root.transform());
  GameObject& leaf = CreateObject("leaf", &mid.transform());
  auto& rootMarker = root.AddComponent<Marker>();
  auto& leafMarker = leaf.AddComponent<Marker>();

  struct Case {
    Transform* node;
    bool includeSource;
    Marker* expected;
  };
  for (Case c : {Case{&leaf.transform(), true, &leafMarker}, Case{&leaf.transform(), false, &rootMarker},
                 Case{&mid.transform(), false, &rootMarker},
                 Case{&root.transform(), true, nullptr},  // a root has no parent: none, even with its own
                 Case{&root.transform(), false, nullptr}}) {
    EXPECT_EQ(QuillmarkExtensions::GetComponentInParentRecursively<Marker>(*c.node, c.includeSource), c.expected)
        << c.node->gameObject().name() << " " << c.includeSource;
  }
}

TEST(QuillmarkExtensions, ChildrenIncludeSelfListsTheOwnComponentTwice) {
  Engine engine;
  GameObject& lone = CreateObject("lone");
  auto& m = lone.AddComponent<Marker>();
  // Results are compared by address. The object's own Marker is listed twice, so callers that act
  // on each entry would act on it twice.
  EXPECT_EQ(QuillmarkExtensions::GetComponentsInChildrenIncludeSelf<Marker>(lone), (std::vector<Marker*>{&m, &m}));

  GameObject& parent = CreateObject("parent");
  GameObject& on = CreateObject("on", &parent.transform());
  GameObject& off = CreateObject("off", &parent.transform());
  auto& onMarker = on.AddComponent<Marker>();
  off.AddComponent<Marker>();
  off.SetActive(false);
  EXPECT_EQ(QuillmarkExtensions::GetComponentsInChildrenIncludeSelf<Marker>(parent.transform()),
            (std::vector<Marker*>{&onMarker}));
}

TEST(QuillmarkExtensions, DestroyAllChildrenAtTheEndOfTheFrame) {
  Engine engine;
  GameObject& parent = CreateObject("parent");
  for (int i = 0; i < 3; ++i) CreateObject("c", &parent.transform());
  QuillmarkExtensions::DestroyAllChildren(parent.transform());
  // Destruction is deferred: the children still count as 3 until the frame has run.
  EXPECT_EQ(parent.transform().childCount(), 3);
  engine.Frame();
  EXPECT_EQ(parent.transform().childCount(), 0);
  EXPECT_TRUE(parent.alive());
}

TEST(QuillmarkExtensions, TouchUpOnTheFirstTouchEndingOnly) {
  Engine engine;
  InputSystem::Get();
  EXPECT_FALSE(QuillmarkExtensions::GetTouchUp());
  Input::ScriptTouch(0, {100, 100}, true);
  engine.Frame();
  EXPECT_FALSE(QuillmarkExtensions::GetTouchUp());
  Input::ScriptTouch(0, {100, 100}, false);
  engine.Frame();
  EXPECT_TRUE(QuillmarkExtensions::GetTouchUp());
  // The release is reported for one frame only; the next frame clears it though nothing new was
  // scripted.
  engine.Frame();
  EXPECT_FALSE(QuillmarkExtensions::GetTouchUp());
}

TEST(ColliderEventSender, SingleFiresOnceReusableEveryTimeUnmaskedNever) {
  Engine engine;
  GameObject& wall = CreateObject("wall");
  GameObject& ball = CreateObject("ball");
  ball.SetLayer(8);
  GameObject& dust = CreateObject("dust");
  dust.SetLayer(9);
  Collision fromBall;
  fromBall.gameObject = &ball;
  Collision fromDust;
  fromDust.gameObject = &dust;

  struct Case {
    sh::ColliderEventType type;
    int expectedFires;
  };
  for (Case c : {Case{sh::ColliderEventType::single, 1}, Case{sh::ColliderEventType::reusable, 2}}) {
    // The sender is added afresh and destroyed at the end of the pass, so progress starts at none
    // for both types and the wall doesn't carry two senders.
    auto& sender = wall.AddComponent<sh::ColliderEventSender>();
    sender.eventType = c.type;
    sender.collisionMask = Layers::Bit(8);
    int fired = 0;
    sender.collisionEvent += [&] { ++fired; };
    // Layer 9 isn't in the mask, which holds only bit 8. The miss leaves progress at none, so it
    // doesn't use up the one shot of a single sender.
    sender.OnCollisionEnter(fromDust);
    EXPECT_EQ(sender.progress, sh::ColliderEventProgress::none);
    sender.OnCollisionEnter(fromBall);
    sender.OnCollisionEnter(fromBall);
    EXPECT_EQ(fired, c.expectedFires);
    EXPECT_EQ(sender.progress, sh::ColliderEventProgress::used);
    engine.DestroyImmediate(&sender);
  }
}

TEST(Follow, KeepsTheTargetsPositionPlusOffsetAndItsOwnRotation) {
  Engine engine;
  GameObject& target = CreateObject("target");
  auto& follow = CreateObject("cam").AddComponent<sh::Follow>();
  follow.transform().SetRotation(Rz(30));
  follow.offset = {0, 2, -10};
  engine.Frame();  // no target yet: stays
  EXPECT_EQ(follow.transform().position(), Vec3(0, 0, 0));
  follow.target = &target.transform();
  target.transform().SetRotation(Rz(90));
  target.transform().SetPosition({5, 1, 0});
  engine.Frame();
  // (5, 1, 0) plus (0, 2, -10) gives (5, 3, -10). The target is turned by 90 degrees, so the
  // offset isn't rotated with it, and the follower's own 30 degrees stay.
  EXPECT_EQ(follow.transform().position(), Vec3(5, 3, -10));
  EXPECT_NEAR(Z(follow.transform().rotation()), 30, 1e-3);
}

TEST(TransformInfo, CopiesAndRestoresTheLocalPose) {
  Engine engine;
  GameObject& parent = CreateObject("p");
  // Moves the parent off the origin so that local and world positions differ: local (1, 2, 3) is
  // (11, 2, 3) in the world.
  parent.transform().SetPosition({10, 0, 0});
  GameObject& node = CreateObject("n", &parent.transform());
  node.transform().SetLocalPosition({1, 2, 3});
  node.transform().SetLocalScale({2, 2, 2});
  node.transform().SetLocalRotation(Rz(40));
  sh::TransformInfo info(node.transform());
  sh::TransformState state(node.transform());
  node.transform().SetLocalPosition({});
  node.transform().SetLocalScale({1, 1, 1});
  node.transform().SetLocalRotation({});
  info.Apply(node.transform());
  EXPECT_EQ(node.transform().localPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(node.transform().localScale(), Vec3(2, 2, 2));
  EXPECT_NEAR(Z(node.transform().localRotation()), 40, 1e-3);
  // Cleared again, or the next check would pass on what info had just restored.
  node.transform().SetLocalPosition({});
  state.Apply(node.transform());
  EXPECT_EQ(node.transform().localPosition(), Vec3(1, 2, 3));
}

TEST(InterfaceEntity, HandsOutTheComponentThroughItsInterface) {
  Engine engine;
  auto& entity = CreateObject("e").AddComponent<sh::InterfaceEntity<Openable>>();
  EXPECT_EQ(entity.GetInterface(), nullptr);
  auto& door = CreateObject("door").AddComponent<Door>();
  entity.interfaceComponent = &door;
  ASSERT_NE(entity.GetInterface(), nullptr);
  EXPECT_EQ(entity.GetInterface()->Open(), 7);
  // entity is a Component but doesn't derive from Openable, so a set pointer of the wrong kind
  // gives null just as an unset one does.
  entity.interfaceComponent = &entity;  // not an Openable
  EXPECT_EQ(entity.GetInterface(), nullptr);
}
