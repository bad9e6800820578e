/*
 * Maps the carousel's world-unit distances onto a canvas. Button positions are read in screen
 * pixels and divided by the camera's pixels per unit, while the strip is moved in canvas units,
 * which are pixels divided by the canvas scale. Both routes must yield the same world units, since
 * the base class subtracts a button's distance from the strip's position.
 */
#include "ui/ScrollUIController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/ScrollButton.h"

namespace sh {

// With 72 pixels per unit and a canvas scale of 2, one world unit is 36 canvas units. Without a
// camera 36 pixels per unit are assumed, the same fallback as in ButtonX, so the two still agree.
float ScrollUIController::CanvasUnitsPerWorldUnit() const {
  const eng::Camera* camera = PointerCamera();
  const float ppu = camera ? camera->pixelsPerUnit() : 36.f;
  const auto* canvas = GetComponentInParent<eng::ui::Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.f;
  return scale > 0 ? ppu / scale : ppu;
}

eng::Vec2 ScrollUIController::CentreWorld() const {
  const eng::Vec2 screen = eng::ui::RectTransform::Of(gameObject()).screenPosition();
  const eng::Camera* camera = PointerCamera();
  return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}).xy() : screen;
}

float ScrollUIController::ButtonX(const ScrollButton& button) const {
  const eng::Camera* camera = PointerCamera();
  const float ppu = camera ? camera->pixelsPerUnit() : 36.f;
  const float centre = eng::ui::RectTransform::Of(gameObject()).screenPosition().x;
  return (eng::ui::RectTransform::Of(button.gameObject()).screenPosition().x - centre) / ppu;
}

float ScrollUIController::ContentX() const {
  if (!content) return 0;
  return eng::ui::RectTransform::Of(*content).anchoredPosition().x / CanvasUnitsPerWorldUnit();
}

void ScrollUIController::SetContentX(float x) {
  if (!content) return;
  auto& rt = eng::ui::RectTransform::Of(*content);
  rt.SetAnchoredPosition({x * CanvasUnitsPerWorldUnit(), rt.anchoredPosition().y});
}

eng::Vec3 ScrollUIController::ContentDelta(float dx) const { return {dx * CanvasUnitsPerWorldUnit(), 0, 0}; }

void ScrollUIController::SetButtonScale(ScrollButton& button, float scale) {
  eng::ui::RectTransform::Of(button.gameObject()).SetScale({scale, scale});
}

}  // namespace sh
