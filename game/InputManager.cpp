/*
 * Converts positions between screen and canvas with one factor per axis, computed when a canvas
 * scaler is found and looked for again while none is cached.
 */
#include "game/InputManager.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace sh {

eng::ui::CanvasScaler* InputManager::defaultCanvasScaler() {
  if (auto* cached = _defaultCanvasScaler.get()) return cached;
  auto* scaler = eng::FindObjectOfType<eng::ui::CanvasScaler>();
  _defaultCanvasScaler = scaler;
  if (scaler) {
    const float w = static_cast<float>(eng::Input::screenWidth());
    const float h = static_cast<float>(eng::Input::screenHeight());
    // A reference width of 1920 on a screen 960 wide gives 2, so screen x 100 becomes canvas x
    // 200.
    _canvasToScreenModifier = {scaler->referenceResolution.x / w, scaler->referenceResolution.y / h};
  }
  return scaler;
}

eng::Vec2 InputManager::canvasToScreenModifier() {
  // A scaler that has been destroyed empties the reference, so the next call searches again and
  // recomputes the factors.
  if (!_defaultCanvasScaler) defaultCanvasScaler();
  return _canvasToScreenModifier;
}

eng::Vec2 InputManager::GetCanvasPositionFromScreenPosition(eng::Vec2 p) {
  const eng::Vec2 m = canvasToScreenModifier();
  return {p.x * m.x, p.y * m.y};
}

eng::Vec2 InputManager::GetScreenPositionFromCanvasPosition(eng::Vec2 p) {
  const eng::Vec2 m = canvasToScreenModifier();
  return {p.x / m.x, p.y / m.y};
}

bool InputManager::PointerIsOverUIElement() const {
  return eng::ui::EventSystem::Get().IsAnyPointerOverGameObject();
}

}  // namespace sh
