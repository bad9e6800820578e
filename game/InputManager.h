#pragma once
// Input events for running and jumping, and conversion between canvas (reference) and screen
// coordinates. The player plays with UI controls; these lists are for level logic and the
// physics animation bridge's handlers.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "foundation/SinglentonBehaviour.h"

namespace eng::ui {
class CanvasScaler;
}

namespace sh {

struct JumpEventParams {
  eng::Vec2 jumpDirection;
  float jumpForce = 0;
};

struct RunStartEventParams {
  float runForce = 0;
};

class InputManager : public SinglentonBehaviour<InputManager> {
 public:
  eng::Event<JumpEventParams> OnJumpInputEvent;
  eng::Event<RunStartEventParams> OnRunStartInputEvent;
  eng::Event<JumpEventParams> OnRunJumpInputEvent;

  void TriggerJumpInputEvent(const JumpEventParams& params) { OnJumpInputEvent.Invoke(params); }
  void TriggerRunStartInputEvent(const RunStartEventParams& params) { OnRunStartInputEvent.Invoke(params); }
  void TriggerRunJumpInputEvent(const JumpEventParams& params) { OnRunJumpInputEvent.Invoke(params); }

  // The scene's first canvas scaler, found and cached on first use; computing the modifier
  // (reference size / screen size per axis) then. Null when the scene has none.
  eng::ui::CanvasScaler* defaultCanvasScaler();
  // Computed once, through the scaler; later screen size changes are not seen.
  eng::Vec2 canvasToScreenModifier();

  eng::Vec2 GetCanvasPositionFromScreenPosition(eng::Vec2 p);
  eng::Vec2 GetScreenPositionFromCanvasPosition(eng::Vec2 p);

  // Whether the pointer (mouse or a touch) is over a UI element that takes pointer events.
  bool PointerIsOverUIElement() const;

 private:
  eng::Ref<eng::ui::CanvasScaler> _defaultCanvasScaler;
  eng::Vec2 _canvasToScreenModifier;
};

}  // namespace sh
