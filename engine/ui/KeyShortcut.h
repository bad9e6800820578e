#pragma once
// A key that clicks the button on its object, as a tap on it would: Enter on a panel's main
// button, Escape on its back button, R on restart.
//
// One press clicks one button: of the shortcuts for the key on screen (active, enabled, their
// button interactable), the one with the highest `priority` takes it, and among equals the one
// drawn on top (the higher canvas, then the later in the hierarchy). A button the press opens
// in that frame does not take the same press again.
#include "engine/core/Component.h"
#include "engine/input/Input.h"

namespace eng::ui {

class Button;

class KeyShortcut : public Component {
 public:
  Input::KeyCode key = Input::KeyCode::None;
  int priority = 0;

  void Update() override;

  // Whether a shortcut for the key is on screen (a held key of another control yields to it).
  static bool Claims(Input::KeyCode key);

 private:
  bool Ready() const;
};

}  // namespace eng::ui
