#pragma once
// Anti-aliased filled shapes drawn straight into an SDL renderer, in SDL's pixel space (y down).
// Shapes are triangle meshes (SDL_RenderGeometry) with a one-pixel feathered rim whose alpha
// falls to zero, so edges are smooth at any angle. Colours are straight (not premultiplied)
// alpha and blend over what is drawn already.
#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"

namespace eng::draw {

// A simple polygon (convex or not, either winding); fewer than three points draw nothing.
void Polygon(SDL_Renderer*, const std::vector<Vec2>& points, Color);
void Circle(SDL_Renderer*, Vec2 center, float radius, Color);
// An axis-aligned box with rounded corners (radius clamped to half the shorter side).
void RoundedRect(SDL_Renderer*, Vec2 min, Vec2 max, float radius, Color);
// The set of points within `radius` of the segment a-b.
void Capsule(SDL_Renderer*, Vec2 a, Vec2 b, float radius, Color);
// A stroke of `width` pixels with round ends.
void Line(SDL_Renderer*, Vec2 a, Vec2 b, float width, Color);
// A stroke of `width` pixels through the points, with round ends and joints: the picture of a
// Line along every piece (one point: a dot). A smooth polyline (no joint turning by more than
// 30 degrees, no bend tighter than the stroke) is drawn as one outline with mitred joints, its
// rim only along its edges; the capsules of its pieces would each draw a rim round the whole
// piece, most of it under the next one.
void Polyline(SDL_Renderer*, const Vec2* points, int count, float width, Color);
// A texture stretched over the box min..max, tinted (colour and alpha multiply the texels),
// turned by `angleDeg` clockwise on screen about `pivot` (fractions of the box from `min`).
void Texture(SDL_Renderer*, SDL_Texture*, Vec2 min, Vec2 max, Color tint, float angleDeg = 0,
             Vec2 pivot = {0.5f, 0.5f}, bool flipX = false, bool flipY = false);

// A textured quad (corners in order around it, one colour, texture coordinates inside 0..1)
// that is an upright rectangle drawn as a copy of the texture's part: SDL's software renderer
// maps a textured triangle pixel by pixel (several divisions each), while a copy of the same
// size is a plain row blit, some twenty times faster for text. Returns false, drawing nothing,
// for any other quad (turned, sheared, tinted per corner, scaled) and on other renderers, where
// the two cost the same and triangles keep their sub-pixel placement.
bool CopyUpright(SDL_Renderer*, SDL_Texture*, const SDL_Vertex (&corners)[4]);

// Lower level, for renderers that build their own meshes (sprites, particles, water):
// a fan outline (world already turned into pixels) filled with its rim feathered. With
// `replace` the shape's pixels (its colour, with coverage times its alpha as alpha) are written
// instead of blended over what is there: for drawing into a transparent texture.
void FeatheredOutline(SDL_Renderer*, const Vec2* points, int count, Color, bool replace = false);
// Fills triangles (indices into `points`) with one colour, no feathering.
void Triangles(SDL_Renderer*, const std::vector<Vec2>& points, const std::vector<int>& indices, Color);

// Textured triangles: `uvs` may run past 0..1, in which case the texture repeats (each triangle is
// cut along the texture's seams, since SDL's renderers clamp). `colors` (one per point, or empty
// for white) multiply the texels.
void TexturedTriangles(SDL_Renderer*, SDL_Texture*, const std::vector<Vec2>& points, const std::vector<Vec2>& uvs,
                       const std::vector<Color>& colors, const std::vector<int>& indices);

// A range of a batch's indices drawn blended (or, for opaque fills, written as they are).
struct SpanOfIndices {
  size_t begin = 0, end = 0;
  bool blend = true;
};

// Many feathered shapes submitted together (particles, batches of sprites), in the order added.
class ShapeBatch {
 public:
  void AddOutline(const Vec2* points, int count, Color color);
  void AddCircle(Vec2 center, float radius, Color color);
  bool empty() const { return indices_.empty(); }
  void Clear();
  // Draws what was added and clears the batch.
  void Flush(SDL_Renderer*);

 private:
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<SpanOfIndices> spans_;
  std::vector<Vec2> scratch_, circle_;
};

// Round soft particles drawn as pictures of a disc, one textured quad each, in the order added:
// as a feathered fan a disc of 20 pixels is some sixty triangles. The pictures come in radii a
// power of two apart (4 to 128 pixels), a disc takes the smallest that is not smaller than it,
// so it is drawn at half to full size and its rim stays about a pixel soft. Discs larger than
// the largest picture are drawn as fans (in their place in the order).
class DiscBatch {
 public:
  void Add(Vec2 center, float radius, Color color);
  bool empty() const { return runs_.empty(); }
  void Clear();
  // Draws what was added and clears the batch.
  void Flush(SDL_Renderer*);

 private:
  // Quads that share one picture (-1: fans in `fans_`), indices [first, end).
  struct Run {
    int picture;
    size_t first, end;
  };
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Run> runs_;
  std::vector<ShapeBatch> fans_;
  size_t fansUsed_ = 0;
};

// Raw triangles (texture may be null) with straight-alpha blending; turns every triangle to the
// winding SDL's software renderer needs.
void Geometry(SDL_Renderer*, SDL_Texture*, const std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);

// Straight-alpha colour to SDL's 8-bit colour.
SDL_Color ToSDL(Color c);

}  // namespace eng::draw
