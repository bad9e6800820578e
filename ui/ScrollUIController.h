#pragma once
// The level carousel for buttons on the UI canvas (see ScrollController.h): the strip's anchored
// position moves; positions are read from the screen and converted to world units through the
// main camera.
#include "ui/ScrollController.h"

namespace sh {

class ScrollUIController : public ScrollControllerBase {
 public:
  float ButtonX(const ScrollButton& button) const override;
  float ContentX() const override;
  void SetContentX(float x) override;
  eng::Vec3 ContentDelta(float dx) const override;
  void SetButtonScale(ScrollButton& button, float scale) override;

  // Canvas units per world unit at the current camera and screen.
  float CanvasUnitsPerWorldUnit() const;

 protected:
  eng::Vec2 CentreWorld() const override;
};

}  // namespace sh
