/*
 * Fills in a dialog and fades it through UIFader. ShowWindow picks a button group by the number of
 * settings, hides the other group and rewires the buttons it uses; a click then runs the button's
 * action and HideWindow. A listener stays on its button after the dialog closes, until a later
 * ShowWindow replaces it.
 */
#include "ui/DialogWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/UIFader.h"

namespace sh {

eng::Ref<DialogWindow> DialogWindow::instance;

void DialogWindow::Awake() { instance = this; }

void DialogWindow::OnDestroy() {
  // A dialog destroyed after another one woke must not clear the newer reference.
  if (instance == this) instance = nullptr;
}

void DialogWindow::FadeAlpha(bool inOrOut) {
  eng::GameObject* root = canvasRoot.get();
  // Without a canvasRoot the dialog's own object is faded instead.
  if (!root) root = &gameObject();
  UIFader::instance().Fade(FadeSettings::ForPanel(inOrOut, *root, kFadeTime, kFadeTime, fadeExceptions));
}

void DialogWindow::SetGroupShown(const DialogButtonGroup& group, bool shown) {
  if (group.groupRoot) group.groupRoot->SetActive(shown);
}

void DialogWindow::ShowWindow(const std::string& text, const std::vector<DialogButtonSettings>& buttonSettings) {
  FadeAlpha(true);
  if (dialogText) dialogText->SetText(text);
  if (buttonSettings.size() == 2) {
    // The other group may still be active from the previous dialog.
    SetGroupShown(singleButtonGroup, false);
    SetGroupShown(doubleButtonGroup, true);
    // The group's buttons are filled in from outside this class, so their number is checked before
    // indexing; with fewer than two, neither is rewired.
    if (doubleButtonGroup.buttons.size() >= 2) {
      ExecuteButtonSettings(doubleButtonGroup.buttons[0], buttonSettings[0]);
      ExecuteButtonSettings(doubleButtonGroup.buttons[1], buttonSettings[1]);
    }
  } else if (buttonSettings.size() == 1) {
    SetGroupShown(doubleButtonGroup, false);
    SetGroupShown(singleButtonGroup, true);
    if (!singleButtonGroup.buttons.empty()) ExecuteButtonSettings(singleButtonGroup.buttons[0], buttonSettings[0]);
  }
}

void DialogWindow::ShowDefaultNotification(const std::string& text, const std::string& buttonText,
                                           std::function<void()> action) {
  ShowWindow(text, {DialogButtonSettings{buttonText, defaultNeutralColor, std::move(action)}});
}

void DialogWindow::HideWindow() { FadeAlpha(false); }

void DialogWindow::ExecuteButtonSettings(DialogButton& button, const DialogButtonSettings& settings) {
  if (eng::ui::Button* b = button.buttonComponent.get()) {
    // Without this, the actions of earlier dialogs would run again along with the new one.
    b->onClick.RemoveAllListeners();
    eng::Ref<DialogWindow> self(this);
    // Copied because settings may refer to a temporary, as it does for ShowDefaultNotification,
    // which is gone by the time of the click.
    std::function<void()> action = settings.action;
    b->onClick.AddListener([self, action] {
      if (action) action();
      // Checked after the action, which may itself have destroyed the dialog.
      if (self) self->HideWindow();
    });
  }
  if (button.buttonText) button.buttonText->SetText(settings.buttonText);
  if (button.buttonImage) button.buttonImage->SetColor(settings.buttonColor);
}

}  // namespace sh
