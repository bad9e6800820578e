#pragma once
// The options toggle for blood effects: its label reads "ON" or "OFF" from the saved switch.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng::ui {
class Text;
}

namespace sh {

class BloodSwitchButton : public eng::Component {
 public:
  eng::Ref<eng::ui::Text> text;

  // "ON" when "blood-enabled" is 1, else "OFF".
  void UpdateState();
  // Flips the switch (anything but 0 reads as on for the flip and becomes 0), saves, clicks.
  void OnClick();

  void OnEnable() override { UpdateState(); }
};

}  // namespace sh
