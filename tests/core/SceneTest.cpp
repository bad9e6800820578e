/*
 * Checks that a scene load waits for the end of the frame, that an event call survives changes to
 * its subscribers and even the loss of the event, and that random numbers keep to their bounds and
 * repeat after the same seed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace eng;

TEST(Scene, LoadHappensAtFrameEndAndFiresLoadedEvent) {
  Engine engine;
  SceneRegistry::Register(0, "menu", [](Scene&) { CreateObject("menu-object"); });
  SceneRegistry::Register(1, "level0", [](Scene&) { CreateObject("level-object"); });
  engine.scenes().LoadSceneNow(0);
  int loaded = 0;
  // Sums build indices, so one report of scene 1 gives 1 and a second report would give 2.
  engine.scenes().sceneLoaded.Subscribe([&](Scene& s) { loaded += s.buildIndex(); });
  EXPECT_TRUE(engine.scenes().LoadScene("level0"));
  EXPECT_NE(GameObject::Find("menu-object"), nullptr);
  engine.Frame();
  EXPECT_EQ(GameObject::Find("menu-object"), nullptr);
  EXPECT_NE(GameObject::Find("level-object"), nullptr);
  EXPECT_EQ(loaded, 1);
  LogCapture log;
  EXPECT_FALSE(engine.scenes().LoadScene(42));
  EXPECT_TRUE(log.Contains("42"));
  // The registry is static and would carry these scenes over into later tests.
  SceneRegistry::Clear();
}

TEST(Event, SubscribersChangedDuringACallDoNotBreakIt) {
  Event<int> e;
  std::vector<int> seen;
  SubscriptionId second = 0;
  e.Subscribe([&](int v) {
    seen.push_back(v);
    e.Unsubscribe(second);
    e.Subscribe([&](int w) { seen.push_back(100 + w); });
  });
  second = e.Subscribe([&](int v) { seen.push_back(-v); });
  // The first subscriber sees 1 and removes the second before its turn, so no -1 appears, and the
  // subscriber added meanwhile waits for the next call. Invoke(2) then gives 2 and 102.
  e.Invoke(1);
  EXPECT_EQ(seen, (std::vector<int>{1}));
  e.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 102}));
}

// A few subscribers are held on the stack for the call, more in a copied list: the same either way.
TEST(Event, ACallFinishesWhenItsEventIsGoneOnTheWay) {
  for (int count : {1, 2, 4, 5, 9}) {
    auto e = std::make_unique<Event<int>>();
    std::vector<int> seen;
    for (int i = 0; i < count; ++i)
      e->Subscribe([&seen, &e, i](int v) {
        seen.push_back(i * 10 + v);
        // The remaining subscribers must still run after this.
        if (i == 0) e.reset();
      });
    e->Invoke(1);
    EXPECT_EQ(e, nullptr);
    ASSERT_EQ(seen.size(), static_cast<size_t>(count)) << count << " subscribers";
    for (int i = 0; i < count; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i * 10 + 1);
  }
}

TEST(Random, RangesFollowTheirBounds) {
  Random::InitState(5);
  bool sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 3);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
    float f = Random::Range(-1.f, 1.f);
    EXPECT_GE(f, -1.f);
    // Unlike the integer range, the float range may reach its upper bound.
    EXPECT_LE(f, 1.f);
    sawTop |= v == 2;
  }
  EXPECT_TRUE(sawTop);
  EXPECT_EQ(Random::Range(4, 4), 4);
  Random::InitState(9);
  float a = Random::value();
  Random::InitState(9);
  EXPECT_EQ(a, Random::value());
}
