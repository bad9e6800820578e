#pragma once
// A button that remembers its pointer state, so that game code can poll whether it is held (the
// HUD's gas button), with a handler list per pointer event. A key can stand in for the pointer on
// desktops: while `holdKey` is held the button counts as pressed, and its release runs the up and
// click handlers as lifting a finger over the button would. A press of the key that a shortcut
// on screen takes (Enter on a dialog's button) leaves this button alone.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace sh {

enum class CustomButtonState { none = 0, hovered = 1, pressed = 2 };
enum class CustomButtonPressureState { released = 0, pressed = 1 };
enum class CustomButtonEventType { click = 0, pointer_down = 1, pointer_enter = 2, pointer_exit = 3, pointer_up = 4 };

// A handler is identified by its handle, so the same handle can be added and removed again.
using PointerEventHandler = std::function<void(eng::ui::PointerEventData&)>;
using PointerEventAction = std::shared_ptr<const PointerEventHandler>;
inline PointerEventAction MakePointerEventAction(PointerEventHandler handler) {
  return std::make_shared<const PointerEventHandler>(std::move(handler));
}

class CustomButton : public eng::Component,
                     public eng::ui::IPointerClickHandler,
                     public eng::ui::IPointerDownHandler,
                     public eng::ui::IPointerEnterHandler,
                     public eng::ui::IPointerExitHandler,
                     public eng::ui::IPointerUpHandler {
 public:
  std::vector<PointerEventAction> OnPointerClickEvent;
  std::vector<PointerEventAction> OnPointerDownEvent;
  std::vector<PointerEventAction> OnPointerEnterEvent;
  std::vector<PointerEventAction> OnPointerExitEvent;
  std::vector<PointerEventAction> OnPointerUpEvent;
  std::map<const PointerEventHandler*, CustomButtonEventType> cachedEventActions;

  CustomButtonState customButtonState = CustomButtonState::none;
  CustomButtonPressureState customButtonPressureState = CustomButtonPressureState::released;

  // The desktop key that presses the button while the object is active (None: no key).
  eng::Input::KeyCode holdKey = eng::Input::KeyCode::None;

  bool isPressed() const { return customButtonPressureState == CustomButtonPressureState::pressed; }

  // Appends the handler to the list of that event; a handler added twice is logged as an error
  // ("Same event action added!") and stays in the list twice, recorded under its first type.
  void AddEvent(CustomButtonEventType eventType, const PointerEventAction& handler);
  // Removes the last occurrence of a recorded handler from the list it was added to.
  void RemoveEvent(const PointerEventAction& handler);

  void OnPointerClick(eng::ui::PointerEventData& data) override;
  void OnPointerDown(eng::ui::PointerEventData& data) override;
  void OnPointerEnter(eng::ui::PointerEventData& data) override;
  void OnPointerExit(eng::ui::PointerEventData& data) override;
  void OnPointerUp(eng::ui::PointerEventData& data) override;

  void Update() override;

 protected:
  std::vector<PointerEventAction>* ListFor(CustomButtonEventType type);
  static void Run(const std::vector<PointerEventAction>& handlers, eng::ui::PointerEventData& data);

 private:
  eng::ui::PointerEventData KeyPointer();
  void KeyPressed();
  void KeyLifted();
  bool keyHeld_ = false;
  bool keyYielded_ = false;  // the key's press went to a shortcut; ignored until it is let go
};

// A development variant that also writes each pointer event to the log.
class TEMPCustomButton : public CustomButton {
 public:
  void OnPointerDown(eng::ui::PointerEventData& data) override;
  void OnPointerEnter(eng::ui::PointerEventData& data) override;
  void OnPointerExit(eng::ui::PointerEventData& data) override;
  void OnPointerUp(eng::ui::PointerEventData& data) override;
};

}  // namespace sh
