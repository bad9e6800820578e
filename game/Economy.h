#pragma once
// The player's money account: one persistent object whose balance is cached and written to the
// preferences ("money") on every change.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sh {

class Economy : public eng::Component {
 public:
  static constexpr int defaultMoneyAmount = 0;

  // The account, created on first use on a persistent object named "Economy".
  static Economy& instance();

  int money();
  void SetMoney(int value);
  void AddMoney(int amount) { SetMoney(money() + amount); }
  // The balance as a plain integer followed by " $" ("1250 $").
  std::string GetMoneyFormated();

  void OnDestroy() override;

 private:
  static eng::Ref<Economy> _instance;
  int _money = -1;  // -1: not yet read from the preferences
};

}  // namespace sh
