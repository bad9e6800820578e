/*
 * Tracks pointer and interactable flags and turns them into a tint on the target graphic. Each
 * pointer event updates its flag and calls ApplyState, which derives the state afresh and starts a
 * fade to that state's colour. Enabling applies the colour at once.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/Canvas.h"

namespace eng::ui {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(true); }

// Clears the pointer flags, since a release or exit may not arrive while disabled, and sets the
// normal tint directly because currentState could still answer Disabled.
void Selectable::OnDisable() {
  pointerInside_ = pointerDown_ = false;
  if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint)
    g->CrossFadeColor(colors.normalColor * colors.colorMultiplier, 0, true, true);
}

void Selectable::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  ApplyState(false);
}

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  // The walk includes this object itself; a group that is disabled as a component blocks nothing.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
  return true;
}

Selectable::State Selectable::currentState() const {
  // The order is the priority: a pressed control that is not interactable still shows as Disabled.
  if (!IsInteractable()) return State::Disabled;
  if (pointerDown_) return State::Pressed;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::ApplyState(bool instant) {
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.get();
  if (!g) return;
  Color c = colors.normalColor;
  switch (currentState()) {
    case State::Highlighted: c = colors.highlightedColor; break;
    case State::Pressed: c = colors.pressedColor; break;
    case State::Disabled: c = colors.disabledColor; break;
    default: break;
  }
  g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0 : colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& d) {
  if (d.button != 0) return;
  pointerDown_ = true;
  ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData& d) {
  if (d.button != 0) return;
  pointerDown_ = false;
  ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  ApplyState(false);
}

}  // namespace eng::ui
