/*
 * Holds the balance in memory after a first read from the preferences and writes each change
 * straight back. AddMoney goes through SetMoney, so both share the floor at zero and the save.
 */
#include "game/Economy.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/SavedKeys.h"

namespace sh {

eng::Ref<Economy> Economy::_instance;

Economy& Economy::instance() {
  // An account already being destroyed is replaced rather than handed out.
  if (!_instance || _instance->destroying()) {
    eng::GameObject& holder = eng::CreateObject("Economy");
    _instance = holder.AddComponent<Economy>();
    eng::DontDestroyOnLoad(holder);
  }
  return *_instance;
}

void Economy::OnDestroy() {
  // A replacement may already be in place; only the current account clears the reference.
  if (_instance == this) _instance = nullptr;
}

int Economy::money() {
  if (_money == -1) _money = eng::Preferences::GetIntWithin(keys::money, defaultMoneyAmount, 0, maxMoney);
  return _money;
}

void Economy::SetMoney(int value) {
  if (value < 0) {
    eng::LogWarning("Money cannot go below 0 (asked for ", value, ")");
    value = 0;
  }
  _money = value;
  eng::Preferences::SetInt(keys::money, value);
  saved_ = eng::Preferences::Save();
}

void Economy::AddMoney(int amount) {
  // Summed in 64 bits because maxMoney is the largest int: adding 1 to it would overflow before
  // the clamp.
  const int64_t sum = int64_t{money()} + amount;
  if (sum > maxMoney) eng::LogWarning("Money stops at its largest balance ", maxMoney);
  SetMoney(static_cast<int>(std::clamp<int64_t>(sum, 0, maxMoney)));
}

std::string Economy::GetMoneyFormated() { return std::to_string(money()) + " $"; }

}  // namespace sh
