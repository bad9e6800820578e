#pragma once
// A simpler timed tip: 60 game seconds after start, and then 48 seconds after each showing, its
// panel (the first child) appears with the confirm button locked for a 3-2-1 countdown; the
// confirm shows the start screen's pause panel with "继续游戏".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace sh {

class TipTimer : public eng::Component {
 public:
  static constexpr float kFirstTip = 60, kNextTip = 48;
  eng::Ref<eng::GameObject> TipPanel;
  eng::Ref<eng::ui::Button> Confirm_btn;
  eng::Ref<eng::ui::Text> Confirm_Text;

  void Start() override;

 private:
  eng::Routine ShowTipLoop();
};

}  // namespace sh
