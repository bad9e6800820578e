/*
 * Turns pointer events and an optional key into one button state and runs the handlers registered
 * for each event. The down, enter, exit and up callbacks set the state first and then run their
 * list, so a handler that polls the button sees the new state. Update watches the key and calls
 * the same callbacks with a made-up pointer. cachedEventActions remembers the event type a handler
 * was added under, which is how RemoveEvent finds its list.
 */
#include "ui/CustomButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/RectTransform.h"

namespace sh {

// Gives null only for a value outside the enum, such as one cast from an integer, which is why
// callers test the result.
std::vector<PointerEventAction>* CustomButton::ListFor(CustomButtonEventType type) {
  switch (type) {
    case CustomButtonEventType::click: return &OnPointerClickEvent;
    case CustomButtonEventType::pointer_down: return &OnPointerDownEvent;
    case CustomButtonEventType::pointer_enter: return &OnPointerEnterEvent;
    case CustomButtonEventType::pointer_exit: return &OnPointerExitEvent;
    case CustomButtonEventType::pointer_up: return &OnPointerUpEvent;
  }
  return nullptr;
}

void CustomButton::AddEvent(CustomButtonEventType eventType, const PointerEventAction& handler) {
  if (!handler) return;
  if (auto* list = ListFor(eventType)) list->push_back(handler);
  // The key is the address of the shared function object, so two handles made from the same lambda
  // count as different handlers.
  if (cachedEventActions.count(handler.get())) {
    eng::LogError("Same event action added!");
    return;
  }
  cachedEventActions.emplace(handler.get(), eventType);
}

void CustomButton::RemoveEvent(const PointerEventAction& handler) {
  auto it = cachedEventActions.find(handler.get());
  if (!handler || it == cachedEventActions.end()) return;
  if (auto* list = ListFor(it->second)) {
    // Searches from the back. The base of a reverse iterator lies one past its element, so
    // stepping on once before taking it gives the match itself: for a in [a, b, a] this erases
    // index 2.
    auto last = std::find(list->rbegin(), list->rend(), handler);
    if (last != list->rend()) list->erase(std::next(last).base());
  }
  cachedEventActions.erase(it);
}

void CustomButton::Run(const std::vector<PointerEventAction>& handlers, eng::ui::PointerEventData& data) {
  // A copy, so a handler may add or remove handlers while the list runs.
  const std::vector<PointerEventAction> snapshot = handlers;
  // The copied handles share ownership, so a handler that an earlier one removes during this pass
  // still exists and still runs.
  for (const PointerEventAction& h : snapshot)
    if (h && *h) (*h)(data);
}

void CustomButton::OnPointerClick(eng::ui::PointerEventData& data) { Run(OnPointerClickEvent, data); }

void CustomButton::OnPointerDown(eng::ui::PointerEventData& data) {
  customButtonState = CustomButtonState::pressed;
  customButtonPressureState = CustomButtonPressureState::pressed;
  Run(OnPointerDownEvent, data);
}

void CustomButton::OnPointerEnter(eng::ui::PointerEventData& data) {
  if (customButtonState != CustomButtonState::pressed) customButtonState = CustomButtonState::hovered;
  Run(OnPointerEnterEvent, data);
}

void CustomButton::OnPointerExit(eng::ui::PointerEventData& data) {
  // Sliding off the button does not end a press; only OnPointerUp does. Enter and exit leave the
  // pressure state, and so isPressed, untouched.
  if (customButtonState != CustomButtonState::pressed) customButtonState = CustomButtonState::none;
  Run(OnPointerExitEvent, data);
}

void CustomButton::OnPointerUp(eng::ui::PointerEventData& data) {
  // Becomes hovered even if the pointer has gone elsewhere; an exit event arriving after this sets
  // it to none.
  customButtonState = CustomButtonState::hovered;
  customButtonPressureState = CustomButtonPressureState::released;
  Run(OnPointerUpEvent, data);
}

void CustomButton::Update() {
  if (holdKey == eng::Input::KeyCode::None) return;
  const bool held = eng::Input::GetKey(holdKey);
  // Edges as well as the held state: a tap within one frame presses and lifts the button, and
  // letting go and pressing again within one frame lifts it and presses it again.
  if (keyHeld_ && eng::Input::GetKeyUp(holdKey)) KeyLifted();
  // A press that a panel's shortcut takes (Enter on a dialog) is not this button's.
  if (eng::Input::GetKeyDown(holdKey) && eng::ui::KeyShortcut::Claims(holdKey)) keyYielded_ = true;
  // A yielded tap can start and end within one frame, with held already false while the down edge
  // is still set. Testing the edge too keeps the yield for that frame, or the next check would
  // press the button.
  if (!held && !eng::Input::GetKeyDown(holdKey)) keyYielded_ = false;
  // Testing held as well as the edge lets a key that was already down when Update first sees it
  // press the button.
  if (!keyHeld_ && !keyYielded_ && (held || eng::Input::GetKeyDown(holdKey))) KeyPressed();
  // After a tap within one frame keyHeld_ has just been set while held is already false, so the
  // lift follows in the same call.
  if (keyHeld_ && !held) KeyLifted();
}

eng::ui::PointerEventData CustomButton::KeyPointer() {
  eng::ui::PointerEventData data;
  // The press appears to start and stay at the button's own screen position, with no drag between
  // the two points.
  data.position = data.pressPosition = eng::ui::RectTransform::Of(gameObject()).screenPosition();
  data.pointerEnter = data.pointerPress = data.rawPointerPress = &gameObject();
  return data;
}

void CustomButton::KeyPressed() {
  keyHeld_ = true;
  eng::ui::PointerEventData data = KeyPointer();
  // This is a virtual call, so a TEMPCustomButton logs key presses as well.
  OnPointerDown(data);
}

void CustomButton::KeyLifted() {
  keyHeld_ = false;
  eng::ui::PointerEventData data = KeyPointer();
  OnPointerUp(data);
  OnPointerClick(data);
}

// Each override here logs and then hands over to the base class, which is what changes the state
// and runs the handlers.
void TEMPCustomButton::OnPointerDown(eng::ui::PointerEventData& data) {
  eng::LogInfo("DOWN");
  CustomButton::OnPointerDown(data);
}

void TEMPCustomButton::OnPointerEnter(eng::ui::PointerEventData& data) {
  eng::LogInfo("ENTER");
  CustomButton::OnPointerEnter(data);
}

void TEMPCustomButton::OnPointerExit(eng::ui::PointerEventData& data) {
  // A finger lifted over the button also leaves it: that reads as "UP".
  const bool stillOver = eng::ui::RectTransform::Of(gameObject()).ContainsScreenPoint(data.position);
  eng::LogInfo(stillOver ? "UP" : "EXIT");
  CustomButton::OnPointerExit(data);
}

void TEMPCustomButton::OnPointerUp(eng::ui::PointerEventData& data) {
  eng::LogInfo("UP");
  CustomButton::OnPointerUp(data);
}

}  // namespace sh
