/*
 * Draws a label from a cached texture and measures its text. Draw gathers the inputs that shape
 * the pixels into a key, rasterises again only when that key differs from the last one or no
 * texture is held, then places the block by its alignment and draws it as one quad. Sizes go to
 * the rasteriser in output pixels and are divided by the same scale on the way back.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

namespace {
float HorizontalFraction(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return 0;
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
    default: return 1;
  }
}
float VerticalFraction(TextAnchor a) {  // 0 top, 0.5 middle, 1 bottom
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 0;
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
    default: return 1;
  }
}
}  // namespace

std::shared_ptr<Font> Text::resolvedFont() const { return font ? font : Font::Default(); }

Vec2 Text::preferredSize() const {
  auto f = resolvedFont();
  if (!f) return {};
  Canvas* c = canvas();
  float s = c ? c->scaleFactor() : 1.f;
  TextStyle st;
  // Never below one pixel: 14 units at scale 1.5 give 21, but at scale 0.01 they would round to 0.
  st.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * s)));
  st.bold = fontStyle == FontStyle::Bold;
  st.lineSpacing = lineSpacing;
  st.outlineWidth = outlineWidth * s;
  return TextRasterizer::Measure(*f, text, st) / s;
}

void Text::Draw(SDL_Renderer* renderer, const DrawContext& ctx) {
  Color c = ColorIn(ctx);
  if (text.empty() || c.a <= 0) return;
  auto f = resolvedFont();
  if (!f) return;
  // The floor keeps the division by s further down finite when the scale is 0.
  const float s = std::max(ctx.pixelScale(), 1e-4f);
  const Rect& r = ctx.rect;

  Key k;
  k.text = text;
  k.font = f.get();
  k.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * s)));
  k.bold = fontStyle == FontStyle::Bold;
  // Alpha stays out of the key and reaches the quad through the tint, so a fade reuses the
  // texture.
  Color base = color() * tintColor();
  k.r = base.r;
  k.g = base.g;
  k.b = base.b;
  // At least 1, because 0 stands for no limit here and in maxHeight.
  k.wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(1.f, std::floor(r.width() * s)) : 0;
  k.maxHeight = verticalOverflow == VerticalWrapMode::Truncate ? std::max(1.f, std::floor(r.height() * s)) : 0;
  k.lineAlign = HorizontalFraction(alignment);
  k.lineSpacing = lineSpacing;
  k.outline = outlineWidth > 0 ? outlineWidth * s : 0;
  k.outlineColor = outlineColor;

  if (!(k == key_) || !texture_) {
    key_ = k;
    // The key holds a bare pointer; keeping the font alive stops another font from appearing at
    // the same address and matching.
    keptFont_ = f;
    TextStyle st;
    st.pixelSize = k.pixelSize;
    st.bold = k.bold;
    st.lineSpacing = k.lineSpacing;
    st.lineAlign = k.lineAlign;
    st.wrapWidth = k.wrap;
    st.maxHeight = k.maxHeight;
    st.color = Color(k.r, k.g, k.b, 1);
    st.outlineWidth = k.outline;
    st.outlineColor = k.outlineColor;
    SurfaceHandle surf = TextRasterizer::Render(*f, text, st);
    ++renderCount_;
    if (surf) {
      texturePixels_ = {static_cast<float>(surf->w), static_cast<float>(surf->h)};
      texture_ = std::make_unique<Texture>(surf.release());
    } else {
      texture_.reset();
    }
  }
  if (!texture_) return;
  SDL_Texture* tex = texture_->sdl();
  if (!tex) return;

  // The block in the element's own space, placed by the alignment.
  Vec2 size = texturePixels_ / s;
  float hx = HorizontalFraction(alignment), vy = VerticalFraction(alignment);
  float left = r.min.x + (r.width() - size.x) * hx;
  // y grows upwards here: a 10 unit block centred in a 40 unit rect starts 15 below its top.
  float top = r.max.y - (r.height() - size.y) * vy;
  Rect block{{left, top - size.y}, {left + size.x, top}};
  auto corners = ctx.toScreen.Corners(block);
  for (auto& p : corners) p = {p.x, ctx.screenHeight - p.y};
  if (ctx.toScreen.axisAligned()) {
    // Whole pixels keep glyphs sharp.
    float dx = std::round(corners[1].x) - corners[1].x, dy = std::round(corners[1].y) - corners[1].y;
    // One corner's offset moves all four, so the block shifts without being stretched.
    for (auto& p : corners) p = {p.x + dx, p.y + dy};
  }
  Color tint{1, 1, 1, c.a};
  DrawQuad(renderer, tex, corners, {0, 0}, {1, 1}, tint);
}

}  // namespace eng::ui
