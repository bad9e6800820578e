/*
 * An on/off control whose setters ignore an unchanged value, then store the new one and fade the
 * check graphic to match.
 */
#include "engine/ui/Toggle.h"

namespace eng::ui {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowGraphic(false);
  // Runs last, so handlers that read isOn() already see the new value.
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowGraphic(true);
}

void Toggle::Start() { ShowGraphic(true); }

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::ShowGraphic(bool instant) {
  if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.f : 0.f, instant ? 0.f : 0.1f, true);
}

}  // namespace eng::ui
