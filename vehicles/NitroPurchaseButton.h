#pragma once
// The vehicle shop's nitro button: buy nitro for the shown vehicle, then switch it on and off.
// One group of the button is shown per state.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng::ui {
class Text;
}

namespace sh {

enum class NitroPurchaseButtonState { locked = 0, unlocked_unused = 1, unlocked_used = 2, unavailable = 3 };

class NitroPurchaseButton : public eng::Component {
 public:
  eng::Ref<eng::GameObject> lockedGroup, unlockedUsedGroup, unlockedUnusedGroup, unavailableGroup;
  eng::Ref<eng::ui::Text> priceText, unlockedText;

  NitroPurchaseButtonState state() const { return state_; }
  void SetState(NitroPurchaseButtonState state);
  void SetButtonText(const std::string& text);

 private:
  NitroPurchaseButtonState state_ = NitroPurchaseButtonState::unavailable;
};

}  // namespace sh
