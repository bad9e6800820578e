/*
 * Passes the shop's strings and bar fraction on to the widgets, skipping those that are not set.
 */
#include "vehicles/VehicleStatDisplayer.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sh {

void VehicleStatDisplayer::SetProgress(float progress) {
  currentProgress = std::clamp(progress, 0.f, 1.f);
  if (progressBar) progressBar->SetFillAmount(currentProgress);
}

void VehicleStatDisplayer::SetValue(const std::string& text) {
  if (valueText) valueText->SetText(text);
}

void VehicleStatDisplayer::SetStatText(const std::string& text, std::shared_ptr<eng::ui::Font> font) {
  // Without a label neither text nor font is applied, so the two change together.
  if (!statNameText) return;
  statNameText->SetText(text);
  statNameText->font = std::move(font);
}

}  // namespace sh
