#pragma once
// The two-state buy button of a shop: `locked` shows the item's name with its price, `unlocked`
// the name alone. The vehicle shop uses the same button.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng::ui {
class Text;
}

namespace sh {

enum class OutfitPurchaseButtonState { locked = 0, unlocked = 1 };

class OutfitPurchaseButton : public eng::Component {
 public:
  eng::Ref<eng::GameObject> lockedGroup, unlockedGroup;
  eng::Ref<eng::ui::Text> lockedText, unlockedText, lockedTextPrice;

  OutfitPurchaseButtonState state() const { return _state; }
  void SetState(OutfitPurchaseButtonState value);
  void SetButtonText(const std::string& text, const std::string& priceText);
  void OnStateChanged();

 private:
  OutfitPurchaseButtonState _state = OutfitPurchaseButtonState::locked;
};

}  // namespace sh
