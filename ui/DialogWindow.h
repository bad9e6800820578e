#pragma once
// A modal question with one or two buttons; each call gives the buttons' texts, colours and
// actions, and every button closes the dialog after running its action.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng::ui {
class Button;
class Graphic;
class Image;
class Text;
}  // namespace eng::ui

namespace sh {

struct DialogButtonSettings {
  std::string buttonText;
  eng::Color buttonColor = eng::Color::white();
  std::function<void()> action;  // may be empty: the button only closes the dialog
};

struct DialogButton {
  eng::Ref<eng::ui::Image> buttonImage;  // tinted with the button colour
  eng::Ref<eng::ui::Text> buttonText;
  eng::Ref<eng::ui::Button> buttonComponent;
};

struct DialogButtonGroup {
  eng::Ref<eng::GameObject> groupRoot;
  std::vector<DialogButton> buttons;
};

class DialogWindow : public eng::Component {
 public:
  static eng::Ref<DialogWindow> instance;  // empty once the object is gone
  static constexpr float kFadeTime = 0.3f;

  DialogButtonGroup singleButtonGroup;
  DialogButtonGroup doubleButtonGroup;
  eng::Ref<eng::GameObject> canvasRoot;
  eng::Ref<eng::ui::Text> dialogText;
  eng::Color defaultYesColor = eng::Color::Hex(0x4CAF50);
  eng::Color defaultNoColor = eng::Color::Hex(0xE53935);
  eng::Color defaultNeutralColor = eng::Color::Hex(0x1E88E5);
  std::vector<eng::Ref<eng::ui::Graphic>> fadeExceptions;

  void Awake() override;
  void OnDestroy() override;

  // One setting shows the single-button layout, two the double one; any other count only shows
  // the text (the buttons keep what the last dialog gave them).
  void ShowWindow(const std::string& text, const std::vector<DialogButtonSettings>& buttonSettings);
  void ShowDefaultNotification(const std::string& text, const std::string& buttonText, std::function<void()> action);
  void HideWindow();
  // Fades `canvasRoot` in (left active) or out (left inactive) over 0.3 s of real time.
  void FadeAlpha(bool inOrOut);

  // Replaces the button's click handlers with the settings' action followed by closing.
  void ExecuteButtonSettings(DialogButton& button, const DialogButtonSettings& settings);

 private:
  static void SetGroupShown(const DialogButtonGroup& group, bool shown);
};

}  // namespace sh
