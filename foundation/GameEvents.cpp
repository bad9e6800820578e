/*
 * Keeps two stores per engine: action lists indexed by moment, which triggering runs, and
 * registration records, which lookups by id search. Registering writes to both, and unregistering
 * goes from the record to the list, matching actions by identity. A record must be unsubscribed
 * before it is erased, because it is the link from an id to its action.
 */
#include "foundation/GameEvents.h"

#include <algorithm>
#include <array>

#include "engine/core/EngineLocal.h"
#include "engine/core/Log.h"

namespace sh {

namespace {
struct BusState {
  // One list for each GameEvent value, 0 to 5; the size must grow with the enum.
  std::array<std::vector<GameAction>, 6> lists;
  std::optional<std::vector<GameActionInvoker>> gameActionInvokers;
  uint32_t eventID = 0;
};
// The bus belongs to the running engine: a new engine starts with no subscribers.
BusState& Bus() { return eng::EngineLocal<BusState>(); }
}  // namespace

std::vector<GameAction>* GameEvents::ListOf(GameEvent gameEvent) {
  int i = static_cast<int>(gameEvent);
  if (i < 0 || i >= static_cast<int>(Bus().lists.size())) return nullptr;
  return &Bus().lists[static_cast<size_t>(i)];
}

const std::vector<GameAction>& GameEvents::Subscribers(GameEvent gameEvent) {
  // Static, so the returned reference stays valid after the call.
  static const std::vector<GameAction> none;
  auto* list = ListOf(gameEvent);
  return list ? *list : none;
}

uint32_t GameEvents::RegisterEvent(GameEvent gameEvent, GameAction action) {
  uint32_t id = Bus().eventID++;
  RegisterEvent(GameActionInvoker(id, gameEvent, std::move(action), false));
  return id;
}

void GameEvents::RegisterEvent(const GameActionInvoker& invoker) {
  auto& records = Bus().gameActionInvokers;
  if (!records) records.emplace();
  auto first = std::find_if(records->begin(), records->end(),
                            [&](const GameActionInvoker& r) { return r.actionUID == invoker.actionUID; });
  // The first record with the id decides: if it allows repeats, later ones are accepted even when
  // their own flag is false.
  if (first != records->end() && !first->allowMultiInvokation) {
    eng::LogError("Non multi-invokable action can not be registered few times!");
    return;
  }
  // Every record is listed, id 0 included, so that every registration can be removed by id.
  records->push_back(invoker);
  // This copy shares its function pointer with the record's action, which is how Unsubscribe can
  // find it by ==.
  if (auto* list = ListOf(invoker.triggerEvent)) list->push_back(invoker.action);
}

void GameEvents::TriggerEvent(GameEvent gameEvent) {
  auto* list = ListOf(gameEvent);
  if (!list || list->empty()) return;
  // A copy: an action may register or unregister while the moment runs.
  std::vector<GameAction> snapshot = *list;
  // Changes made by an action count from the next trigger: one unregistered midway still runs in
  // this pass.
  for (const GameAction& action : snapshot)
    if (action) action();
}

bool GameEvents::GameActionExists(uint32_t id) { return GetGameActionInvoker(id).has_value(); }

std::optional<GameActionInvoker> GameEvents::GetGameActionInvoker(uint32_t id) {
  auto& records = Bus().gameActionInvokers;
  if (!records) return std::nullopt;
  for (const auto& r : *records)
    if (r.actionUID == id) return r;
  return std::nullopt;
}

void GameEvents::Unsubscribe(const GameActionInvoker& invoker) {
  auto* list = ListOf(invoker.triggerEvent);
  if (!list) return;
  // The last occurrence of the same action.
  for (auto it = list->rbegin(); it != list->rend(); ++it) {
    if (*it == invoker.action) {
      // A reverse iterator's base() lies one past its element. For a match at index 2, it.base()
      // is index 3 and next(it).base() is index 2, the one to erase.
      list->erase(std::next(it).base());
      return;
    }
  }
}

void GameEvents::UnregisterEvent(uint32_t id) {
  auto& records = Bus().gameActionInvokers;
  if (!records) return;
  // Runs once per record, so an id registered three times gives up three list entries.
  for (const auto& r : *records)
    if (r.actionUID == id) Unsubscribe(r);
  RemoveGameAction(id);
}

void GameEvents::RemoveGameAction(uint32_t id) {
  auto& records = Bus().gameActionInvokers;
  if (!records) return;
  std::erase_if(*records, [id](const GameActionInvoker& r) { return r.actionUID == id; });
}

void GameEvents::UnregisterAllEvents() {
  auto& records = Bus().gameActionInvokers;
  if (records)
    for (const auto& r : *records) Unsubscribe(r);
  records.emplace();
}

void GameEvents::ResetForTests() { Bus() = BusState{}; }

}  // namespace sh
