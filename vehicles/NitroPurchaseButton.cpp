/*
 * Turns on the group that matches the new state and turns off the others, skipping groups that are
 * not set. The starting state is not drawn by itself: the groups stay as they are until SetState
 * is first called.
 */
#include "vehicles/NitroPurchaseButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace sh {

void NitroPurchaseButton::SetState(NitroPurchaseButtonState state) {
  state_ = state;
  auto show = [](const eng::Ref<eng::GameObject>& group, bool on) {
    if (group) group->SetActive(on);
  };
  show(lockedGroup, state == NitroPurchaseButtonState::locked);
  show(unlockedUnusedGroup, state == NitroPurchaseButtonState::unlocked_unused);
  show(unlockedUsedGroup, state == NitroPurchaseButtonState::unlocked_used);
  show(unavailableGroup, state == NitroPurchaseButtonState::unavailable);
}

void NitroPurchaseButton::SetButtonText(const std::string& text) {
  if (priceText) priceText->SetText(text);
}

}  // namespace sh
