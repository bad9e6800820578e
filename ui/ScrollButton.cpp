/*
 * Turns a button's state, price and best run into what the carousel shows, and a press and release
 * into a click. SetState stores the state and redraws the lock, highlight, animation and price
 * from it; PressDown keeps the pointer position that PressUp compares with. The click goes to
 * onClick when one is set, otherwise to the main menu.
 */
#include "ui/ScrollButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "ui/BestScores.h"
#include "ui/InGameCanvas.h"
#include "ui/Localization.h"
#include "ui/MainMenuCanvas.h"
#include "ui/ScrollController.h"

namespace sh {

std::string ScrollButton::FormatPrice(int price) { return std::to_string(price) + " $"; }

void ScrollButton::SetState(ScrollLevelButtonState state) {
  state_ = state;
  OnStateChanged();
}

// The price text is written only here, so a levelPrice changed later shows after the next call.
void ScrollButton::OnStateChanged() {
  const bool locked = state_ != ScrollLevelButtonState::unlocked;
  if (lockedGroup) lockedGroup->SetActive(locked);
  if (canPurchaseGroup) canPurchaseGroup->SetActive(state_ == ScrollLevelButtonState::locked_can_purchase);
  if (locked && anim) anim->Play(state_ == ScrollLevelButtonState::locked_can_purchase ? "canPurchase" : "idle");
  if (priceText) priceText->SetText(FormatPrice(levelPrice));
}

void ScrollButton::ShowBest(const LevelBest& best) {
  if (bestGroup) bestGroup->SetActive(best.any());
  if (!best.any()) return;
  if (bestFiguresText)
    bestFiguresText->SetText(InGameCanvas::FormatMeters(best.distance) + "  " +
                             InGameCanvas::FormatAirTime(best.airTime));
  if (bestMoneyText) bestMoneyText->SetText(InGameCanvas::FormatBest(FormatPrice(best.money)));
  if (auto font = Localization::SystemFont())
    for (const auto& t : {bestFiguresText, bestMoneyText})
      if (t) t->font = font;
}

void ScrollButton::PressDown(eng::Vec2 screen) { startMousePos = screen; }

void ScrollButton::PressUp(eng::Vec2 screen) {
  if (!scrollController || scrollController->selected.get() != this) return;
  // The limit is strict: at 30 pixels, a release 29 pixels away clicks and one exactly 30 away
  // does not.
  if ((screen - startMousePos).magnitude() < maxClickDragThreshold) Click();
}

void ScrollButton::Click() {
  if (onClick) {
    onClick(*this);
  } else if (MainMenuCanvas* menu = MainMenuCanvas::instance.get()) {
    menu->LevelButtonClick(*this);
  } else {
    eng::LogWarning("Level button ", levelID, " tapped without a main menu");
  }
}

}  // namespace sh
