#include "channel/ZQ_PausePanelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace sh {

void ZQ_PausePanelController::Reset() {
  gameObject().SetName(PanelName);
  if (auto* b = GetComponentInChildren<eng::ui::Button>(true)) button = b;
}

void ZQ_PausePanelController::OnEnable() {
  PauseTimeScale = eng::Time::timeScale();
  eng::Time::SetTimeScale(0);
  if (button) {
    button->SetInteractable(false);
    StartRoutine(UnlockButton());
  }
}

eng::Routine ZQ_PausePanelController::UnlockButton() {
  co_await eng::WaitRealSeconds(kButtonLockSeconds);
  if (button) button->SetInteractable(true);
}

void ZQ_PausePanelController::OnDisable() {
  // Leaving with the scene (restart, main menu): whoever loaded it may have set the time scale
  // already (slow motion stopped at 1); only a game still frozen by this panel is let go.
  if (destroying() && eng::Time::timeScale() != 0) return;
  eng::Time::SetTimeScale(PauseTimeScale);
}

}  // namespace sh
