#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

namespace {

// The outline of a shape in the element's own space, counter-clockwise.
std::vector<Vec2> ShapeOutline(Image::Shape shape, const Rect& r, float radius, float pixelScale) {
  std::vector<Vec2> pts;
  const float w = r.width(), h = r.height();
  if (shape == Image::Shape::Ellipse) {
    int n = std::clamp(static_cast<int>(std::max(w, h) * pixelScale * 0.5f), 24, 128);
    Vec2 c = r.center();
    for (int i = 0; i < n; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
      pts.push_back({c.x + std::cos(a) * w * 0.5f, c.y + std::sin(a) * h * 0.5f});
    }
    return pts;
  }
  float rad = shape == Image::Shape::RoundedRectangle ? std::min(radius, std::min(w, h) * 0.5f) : 0;
  if (rad <= 0.01f) return {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
  int seg = std::clamp(static_cast<int>(rad * pixelScale * 0.5f), 3, 16);
  const Vec2 centers[4] = {{r.max.x - rad, r.min.y + rad}, {r.max.x - rad, r.max.y - rad},
                           {r.min.x + rad, r.max.y - rad}, {r.min.x + rad, r.min.y + rad}};
  for (int q = 0; q < 4; ++q) {
    float a0 = -kPi * 0.5f + static_cast<float>(q) * kPi * 0.5f;
    for (int i = 0; i <= seg; ++i) {
      float a = a0 + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(seg);
      pts.push_back({centers[q].x + std::cos(a) * rad, centers[q].y + std::sin(a) * rad});
    }
  }
  return pts;
}

// The shape's outline in SDL pixels, or nothing when it covers no area.
std::vector<Vec2> OutlineIn(const DrawContext& ctx, Image::Shape shape, const Rect& r, float radius) {
  if (r.width() <= 0 || r.height() <= 0) return {};
  std::vector<Vec2> pts = ShapeOutline(shape, r, radius, ctx.pixelScale());
  for (auto& p : pts) p = ctx.ToSDL(p);
  return pts;
}

// Clips a shape's rectangle for a horizontal fill; the shape keeps its full outline inside.
Rect FillRect(const Rect& r, float amount, Image::FillOrigin origin) {
  Rect f = r;
  if (origin == Image::FillOrigin::Left) f.max.x = r.min.x + r.width() * amount;
  else f.min.x = r.max.x - r.width() * amount;
  return f;
}

}  // namespace

void Image::SetFillAmount(float amount) { fillAmount_ = mathf::Clamp01(amount); }

void Image::SetNativeSize() {
  if (!sprite) return;
  auto& rt = rectTransform();
  rt.anchorMax = rt.anchorMin;
  rt.sizeDelta = {static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
}

void Image::Draw(SDL_Renderer* renderer, const DrawContext& ctx) {
  Color c = ColorIn(ctx);
  if (c.a <= 0) return;
  Rect r = ctx.rect;
  const bool filled = type == Type::Filled;
  if (filled && fillAmount_ <= 0) return;

  if (sprite) {
    SDL_Texture* tex = sprite->sdl();
    if (!tex) return;
    if (preserveAspect && sprite->width() > 0 && sprite->height() > 0) {
      float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
      Vec2 ctr = r.center();
      float w = r.width(), h = r.height();
      if (w / std::max(h, 1e-4f) > aspect) w = h * aspect; else h = w / aspect;
      r = {{ctr.x - w * 0.5f, ctr.y - h * 0.5f}, {ctr.x + w * 0.5f, ctr.y + h * 0.5f}};
    }
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    if (filled) {
      Rect f = FillRect(r, fillAmount_, fillOrigin);
      if (fillOrigin == FillOrigin::Left) uvMax.x = fillAmount_; else uvMin.x = 1 - fillAmount_;
      r = f;
    }
    auto corners = ctx.toScreen.Corners(r);
    for (auto& p : corners) p = {p.x, ctx.screenHeight - p.y};
    DrawQuad(renderer, tex, corners, uvMin, uvMax, c);
    return;
  }

  // Shapes: a fill keeps the rounded ends by drawing the clipped rectangle as its own shape.
  // The layers take the element's own colours; its fade (cross-fade and group) goes to the
  // cache as one factor, so a panel fading in is kept as one picture for the whole fade.
  const float fade = crossFadeAlpha() * ctx.groupAlpha;
  c = color() * tintColor();
  Rect body = filled ? FillRect(r, fillAmount_, fillOrigin) : r;
  float radius = std::min(cornerRadius, std::min(r.width(), r.height()) * 0.5f);
  layers_.clear();
  auto add = [&](const Rect& rect, float rad, Color color) {
    if (color.a <= 0) return;
    std::vector<Vec2> outline = OutlineIn(ctx, shape, rect, rad);
    if (!outline.empty()) layers_.push_back({std::move(outline), color});
  };
  if (outlineWidth > 0) {
    Color oc = outlineColor;
    oc.a *= c.a;
    add(body, radius, oc);
    Rect inner{body.min + Vec2{outlineWidth, outlineWidth}, body.max - Vec2{outlineWidth, outlineWidth}};
    add(inner, std::max(0.f, radius - outlineWidth), c.WithAlpha(std::min(1.f, c.a)));
  } else {
    add(body, radius, c);
  }
  // The inner shape's rim clear of the outline's (a pixel wide each).
  shapes_.Draw(renderer, layers_, outlineWidth * ctx.pixelScale() >= 2, fade);
}

}  // namespace eng::ui
