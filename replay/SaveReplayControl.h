#pragma once
// The end panel's SAVE REPLAY: writes the run just played into the data folder's replay folder
// and says so where the button was ("Replay saved: replay-3.json"), once per run; when the file
// cannot be written it says that for a few seconds (the reason goes to the log) and offers the
// button again. The HUD prefab sets the references and the localized words.
#include <filesystem>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
}
}  // namespace eng

namespace sh::replay {

class SaveReplayControl : public eng::Component {
 public:
  eng::Ref<eng::GameObject> button;
  eng::Ref<eng::ui::Text> messageText;
  std::string savedWord = "Replay saved:", failedWord = "The replay could not be saved";
  eng::Color savedColor = eng::Color::Hex(0x43A047), failedColor = eng::Color::Hex(0xE53935);
  // How long a failure is shown before the button comes back (real seconds).
  float failureSeconds = 4;
  // Where the file goes; empty: the data folder's replay folder.
  std::filesystem::path folder;

  void OnEnable() override;
  void Update() override;
  // The button's click: true when the file was written.
  bool Save();
  // The file this control wrote ("" before).
  const std::filesystem::path& saved() const { return saved_; }

 private:
  void Show(bool message);
  std::filesystem::path saved_;
  float failureLeft_ = 0;
};

}  // namespace sh::replay
