/*
 * Keeps the label and the saved blood preference in step. A click stores the flipped value first,
 * and UpdateState then reads it back from the preferences, so no copy of the switch is held here.
 */
#include "ui/BloodSwitchButton.h"

#include "camera_fx/EffectsManager.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Text.h"
#include "game/SavedKeys.h"

namespace sh {

void BloodSwitchButton::UpdateState() {
  if (!text) return;
  const bool on = eng::Preferences::GetInt(keys::blood_enabled, keys::defaults::blood_enabled) == 1;
  text->SetText(on ? "ON" : "OFF");
}

void BloodSwitchButton::OnClick() {
  const int was = eng::Preferences::GetInt(keys::blood_enabled, keys::defaults::blood_enabled);
  eng::Preferences::SetInt(keys::blood_enabled, was == 0 ? 1 : 0);
  UpdateState();
  eng::Preferences::Save();
  EffectsManager::instance().PlaySoundOnce("click", {0.05f, 1.f}, 0.f);
}

}  // namespace sh
