#pragma once
// A sprite: a texture or a vector shape placed by its object's transform.
//
// The sprite covers a box of `size` world units (times the transform's scale) placed so that
// `pivot` (fractions of the box, (0, 0) bottom-left) sits on the object's position; it turns
// with the object about Z. Shapes are anti-aliased; textures fill the box (Simple) or repeat at
// their natural size (Tiled), so width and height change without stretching the picture.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

enum class SpriteShape {
  Texture,     // `sprite` (falls back to a rectangle without one)
  Rectangle,
  RoundedBox,  // corners of `cornerRadius` world units
  Circle,      // the ellipse inside the box
  Capsule,     // a stadium along the box's longer side
  Polygon,     // `points`, relative to the object's position (pivot and size unused)
  Line,        // a polyline through `points` of `lineWidth` with round ends and joints
};

enum class SpriteDrawMode { Simple, Tiled };

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Texture> sprite;
  SpriteShape shape = SpriteShape::Rectangle;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  Vec2 size{1, 1};
  Vec2 pivot{0.5f, 0.5f};
  // Where the shape stands from its node, in the node's own units (turned and scaled with it):
  // several shapes of one look can share a node instead of each taking a child of its own.
  Vec2 offset{0, 0};
  Color color = Color::white();
  bool flipX = false, flipY = false;
  float cornerRadius = 0.1f;
  std::vector<Vec2> points;
  float lineWidth = 0.1f;
  // Tiled mode: world size of one repeat; zero means the texture's natural size.
  Vec2 tileSize{0, 0};

  // Shows the texture (shape Texture) at its natural size.
  void SetSprite(std::shared_ptr<Texture> texture, bool nativeSize = true);
  // Sets only the alpha of `color`.
  void SetAlpha(float alpha) { color.a = alpha; }

  void Draw(const RenderView& view) override;
};

}  // namespace eng
