#pragma once
// A class-wide bus for six named moments of a run. Level logic registers parameterless actions
// for a moment and gets a registration id back; whoever detects the moment triggers it. The bus
// keeps the registration records beside the subscriber lists so that every registration can be
// found and removed by its id.
//
//   uint32_t id = GameEvents::RegisterEvent(GameEvent::on_dismount, [] { ... });
//   GameEvents::TriggerEvent(GameEvent::on_dismount);
//   GameEvents::UnregisterEvent(id);
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace sh {

enum class GameEvent : int {
  on_initialization = 0,
  on_start_motion = 1,
  on_enter_preplay_zone = 2,
  on_enter_play_zone = 3,
  on_dismount = 4,
  on_finish = 5,
};

// A parameterless action. Copies of one GameAction are the same action (they compare equal);
// two actions made separately from the same callable are different ones.
class GameAction {
 public:
  GameAction() = default;
  template <class F>
    requires(std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, GameAction>)
  GameAction(F f)  // NOLINT: built implicitly from any callable
      : fn_(std::make_shared<std::function<void()>>(std::move(f))) {
    if (!*fn_) fn_.reset();
  }
  void operator()() const {
    if (fn_) (*fn_)();
  }
  explicit operator bool() const { return fn_ != nullptr; }
  bool operator==(const GameAction& o) const { return fn_ == o.fn_; }

 private:
  std::shared_ptr<std::function<void()>> fn_;
};

// One registration.
struct GameActionInvoker {
  uint32_t actionUID = 0;
  GameAction action;
  GameEvent triggerEvent = GameEvent::on_initialization;
  bool allowMultiInvokation = false;

  GameActionInvoker(uint32_t uid, GameEvent trigger, GameAction act, bool allowMulti)
      : actionUID(uid), action(std::move(act)), triggerEvent(trigger), allowMultiInvokation(allowMulti) {}
};

class GameEvents {
 public:
  // Issues the next id (the first is 0) and registers a single-use record for it.
  static uint32_t RegisterEvent(GameEvent gameEvent, GameAction action);
  // Registers a record built by the caller. A record whose id is already listed is refused,
  // with a log line, unless the first listed record of that id allows multiple registrations.
  static void RegisterEvent(const GameActionInvoker& invoker);
  // Runs the moment's actions in registration order.
  static void TriggerEvent(GameEvent gameEvent);

  static bool GameActionExists(uint32_t id);
  static std::optional<GameActionInvoker> GetGameActionInvoker(uint32_t id);

  // Removes every record of the id and the subscription each of them made.
  static void UnregisterEvent(uint32_t id);
  // Removes every record of the id (their subscriptions stay).
  static void RemoveGameAction(uint32_t id);
  // Removes every record and its subscription. The id counter keeps counting.
  static void UnregisterAllEvents();

  // The subscriber list of a moment (empty for a value outside the table).
  static const std::vector<GameAction>& Subscribers(GameEvent gameEvent);
  // Clears everything, the id counter too (tests).
  static void ResetForTests();

 private:
  static std::vector<GameAction>* ListOf(GameEvent gameEvent);
  static void Unsubscribe(const GameActionInvoker& invoker);
};

}  // namespace sh
