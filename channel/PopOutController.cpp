/*
 * Takes its resting width from the laid-out rectangle, then leaves the sliding to PopOutPanel; the
 * label follows the hooks that run at the end of an animation.
 */
#include "channel/PopOutController.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sh {

void PopOutController::Start() {
  _rect = &eng::ui::RectTransform::Of(gameObject());
  initSize = _rect->size().x;
  SetSize(initSize);
  SetLabel(_closeStr);
}

void PopOutController::OpenPanel(const std::string&) {
  // Both animations write the same size, so the opposite one must stop first.
  if (PanelInCloseAnimal) StopAllRoutines();
  StartOpening();
}

void PopOutController::ClosePanel() {
  if (PanelInOpenAnimal) StopAllRoutines();
  StartClosing();
}

void PopOutController::OnOpened() { SetLabel(_openStr); }
void PopOutController::OnClosed() { SetLabel(_closeStr); }

void PopOutController::SetLabel(const std::string& s) {
  if (Btn_text) Btn_text->SetText(s);
}

}  // namespace sh
