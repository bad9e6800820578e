/*
 * Works out the colour a UI element is drawn with and submits its textured quad. The base colour
 * is multiplied by a tint fade, and its alpha by an alpha fade and the enclosing groups. Fades are
 * computed from the clock whenever they are read, so nothing has to advance them each frame.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

namespace {
double Clock(bool realTime) { return realTime ? Time::unscaledTime() : Time::time(); }
}  // namespace

Color Graphic::Fade::Now() const {
  if (duration <= 0) return to;
  float t = static_cast<float>((Clock(realTime) - start) / duration);
  if (t >= 1) return to;
  if (t <= 0) return from;
  return Color::Lerp(from, to, t);
}

void Graphic::Fade::Start(Color target, float seconds, bool ignoreTimeScale) {
  // Must come before the other assignments, because Now reads the old fade. A fade interrupted
  // halfway from 1 to 0 continues from 0.5 without a jump.
  from = Now();
  to = target;
  duration = seconds;
  realTime = ignoreTimeScale;
  start = Clock(realTime);
}

void Graphic::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  OnColorChanged();
}

void Graphic::SetAlpha(float a) { SetColor(color_.WithAlpha(a)); }

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  alphaFade_.Start(Color(1, 1, 1, alpha), duration, ignoreTimeScale);
}

float Graphic::crossFadeAlpha() const { return alphaFade_.Now().a; }

void Graphic::CrossFadeColor(Color color, float duration, bool ignoreTimeScale, bool useAlpha) {
  Color target = color;
  // Aims the alpha at its present value, so only the colour channels change.
  if (!useAlpha) target.a = tintFade_.Now().a;
  tintFade_.Start(target, duration, ignoreTimeScale);
}

Color Graphic::tintColor() const { return tintFade_.Now(); }

// Walks up from this object multiplying enabled groups: two at 0.5 leave a quarter of the alpha.
// ColorIn gives the same kind of result from a group alpha already gathered in the draw context.
Color Graphic::drawColor() const {
  float group = 1;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) group *= g->alpha;
  Color c = color_ * tintColor();
  c.a *= crossFadeAlpha() * group;
  return c;
}

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vec2 screenPoint) const { return rectTransform().ContainsScreenPoint(screenPoint); }

void Graphic::Awake() { rectTransform(); }

Color Graphic::ColorIn(const DrawContext& context) const {
  Color c = color_ * tintColor();
  c.a *= crossFadeAlpha() * context.groupAlpha;
  return c;
}

void Graphic::DrawQuad(SDL_Renderer* renderer, SDL_Texture* texture, const std::array<Vec2, 4>& q, Vec2 uvMin,
                       Vec2 uvMax, Color tint) {
  if (!renderer || !texture || tint.a <= 0) return;
  auto c8 = [](float v) { return static_cast<Uint8>(std::lround(mathf::Clamp01(v) * 255.f)); };
  SDL_Color col{c8(tint.r), c8(tint.g), c8(tint.b), c8(tint.a)};
  // Corners: bottom-left, top-left, top-right, bottom-right; v runs down the picture.
  const Vec2 uv[4] = {{uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].position = {q[static_cast<size_t>(i)].x, q[static_cast<size_t>(i)].y};
    v[i].color = col;
    v[i].tex_coord = {uv[i].x, uv[i].y};
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // When this reports the quad as drawn, the two triangles sharing the 0-2 diagonal are not
  // needed.
  if (draw::CopyUpright(renderer, texture, v)) return;
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer, texture, v, 4, idx, 6);
}

}  // namespace eng::ui
