/*
 * One state drives two groups of widgets: setting it shows one group and hides the other, and text
 * goes only to the labels of the current state, so the state must be set before the text.
 */
#include "outfits/OutfitPurchaseButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace sh {

void OutfitPurchaseButton::SetState(OutfitPurchaseButtonState value) {
  _state = value;
  OnStateChanged();
}

void OutfitPurchaseButton::OnStateChanged() {
  const bool unlocked = _state == OutfitPurchaseButtonState::unlocked;
  if (unlockedGroup) unlockedGroup->SetActive(unlocked);
  if (lockedGroup) lockedGroup->SetActive(!unlocked);
}

void OutfitPurchaseButton::SetButtonText(const std::string& text, const std::string& priceText) {
  if (_state == OutfitPurchaseButtonState::unlocked) {
    if (unlockedText) unlockedText->SetText(text);
  } else {
    if (lockedText) lockedText->SetText(text);
    if (lockedTextPrice) lockedTextPrice->SetText(priceText);
  }
}

}  // namespace sh
