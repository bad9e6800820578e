#pragma once
// On a pause panel: while the panel is active the game stands still (time scale 0); the panel's
// button stays locked for the first 2 real seconds. Hiding the panel restores the time scale it
// found, unless something else set one while it was open. The HUD's pause menu carries one too
// (without a button to lock).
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
  // Set-up when first put on its object: the name, and the panel's button.
  void Reset();

 private:
  eng::Routine UnlockButton();
};

}  // namespace sh
