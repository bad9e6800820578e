#pragma once
// The player's money account: one persistent object whose balance is cached and written to the
// preferences ("money") on every change. The balance stays within 0..maxMoney: a payout that would
// pass the largest balance stops there, and nothing takes it below zero.
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sh {

class Economy : public eng::Component {
 public:
  static constexpr int defaultMoneyAmount = 0;
  static constexpr int maxMoney = std::numeric_limits<int>::max();

  // The account, created on first use on a persistent object named "Economy".
  static Economy& instance();

  int money();
  void SetMoney(int value);
  void AddMoney(int amount);
  // Whether the balance as it stands is in the saved preferences.
  bool saved() const { return saved_; }
  // The balance as a plain integer followed by " $" ("1250 $").
  std::string GetMoneyFormated();

  void OnDestroy() override;

 private:
  static eng::Ref<Economy> _instance;
  int _money = -1;  // -1: not yet read from the preferences
  bool saved_ = true;
};

}  // namespace sh
