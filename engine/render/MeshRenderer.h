#pragma once
// An editable mesh (the water surface) and its renderer. Vertices are in the object's local
// space; game code changes them at will and the next frame draws them. A texture repeats where
// the UVs run past 0..1 and scrolls with `textureOffset` (and `scrollSpeed` per second).
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

class Mesh {
 public:
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;         // one per vertex, or empty
  std::vector<Color> colors;    // one per vertex, or empty (white)
  std::vector<int> triangles;   // three indices each

  // A horizontal strip `width` x `height` with `columns` cells, its top edge at y = 0 and its
  // left edge at x = 0: vertices 0..columns run along the top edge from left to right, then
  // columns+1..2*columns+1 along the bottom. UVs span 0..1 over the strip.
  static std::shared_ptr<Mesh> Strip(float width, float height, int columns);
  // Bumps `version` (for code that caches derived data); drawing always reads the vertices.
  void MarkChanged() { ++version; }
  uint64_t version = 0;
};

class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Texture> texture;  // none: the mesh is filled with its colours
  Color color = Color::white();
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};
  Vec2 scrollSpeed{0, 0};  // offset change per second of game time
  // Untextured meshes get a feathered rim along their outer edges.
  bool smoothEdges = true;

  void Update() override;
  void Draw(const RenderView& view) override;
};

}  // namespace eng
