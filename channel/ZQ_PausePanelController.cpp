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
  // Only a game still frozen by this panel gets its time scale back. Whoever set another one
  // meanwhile keeps it: a slow motion that ran out in real time while the panel was open has
  // already put the scale back to 1 (restoring its slowed value would leave the game slow), and
  // a scene left through the panel (restart, main menu) has set the scale for the next one.
  if (eng::Time::timeScale() != 0) return;
  eng::Time::SetTimeScale(PauseTimeScale);
}

}  // namespace sh
