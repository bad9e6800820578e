/*
 * Resizes one side of a rectangle over time. Derived classes decide in OpenPanel and ClosePanel
 * when to start a run; both directions share one coroutine, which raises a busy flag, resizes once
 * per frame, then settles the state and calls the hook.
 */
#include "channel/PopOutPanel.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace sh {

void PopOutPanel::SetSize(float value) {
  if (_popOutDirection == popDir::Vertical) SetHeight(value);
  else SetWidth(value);
}

void PopOutPanel::SetWidth(float w) {
  if (!_rect) return;
  _rect->SetSizeWithCurrentAnchors(0, w);
  _rect->SetSizeWithCurrentAnchors(1, PanelHeight);
}

void PopOutPanel::SetHeight(float h) {
  if (!_rect) return;
  _rect->SetSizeWithCurrentAnchors(0, PanelWidth);
  _rect->SetSizeWithCurrentAnchors(1, h);
}

void PopOutPanel::ChangePanelState() {
  if (PanelInAnimal()) return;
  if (_openPanel) ClosePanel();
  else OpenPanel();
}

void PopOutPanel::StartOpening() { StartRoutine(Animate(true)); }
void PopOutPanel::StartClosing() { StartRoutine(Animate(false)); }

eng::Routine PopOutPanel::Animate(bool opening) {
  (opening ? PanelInOpenAnimal : PanelInCloseAnimal) = true;
  float t = 0;
  const float length = std::max(AnimaTime, 0.f);
  while (t < length) {
    co_await eng::NextFrame();
    t += eng::Time::deltaTime();
    const float progress = std::clamp(t / std::max(length, 1e-6f), 0.f, 1.f);
    // A curve value of 0.5 with the default sizes gives 5 + 87.5 * 0.5 = 48.75.
    SetSize(initSize + popSize * OpenCurve.Evaluate(opening ? progress : 1 - progress));
  }
  if (opening) {
    // Sets the exact end size, since the curve may end elsewhere and a zero duration skips the
    // loop.
    SetSize(initSize + popSize);
    _openPanel = true;
    PanelInOpenAnimal = false;
    OnOpened();
  } else {
    SetSize(initSize);
    _openPanel = false;
    PanelInCloseAnimal = false;
    OnClosed();
  }
}

}  // namespace sh
