/*
 * Covers a process-wide registry that ties actions to game moments. An action is held as a record
 * under an id and as a subscription to its moment; triggering a moment runs its subscriptions in
 * the order they were added. The registry is static and outlives a test, so the fixture resets it
 * on both sides. Tests see which actions ran, and in what order, through the fixture's calls list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/GameEvents.h"

using namespace sh;

namespace {

class GameEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { GameEvents::ResetForTests(); }
  void TearDown() override { GameEvents::ResetForTests(); }
  std::vector<std::string> calls;
  // The action holds the fixture's address and must not run once the fixture is gone, which is why
  // TearDown resets the registry. The name is captured by copy, so it outlives this call.
  GameAction Record(std::string name) {
    return [this, name] { calls.push_back(name); };
  }
};

}  // namespace

TEST_F(GameEventsTest, ActionsRunInRegistrationOrderForTheirMomentOnly) {
  GameEvents::TriggerEvent(GameEvent::on_finish);  // nothing registered: nothing happens
  GameEvents::RegisterEvent(GameEvent::on_dismount, Record("a"));
  GameEvents::RegisterEvent(GameEvent::on_finish, Record("other"));
  GameEvents::RegisterEvent(GameEvent::on_dismount, Record("b"));
  GameEvents::TriggerEvent(GameEvent::on_dismount);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  GameEvents::TriggerEvent(static_cast<GameEvent>(17));  // outside the table: nothing
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(GameEventsTest, EveryIdCanBeUnregisteredTheFirstOneToo) {
  uint32_t first = GameEvents::RegisterEvent(GameEvent::on_start_motion, Record("first"));
  uint32_t second = GameEvents::RegisterEvent(GameEvent::on_start_motion, Record("second"));
  // 0 is an ordinary id after a reset, so it can't be used to mean that nothing was registered.
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(second, 1u);
  EXPECT_TRUE(GameEvents::GameActionExists(0));
  ASSERT_TRUE(GameEvents::GetGameActionInvoker(0).has_value());
  EXPECT_EQ(GameEvents::GetGameActionInvoker(0)->triggerEvent, GameEvent::on_start_motion);

  GameEvents::UnregisterEvent(first);
  GameEvents::TriggerEvent(GameEvent::on_start_motion);
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
  EXPECT_FALSE(GameEvents::GameActionExists(0));
  EXPECT_TRUE(GameEvents::GameActionExists(1));
}

TEST_F(GameEventsTest, DuplicateIdsAreRefusedUnlessMultiInvokable) {
  eng::LogCapture log;
  GameEvents::RegisterEvent(GameActionInvoker(7, GameEvent::on_finish, Record("single"), false));
  // The record already held decides: id 7 is taken by one that isn't multi-invokable, so the
  // newcomer is refused even though its own flag is true.
  GameEvents::RegisterEvent(GameActionInvoker(7, GameEvent::on_finish, Record("refused"), true));
  EXPECT_TRUE(log.Has("Non multi-invokable action can not be registered few times!"));
  GameEvents::TriggerEvent(GameEvent::on_finish);
  EXPECT_EQ(calls, (std::vector<std::string>{"single"}));

  // The same action registered several times under a multi-invokable id runs as often.
  calls.clear();
  GameAction repeat = Record("repeat");
  for (int i = 0; i < 3; ++i) GameEvents::RegisterEvent(GameActionInvoker(9, GameEvent::on_dismount, repeat, true));
  GameEvents::RegisterEvent(GameActionInvoker(9, GameEvent::on_dismount, Record("beside"), true));
  GameEvents::TriggerEvent(GameEvent::on_dismount);
  // Three registrations of repeat and one of beside make 4: a multi-invokable id may carry
  // different actions too.
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(GameEventsTest, UnregisteringAnIdRemovesEveryRecordAndSubscriptionOfIt) {
  GameAction repeat = Record("repeat");
  for (int i = 0; i < 4; ++i) GameEvents::RegisterEvent(GameActionInvoker(9, GameEvent::on_dismount, repeat, true));
  GameEvents::RegisterEvent(GameActionInvoker(9, GameEvent::on_finish, Record("elsewhere"), true));
  GameEvents::RegisterEvent(GameActionInvoker(3, GameEvent::on_dismount, Record("kept"), false));

  GameEvents::UnregisterEvent(9);
  EXPECT_FALSE(GameEvents::GameActionExists(9));
  GameEvents::TriggerEvent(GameEvent::on_dismount);
  GameEvents::TriggerEvent(GameEvent::on_finish);
  EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));

  // RemoveGameAction drops every record of the id, leaving subscriptions alone.
  for (int i = 0; i < 4; ++i) GameEvents::RegisterEvent(GameActionInvoker(5, GameEvent::on_finish, repeat, true));
  GameEvents::RemoveGameAction(5);
  EXPECT_FALSE(GameEvents::GameActionExists(5));
  // The records are gone but the 4 subscriptions remain, which is the difference from
  // UnregisterEvent. The one registered earlier under id 9 isn't counted, as it was removed with
  // its id.
  EXPECT_EQ(GameEvents::Subscribers(GameEvent::on_finish).size(), 4u);
}

TEST_F(GameEventsTest, UnregisterAllClearsEverythingAndIdsCountOn) {
  GameEvents::RegisterEvent(GameEvent::on_initialization, Record("zero"));
  GameEvents::RegisterEvent(GameEvent::on_enter_play_zone, Record("one"));
  GameEvents::RegisterEvent(GameActionInvoker(40, GameEvent::on_enter_play_zone, Record("x"), true));
  GameEvents::RegisterEvent(GameActionInvoker(40, GameEvent::on_enter_play_zone, Record("y"), true));
  GameEvents::UnregisterAllEvents();
  for (uint32_t id : {0u, 1u, 40u}) EXPECT_FALSE(GameEvents::GameActionExists(id)) << id;
  for (int e = 0; e < 6; ++e) EXPECT_TRUE(GameEvents::Subscribers(static_cast<GameEvent>(e)).empty()) << e;
  // Two ids were handed out, 0 and 1, so the next is 2: the explicit id 40 doesn't move the
  // counter, and clearing doesn't set it back.
  EXPECT_EQ(GameEvents::RegisterEvent(GameEvent::on_finish, Record("next")), 2u);
}

TEST_F(GameEventsTest, AnActionMayUnregisterItselfWhileItsMomentRuns) {
  uint32_t id = 0;
  id = GameEvents::RegisterEvent(GameEvent::on_finish, [&] {
    calls.push_back("once");
    // id is captured by reference because its value is known only once RegisterEvent has returned.
    // The removal happens in the middle of the pass, and the action registered behind it must
    // still run in that same pass.
    GameEvents::UnregisterEvent(id);
  });
  GameEvents::RegisterEvent(GameEvent::on_finish, Record("after"));
  GameEvents::TriggerEvent(GameEvent::on_finish);
  GameEvents::TriggerEvent(GameEvent::on_finish);
  EXPECT_EQ(calls, (std::vector<std::string>{"once", "after", "after"}));
}
