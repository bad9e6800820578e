#pragma once
// On a pause panel: while the panel is active the game stands still (time scale 0); the panel's
// button stays locked for the first 2 real seconds. Hiding the panel restores the time scale it
// found. Whatever else sets a time scale while the panel is open (a slow motion easing in real
// time) is held back until the panel closes, and the last such scale is the one restored. The
// HUD's pause menu carries one too (without a button to lock).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng::ui {
class Button;
}

namespace sh {

class ZQ_PausePanelController : public eng::Component {
 public:
  static constexpr const char* PanelName = "ZQ_PausePanel";
  static constexpr float kButtonLockSeconds = 2;
  float PauseTimeScale = 1;
  eng::Ref<eng::ui::Button> button;  // locked while the panel opens; may be empty

  void OnEnable() override;
  void OnDisable() override;
  // After the frame's routines: the game stays frozen for the next frame.
  void LateUpdate() override;
  // Set-up when first put on its object: the name, and the panel's button.
  void Reset();

 private:
  eng::Routine UnlockButton();
  bool overridden_ = false;  // another time scale was set while open
  float overriddenScale_ = 1;
};

}  // namespace sh
