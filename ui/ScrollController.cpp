/*
 * Drags a strip of buttons with the pointer, snaps it to a chosen button on release and scales the
 * buttons by their distance from the centre. Calc runs each frame: a press inside the zone records
 * where strip and pointer were, holding moves the strip by the pointer's travel since then, and
 * letting go picks a button and starts the snap routine. Positions go through the virtual position
 * methods, which must agree on one unit because their results are added together here.
 */
#include "ui/ScrollController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "ui/MoveTween.h"
#include "ui/ScrollButton.h"

namespace sh {

void ScrollControllerBase::Awake() {
  if (!content)
    for (const auto& b : buttons)
      if (b && b->transform().parent()) {
        content = &b->transform().parent()->gameObject();
        break;
      }
  // A controller that was already set on a button is kept.
  for (const auto& b : buttons)
    if (b && !b->scrollController) b->scrollController = this;
}

eng::Camera* ScrollControllerBase::PointerCamera() const { return eng::Camera::main(); }

eng::Vec2 ScrollControllerBase::CentreWorld() const { return transform().position().xy(); }

// With the defaults a button 1.5 units off centre gets 4 * (1 - 0.2) = 3.2; from 3.75 units
// outwards the scale stays at 4 * 0.5 = 2.
float ScrollControllerBase::ScaleAt(float x) const {
  const float d = scaleChangeDst != 0 ? std::fabs(x / scaleChangeDst) : 0.f;
  return scaleModifier * std::clamp(1.f - d, 0.5f, 1.f);
}

void ScrollControllerBase::Press(eng::Vec2 pointer) {
  // A new drag takes over from a snap still running, from where the strip is now.
  if (snap_.running()) StopRoutine(snap_);
  offset = ContentX();
  mouseStart = pointer;
  hold = true;
}

void ScrollControllerBase::Drag(eng::Vec2 pointer) {
  // Measured from the press, not from the last frame, so errors do not add up. Strip at 2, pressed
  // at 5, pointer now at 3: the strip goes to 2 + 3 - 5 = 0.
  if (hold) SetContentX(offset + pointer.x - mouseStart.x);
}

ScrollButton* ScrollControllerBase::ChooseOnRelease() const {
  int nearest = -1;
  float best = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (!buttons[i]) continue;
    const float d = std::fabs(ButtonX(*buttons[i]));
    // Only a strictly smaller distance replaces the best, so on a tie the earlier button wins.
    if (nearest < 0 || d < best) {
      nearest = static_cast<int>(i);
      best = d;
    }
  }
  if (nearest < 0) return nullptr;
  int chosen = nearest;
  if (buttons[nearest].get() == selected.get()) {
    // A drag that moved the strip far enough but left the same button nearest turns one page:
    // the strip went left (the button sits left of the centre), so the next button comes in.
    const float x = ButtonX(*buttons[nearest]);
    const int last = static_cast<int>(buttons.size()) - 1;
    if (x < -selectedButtonMinDst) chosen = std::min(nearest + 1, last);
    else if (x > selectedButtonMinDst) chosen = std::max(nearest - 1, 0);
    // An empty neighbour slot is not skipped over; the strip returns to the nearest button.
    if (!buttons[chosen]) chosen = nearest;
  }
  return buttons[chosen].get();
}

void ScrollControllerBase::Release() {
  hold = false;
  ScrollButton* chosen = ChooseOnRelease();
  if (!chosen) return;
  const float x = ButtonX(*chosen);
  // From here offset holds the strip's goal: strip at 5 and button at 2 give 3, which centres the
  // button.
  offset = ContentX() - x;
  selected = chosen;
  if (content) snap_ = StartRoutine(MoveByEaseOutBack(content, ContentDelta(-x), animTime));
}

void ScrollControllerBase::Calc() {
  eng::Camera* camera = PointerCamera();
  if (camera) {
    const eng::Vec2 mouse = eng::Input::mousePosition();
    const eng::Vec2 p = camera->ScreenToWorldPoint({mouse.x, mouse.y, 0}).xy();
    if (eng::Input::GetMouseButtonDown(0)) {
      const eng::Vec2 c = CentreWorld();
      if (std::fabs(p.x - c.x) <= scrollZone.x / 2 && std::fabs(p.y - c.y) <= scrollZone.y / 2) Press(p);
    }
    if (hold) {
      // A button that is simply no longer down also counts as a release, so a missed release event
      // cannot leave the strip stuck to the pointer.
      if (eng::Input::GetMouseButtonUp(0) || !eng::Input::GetMouseButton(0)) Release();
      else Drag(p);
    }
  }
  // Done after the drag, so the scales match where the buttons are now.
  for (const auto& b : buttons)
    if (b) SetButtonScale(*b, ScaleAt(ButtonX(*b)));
}

float ScrollController::ButtonX(const ScrollButton& button) const {
  return button.transform().position().x - transform().position().x;
}

float ScrollController::ContentX() const { return content ? content->transform().localPosition().x : 0.f; }

void ScrollController::SetContentX(float x) {
  if (!content) return;
  const eng::Vec3 p = content->transform().localPosition();
  content->transform().SetLocalPosition({x, p.y, 0});
}

void ScrollController::SetButtonScale(ScrollButton& button, float scale) {
  button.transform().SetLocalScale({scale, scale, scale});
}

}  // namespace sh
