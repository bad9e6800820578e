/*
 * Places a sprite's box or points in screen pixels and hands them to the draw helpers. Draw takes
 * the pose once as a Placement; textures, lines and tiny dots are drawn from inside the switch and
 * return there. The other shapes fill `local` with an outline in local units, which the shared
 * steps at the end mirror, map to pixels, cull and fill. Nothing is kept between calls, so changed
 * fields show on the next Draw.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Draw2D.h"

namespace eng {
namespace {

// Local (world-unit) points to SDL pixels through the object's pose.
struct Placement {
  Vec2 origin;  // pixels
  Vec2 ax, ay;  // pixels per local unit along local x and y
  Vec2 operator()(Vec2 p) const { return origin + ax * p.x + ay * p.y; }
};

// Builds the pixel axes from the Z turn alone; y is negated because SDL's y runs down. At 100
// pixels per unit, scale 1 and a quarter turn, ax is (0, -100), so local x points up on the
// screen.
Placement Place(const Transform& t, const RenderView& view) {
  const Vec3 pos = t.position();
  const Vec3 scale = t.lossyScale();
  const float a = Z(t.rotation()) * kDeg2Rad;
  const float c = std::cos(a), s = std::sin(a);
  const float ppu = view.pixelsPerUnit;
  Placement pl;
  pl.origin = view.ToPixels(pos.xy());
  // World axes of the local x and y (y up), then into pixels (y down).
  pl.ax = Vec2{c, -s} * (ppu * scale.x);
  pl.ay = Vec2{-s, -c} * (ppu * scale.y);
  return pl;
}

// Segments for a quarter turn, about three pixels of arc each: radius 12 gives 18.8 / 3, rounded
// up to 7. The clamp keeps tiny corners from collapsing and caps the cost of huge ones.
int ArcSegments(float radiusPixels) {
  return std::clamp(static_cast<int>(std::ceil(kPi * 0.5f * radiusPixels / 3.f)), 2, 64);
}

// Appends seg + 1 points, both ends included, so arcs added one after another are joined by
// straight edges. seg must be at least 1, as it is the divisor.
void AddArc(std::vector<Vec2>& out, Vec2 c, Vec2 r, float a0, float a1, int seg) {
  for (int i = 0; i <= seg; ++i) {
    float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(seg);
    out.push_back({c.x + std::cos(a) * r.x, c.y + std::sin(a) * r.y});
  }
}

// Tests the bounding box only, so a turned shape near a corner may pass though none of it shows.
// An empty list leaves the bounds inverted and counts as off screen.
bool OffScreen(const std::vector<Vec2>& px, const RenderView& view, float margin) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vec2 p : px) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return x1 < -margin || y1 < -margin || x0 > static_cast<float>(view.width) + margin ||
         y0 > static_cast<float>(view.height) + margin;
}

}  // namespace

void SpriteRenderer::SetSprite(std::shared_ptr<Texture> texture, bool nativeSize) {
  sprite = std::move(texture);
  shape = SpriteShape::Texture;
  // The natural size is read once here; changing the texture's pixelsPerUnit later does not resize
  // the sprite. A null texture leaves `size` alone.
  if (nativeSize && sprite) size = {sprite->naturalWidth(), sprite->naturalHeight()};
}

void SpriteRenderer::Draw(const RenderView& view) {
  if (color.a <= 0 || !view.sdl) return;
  Placement pl = Place(transform(), view);
  // Shifting the origin instead of the points turns and scales the offset with the object, yet
  // keeps it out of the mirroring below.
  pl.origin = pl(offset);
  // Pixel length of one local unit, for choosing how finely to draw curves.
  const float unitPx = std::max(pl.ax.magnitude(), pl.ay.magnitude());
  const Vec2 lo{-pivot.x * size.x, -pivot.y * size.y};
  const Vec2 hi{lo.x + size.x, lo.y + size.y};
  std::vector<Vec2> local;

  SpriteShape s = shape;
  SDL_Texture* tex = nullptr;
  if (s == SpriteShape::Texture) {
    tex = sprite ? sprite->sdl() : nullptr;
    if (!tex) s = SpriteShape::Rectangle;
  }

  switch (s) {
    case SpriteShape::Texture: {
      // Only an exact zero is dropped; a negative size swaps lo and hi and so mirrors the picture.
      if (size.x == 0 || size.y == 0) return;
      std::vector<Vec2> px{pl(lo), pl({hi.x, lo.y}), pl(hi), pl({lo.x, hi.y})};
      if (OffScreen(px, view, 2)) return;
      float ru = 1, rv = 1;
      if (drawMode == SpriteDrawMode::Tiled) {
        Vec2 tile = tileSize;
        if (tile.x <= 0) tile.x = sprite->naturalWidth();
        if (tile.y <= 0) tile.y = sprite->naturalHeight();
        // Repeats across the box: width 5 with tiles of 2 gives 2.5. The size may be negative,
        // hence the absolute value.
        ru = tile.x > 0 ? std::fabs(size.x) / tile.x : 1;
        rv = tile.y > 0 ? std::fabs(size.y) / tile.y : 1;
      }
      // Texture rows run top-down: v = 0 at the top edge (local hi.y). Tiles start at the
      // bottom-left corner so that a growing height adds whole rows at the top.
      float u0 = 0, u1 = ru, vTop = 0, vBottom = rv;
      if (drawMode == SpriteDrawMode::Tiled) {
        // With rv = 2.5, v runs from 0.5 at the top to 3 at the bottom, so the bottom edge falls
        // on a tile boundary and the cut row is at the top.
        vTop = std::ceil(rv) - rv;
        vBottom = std::ceil(rv);
      }
      if (flipX) std::swap(u0, u1);
      if (flipY) std::swap(vTop, vBottom);
      // Same corner order as px: bottom-left, bottom-right, top-right, top-left. Flipping has
      // swapped the coordinates, so the corners themselves stay put.
      std::vector<Vec2> uv{{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
      std::vector<Color> cols(4, color);
      draw::TexturedTriangles(view.sdl, tex, px, uv, cols, {0, 1, 2, 0, 2, 3});
      return;
    }
    case SpriteShape::Rectangle:
      local = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
      break;
    case SpriteShape::RoundedBox: {
      const float w = std::fabs(size.x), h = std::fabs(size.y);
      // Half the shorter side is the most a corner can take: a 4 x 1 box with cornerRadius 0.8
      // gets 0.5.
      const float r = std::clamp(cornerRadius, 0.f, std::min(w, h) * 0.5f);
      if (r * unitPx < 0.25f) {
        local = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        break;
      }
      // Sorts the corners, since a negative size puts lo beyond hi and the arc centres would land
      // outside the box.
      const Vec2 a{std::min(lo.x, hi.x), std::min(lo.y, hi.y)}, b{std::max(lo.x, hi.x), std::max(lo.y, hi.y)};
      const int seg = ArcSegments(r * unitPx);
      AddArc(local, {b.x - r, a.y + r}, {r, r}, -kPi / 2, 0, seg);
      AddArc(local, {b.x - r, b.y - r}, {r, r}, 0, kPi / 2, seg);
      AddArc(local, {a.x + r, b.y - r}, {r, r}, kPi / 2, kPi, seg);
      AddArc(local, {a.x + r, a.y + r}, {r, r}, kPi, 1.5f * kPi, seg);
      break;
    }
    case SpriteShape::Circle: {
      const Vec2 c = (lo + hi) * 0.5f, r{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
      const float rp = std::max(r.x, r.y) * unitPx;
      if (rp < 1.f) {  // a dot: a faded one-pixel disc keeps its coverage
        Vec2 at = pl(c);
        draw::Circle(view.sdl, at, std::max(rp, 0.01f), color);
        return;
      }
      AddArc(local, c, r, 0, 2 * kPi, std::clamp(static_cast<int>(std::ceil(2 * kPi * rp / 3.f)), 12, 256));
      // A full turn ends on its starting point; the duplicate would leave an edge of no length in
      // the outline.
      local.pop_back();
      break;
    }
    case SpriteShape::Capsule: {
      const float w = std::fabs(size.x), h = std::fabs(size.y);
      const Vec2 c = (lo + hi) * 0.5f;
      const float r = std::min(w, h) * 0.5f;
      const int seg = std::max(4, ArcSegments(r * unitPx) * 2);
      // The caps sit on the longer side: a 4 x 2 box has r = 1 and cap centres one unit either
      // side of the middle.
      if (w >= h) {
        AddArc(local, {c.x + w * 0.5f - r, c.y}, {r, r}, -kPi / 2, kPi / 2, seg);
        AddArc(local, {c.x - w * 0.5f + r, c.y}, {r, r}, kPi / 2, 1.5f * kPi, seg);
      } else {
        AddArc(local, {c.x, c.y + h * 0.5f - r}, {r, r}, 0, kPi, seg);
        AddArc(local, {c.x, c.y - h * 0.5f + r}, {r, r}, kPi, 2 * kPi, seg);
      }
      break;
    }
    case SpriteShape::Polygon:
      local = points;
      break;
    case SpriteShape::Line: {
      if (points.empty()) return;
      std::vector<Vec2> px;
      px.reserve(points.size());
      for (Vec2 p : points) px.push_back(pl(p));
      // Under uneven scale the width follows the longer axis: lineWidth 0.1 at 200 pixels per unit
      // draws 20 pixels wide.
      draw::Polyline(view.sdl, px.data(), static_cast<int>(px.size()), lineWidth * unitPx, color);
      return;
    }
  }
  if (flipX || flipY) {
    // Mirror about the object's position (shapes are symmetric about their own centre anyway).
    for (Vec2& p : local) {
      if (flipX) p.x = -p.x;
      if (flipY) p.y = -p.y;
    }
  }
  std::vector<Vec2> px;
  px.reserve(local.size());
  for (Vec2 p : local) px.push_back(pl(p));
  // Fewer than three points enclose no area, so a short `points` list draws nothing.
  if (px.size() < 3 || OffScreen(px, view, 2)) return;
  draw::FeatheredOutline(view.sdl, px.data(), static_cast<int>(px.size()), color);
}

}  // namespace eng
