#pragma once
// A pop-out drawer whose toggle button's label shows its state (">" once open, "<" once closed).
// Opening and closing always replay their animation from the start.
#include <memory>
#include <string>

#include "channel/PopOutPanel.h"

namespace eng {
class Texture;
}
namespace eng::ui {
class Text;
}

namespace sh {

class PopOutController : public PopOutPanel {
 public:
  eng::Ref<eng::ui::Text> Btn_text;
  std::string _openStr = ">", _closeStr = "<";
  std::shared_ptr<eng::Texture> _image;  // not read

  void Start() override;
  using PopOutPanel::OpenPanel;
  void OpenPanel(const std::string& info) override;  // `info` is not used
  void ClosePanel() override;

 protected:
  void OnOpened() override;
  void OnClosed() override;

 private:
  void SetLabel(const std::string& s);
};

}  // namespace sh
