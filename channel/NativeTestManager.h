#pragma once
// The publisher's test panel: pops out of a screen edge with a text. It reports presses and
// touches for the button hooks and stands in for a native advertisement while testing. It is
// made on demand from the prefab resource "ZQTestCanvas", whose panel carries this component.
#include <string>

#include "channel/PopOutPanel.h"

namespace eng::ui {
class Text;
}

namespace sh {

class NativeTestManager : public PopOutPanel {
 public:
  static constexpr const char* kCanvasResource = "ZQTestCanvas";
  static eng::Ref<NativeTestManager> instance;
  eng::Ref<eng::ui::Text> _infoText;
  std::string _defaultInfo;  // the text when the panel was made

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  using PopOutPanel::OpenPanel;
  // Shows `info` (the default text when empty); opens unless open. A running closing stops.
  void OpenPanel(const std::string& info) override;
  // Closes when open. A running opening stops where it is.
  void ClosePanel() override;

  // Makes sure the panel exists, then opens it with `info`.
  static void ShowTestNative(const std::string& info);
  static void ShowTestNative() { ShowTestNative(std::string()); }
};

}  // namespace sh
