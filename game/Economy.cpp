#include "game/Economy.h"

#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "game/SavedKeys.h"

namespace sh {

eng::Ref<Economy> Economy::_instance;

Economy& Economy::instance() {
  if (!_instance || _instance->destroying()) {
    eng::GameObject& holder = eng::CreateObject("Economy");
    _instance = holder.AddComponent<Economy>();
    eng::DontDestroyOnLoad(holder);
  }
  return *_instance;
}

void Economy::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

int Economy::money() {
  if (_money == -1) _money = eng::Preferences::GetInt(keys::money, defaultMoneyAmount);
  return _money;
}

void Economy::SetMoney(int value) {
  _money = value;
  eng::Preferences::SetInt(keys::money, value);
  eng::Preferences::Save();
}

std::string Economy::GetMoneyFormated() { return std::to_string(money()) + " $"; }

}  // namespace sh
