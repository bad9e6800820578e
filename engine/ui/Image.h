#pragma once
// A picture or a flat shape filling its rectangle: a rectangle, a rounded rectangle (the
// panels and buttons), or an ellipse, with an optional outline. A horizontal fill shows only
// the left (or right) `fillAmount` of the element, for bars.
#include <memory>

#include <vector>

#include "engine/render/ShapeCache.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

class Image : public Graphic {
 public:
  enum class Shape { Rectangle, RoundedRectangle, Ellipse };
  enum class Type { Simple, Filled };
  enum class FillOrigin { Left, Right };

  // The picture; none draws the shape in the colour.
  std::shared_ptr<Texture> sprite;
  Shape shape = Shape::Rectangle;
  float cornerRadius = 12;  // canvas units, for rounded rectangles
  // Outline inside the edge, canvas units (0: none); drawn in outlineColor x the opacity.
  float outlineWidth = 0;
  Color outlineColor = Color::black();
  // Keeps the picture's aspect inside the rectangle.
  bool preserveAspect = false;

  Type type = Type::Simple;
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1

  // Sizes the rectangle to the picture's pixels.
  void SetNativeSize();

  // The shape's picture, kept while it stands still (software renderer).
  const ShapeCache& shapeCache() const { return shapes_; }

 protected:
  void Draw(SDL_Renderer* renderer, const DrawContext& context) override;

 private:
  float fillAmount_ = 1;
  ShapeCache shapes_;
  std::vector<ShapeCache::Layer> layers_;
};

}  // namespace eng::ui
