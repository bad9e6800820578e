#pragma once
// One level on the level carousel. Its state decides its look: a locked level shows the lock and
// the price (highlighted when the balance covers it), an open one neither. A tap, a press and a
// release less than `maxClickDragThreshold` pixels apart while the button is the carousel's
// centred one, opens the level (LevelButtonClick of the main menu). A level played before shows
// its best run.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"

namespace eng {
class Animator;
}
namespace eng::ui {
class Text;
}

namespace sh {

class ScrollControllerBase;
struct LevelBest;

enum class ScrollLevelButtonState { locked = 0, locked_can_purchase = 1, unlocked = 2 };

class ScrollButton : public eng::Component, public eng::ui::IPointerDownHandler, public eng::ui::IPointerUpHandler {
 public:
  eng::Ref<ScrollControllerBase> scrollController;
  eng::Vec2 startMousePos;
  float maxClickDragThreshold = 30;
  int levelID = 0;
  int levelPrice = 0;
  eng::Ref<eng::GameObject> lockedGroup;
  // Shown only while the level can be bought (a highlight on the price).
  eng::Ref<eng::GameObject> canPurchaseGroup;
  eng::Ref<eng::Animator> anim;  // plays "canPurchase" or "idle" while locked
  eng::Ref<eng::ui::Text> priceText, levelNameText;
  // The level's best run: its distance and air time, and its money; hidden until there is one.
  eng::Ref<eng::GameObject> bestGroup;
  eng::Ref<eng::ui::Text> bestFiguresText, bestMoneyText;
  // The tap's handler; empty: the main menu's LevelButtonClick.
  std::function<void(ScrollButton&)> onClick;

  ScrollLevelButtonState state() const { return state_; }
  // Stores the state and refreshes the looks (every time, as the menu refreshes its buttons).
  void SetState(ScrollLevelButtonState state);
  void OnStateChanged();
  void ShowBest(const LevelBest& best);

  // Pointer press and release at screen points (UI events call them; world carousels too).
  void PressDown(eng::Vec2 screen);
  void PressUp(eng::Vec2 screen);
  void OnPointerDown(eng::ui::PointerEventData& data) override { PressDown(data.position); }
  void OnPointerUp(eng::ui::PointerEventData& data) override { PressUp(data.position); }

  // "250 $"
  static std::string FormatPrice(int price);

 private:
  void Click();
  ScrollLevelButtonState state_ = ScrollLevelButtonState::locked;
};

}  // namespace sh
