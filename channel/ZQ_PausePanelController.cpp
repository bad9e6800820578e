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
  overridden_ = false;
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

void ZQ_PausePanelController::LateUpdate() {
  const float now = eng::Time::timeScale();
  if (now == 0) return;
  overridden_ = true;
  overriddenScale_ = now;
  eng::Time::SetTimeScale(0);
}

void ZQ_PausePanelController::OnDisable() {
  // A scene left through the panel (restart, main menu) has set the scale for the next one.
  if (destroying() && eng::Time::timeScale() != 0) return;
  // A slow motion that ran out in real time while the panel was open ended at its own scale:
  // that one, not the slowed scale found on opening, is the game's now.
  if (eng::Time::timeScale() != 0) overriddenScale_ = eng::Time::timeScale(), overridden_ = true;
  eng::Time::SetTimeScale(overridden_ ? overriddenScale_ : PauseTimeScale);
}

}  // namespace sh
