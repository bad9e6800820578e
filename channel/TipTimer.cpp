/*
 * Hides its panel at start and then shows it again from an endless coroutine. The confirm listener
 * only hides the panel and does not affect the timing, so a tip left unconfirmed is simply locked
 * and counted down again at the next showing.
 */
#include "channel/TipTimer.h"

#include "channel/ChannelWidgets.h"
#include "channel/ZQ_CanvasController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace sh {

void TipTimer::Start() {
  // A first child replaces any panel assigned beforehand; without children the assigned one stays.
  if (!transform().children().empty()) TipPanel = &transform().children().front()->gameObject();
  if (Confirm_btn && !Confirm_Text) Confirm_Text = channel::ButtonLabel(Confirm_btn->gameObject());
  if (TipPanel) TipPanel->SetActive(false);
  if (Confirm_btn) {
    eng::Ref<TipTimer> self(this);
    Confirm_btn->onClick.AddListener([self] {
      ZQ_CanvasController::ShowPausePanel.Invoke("继续游戏");
      if (self && self->TipPanel) self->TipPanel->SetActive(false);
    });
  }
  StartRoutine(ShowTipLoop());
}

eng::Routine TipTimer::ShowTipLoop() {
  co_await eng::WaitSeconds(kFirstTip);
  while (true) {
    if (TipPanel) TipPanel->SetActive(true);
    if (Confirm_btn) Confirm_btn->SetInteractable(false);
    // Shows 3, 2 and 1 for a second each, so the button unlocks three seconds after the panel
    // appears.
    for (int k = 3; k >= 1; --k) {
      if (Confirm_Text) Confirm_Text->SetText(std::to_string(k));
      co_await eng::WaitSeconds(1);
    }
    if (Confirm_Text) Confirm_Text->SetText("确认");
    if (Confirm_btn) Confirm_btn->SetInteractable(true);
    co_await eng::WaitSeconds(kNextTip - 3);  // the next tip comes 48 s after this one showed
  }
}

}  // namespace sh
