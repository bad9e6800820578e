/*
 * Passes clicks of button 0 to Press, which checks state before running onClick.
 */
#include "engine/ui/Button.h"

namespace eng::ui {

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != 0) return;
  Press();
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace eng::ui
