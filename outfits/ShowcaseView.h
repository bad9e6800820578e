#pragma once
// A window onto a stage of the world inside a UI rectangle: the shops show their preview (the
// dressed stickman, the vehicle on its stand) through it. It draws every world renderer near
// `worldCenter` as a camera of half height `worldHalfHeight` centred there would, fitted to
// the element's rectangle and clipped to it. The stage sits far from any level, where the main
// camera never looks.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace sh {

class ShowcaseView : public eng::ui::Graphic {
 public:
  eng::Vec2 worldCenter;
  // When set, the view is centred on this node instead (a close-up that follows a body).
  eng::Ref<eng::Transform> followTarget;
  float worldHalfHeight = 1.5f;
  // Renderers farther than this from the centre (world units) are not looked at.
  float stageRadius = 40.f;

 protected:
  void Draw(SDL_Renderer* renderer, const eng::ui::DrawContext& context) override;
};

}  // namespace sh
