#include "engine/render/Draw2D.h"

#include <algorithm>
#include <cmath>

namespace eng::draw {
namespace {

// Half the width of the feathered rim in pixels: the rim runs from half a pixel inside the true
// edge (full alpha) to half a pixel outside it (zero alpha).
constexpr float kFeather = 0.5f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float SignedArea(const Vec2* p, int n) {
  float a = 0;
  for (int i = 0, j = n - 1; i < n; j = i++) a += Cross(p[j], p[i]);
  return a * 0.5f;
}

bool IsConvex(const std::vector<Vec2>& p) {
  const int n = static_cast<int>(p.size());
  float sign = 0;
  for (int i = 0; i < n; ++i) {
    float c = Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
    if (std::fabs(c) < 1e-6f) continue;
    if (sign == 0) sign = c;
    else if ((c > 0) != (sign > 0)) return false;
  }
  return true;
}

bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
  bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
  bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(hasNeg && hasPos);
}

// Ear clipping of a simple polygon with positive (counter-clockwise in y-up terms) area.
void Triangulate(const std::vector<Vec2>& p, std::vector<int>& out) {
  const int n = static_cast<int>(p.size());
  if (IsConvex(p)) {
    for (int i = 1; i + 1 < n; ++i) out.insert(out.end(), {0, i, i + 1});
    return;
  }
  std::vector<int> idx(n);
  for (int i = 0; i < n; ++i) idx[i] = i;
  int guard = 0;
  while (idx.size() > 3 && guard < n * n) {
    ++guard;
    bool clipped = false;
    const int m = static_cast<int>(idx.size());
    for (int i = 0; i < m; ++i) {
      int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
      Vec2 a = p[ia], b = p[ib], c = p[ic];
      if (Cross(b - a, c - b) <= 0) continue;  // reflex corner
      bool inside = false;
      for (int k : idx) {
        if (k == ia || k == ib || k == ic) continue;
        if (PointInTriangle(p[k], a, b, c)) { inside = true; break; }
      }
      if (inside) continue;
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple: fill what is left as a fan
  }
  for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
}

SDL_Vertex Vertex(Vec2 p, SDL_Color c) { return SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{0, 0}}; }

void Submit(SDL_Renderer* r, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
  if (v.empty() || idx.empty()) return;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// Points on an arc around `c` from angle a0 to a1 (radians, y down so positive turns clockwise
// on screen), both ends included.
void Arc(std::vector<Vec2>& out, Vec2 c, float radius, float a0, float a1, int segments) {
  for (int i = 0; i <= segments; ++i) {
    float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
    out.push_back({c.x + std::cos(a) * radius, c.y + std::sin(a) * radius});
  }
}

// Segments for a full circle of this radius: about one every three pixels of rim.
int CircleSegments(float radius) {
  return std::clamp(static_cast<int>(std::ceil(2 * kPi * radius / 3.f)), 12, 256);
}

}  // namespace

SDL_Color ToSDL(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return SDL_Color{b(c.r), b(c.g), b(c.b), b(c.a)};
}

void FeatheredOutline(SDL_Renderer* r, const Vec2* points, int count, Color color) {
  if (!r || !points || count < 3 || color.a <= 0) return;
  // Drop repeated points; they have no edge direction.
  std::vector<Vec2> p;
  p.reserve(count);
  for (int i = 0; i < count; ++i) {
    Vec2 q = points[i];
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;
    if (p.empty() || (q - p.back()).sqrMagnitude() > 1e-8f) p.push_back(q);
  }
  while (p.size() > 1 && (p.front() - p.back()).sqrMagnitude() <= 1e-8f) p.pop_back();
  const int n = static_cast<int>(p.size());
  if (n < 3) return;
  float area = SignedArea(p.data(), n);
  if (std::fabs(area) < 1e-6f) return;
  if (area < 0) std::reverse(p.begin(), p.end());

  // Outward miter offsets at every corner (bounded at spikes).
  std::vector<Vec2> inner(n), outer(n);
  for (int i = 0; i < n; ++i) {
    Vec2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
    Vec2 e0 = (cur - prev).normalized(), e1 = (next - cur).normalized();
    // Positive area in these coordinates: outward normal of edge (dx, dy) is (dy, -dx).
    Vec2 n0{e0.y, -e0.x}, n1{e1.y, -e1.x};
    Vec2 m = n0 + n1;
    float len = m.magnitude();
    m = len > 1e-4f ? m / len : n0;
    float d = Vec2::Dot(m, n0);
    float scale = d > 0.25f ? 1.f / d : 4.f;
    Vec2 off = m * (kFeather * scale);
    inner[i] = cur - off;
    outer[i] = cur + off;
  }

  const SDL_Color solid = ToSDL(color);
  SDL_Color clear = solid;
  clear.a = 0;
  std::vector<SDL_Vertex> v;
  v.reserve(2 * n);
  for (int i = 0; i < n; ++i) v.push_back(Vertex(inner[i], solid));
  for (int i = 0; i < n; ++i) v.push_back(Vertex(outer[i], clear));
  std::vector<int> idx;
  idx.reserve(3 * (n - 2) + 6 * n);
  Triangulate(p, idx);
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    idx.insert(idx.end(), {i, j, n + j, i, n + j, n + i});
  }
  Submit(r, v, idx);
}

void Triangles(SDL_Renderer* r, const std::vector<Vec2>& points, const std::vector<int>& indices, Color color) {
  if (!r || points.empty() || indices.empty() || color.a <= 0) return;
  const SDL_Color c = ToSDL(color);
  std::vector<SDL_Vertex> v;
  v.reserve(points.size());
  for (Vec2 p : points) v.push_back(Vertex(p, c));
  std::vector<int> idx;
  idx.reserve(indices.size());
  const int n = static_cast<int>(points.size());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] < 0 || indices[i] >= n || indices[i + 1] < 0 || indices[i + 1] >= n || indices[i + 2] < 0 ||
        indices[i + 2] >= n)
      continue;
    idx.insert(idx.end(), {indices[i], indices[i + 1], indices[i + 2]});
  }
  Submit(r, v, idx);
}

void Polygon(SDL_Renderer* r, const std::vector<Vec2>& points, Color color) {
  FeatheredOutline(r, points.data(), static_cast<int>(points.size()), color);
}

void Circle(SDL_Renderer* r, Vec2 center, float radius, Color color) {
  if (!(radius > 0)) return;
  if (radius < 1.f) {  // below a pixel: a one-pixel disc faded to the same coverage
    color.a *= radius * radius;
    radius = 1.f;
  }
  std::vector<Vec2> pts;
  int seg = CircleSegments(radius);
  pts.reserve(seg);
  for (int i = 0; i < seg; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
    pts.push_back({center.x + std::cos(a) * radius, center.y + std::sin(a) * radius});
  }
  FeatheredOutline(r, pts.data(), seg, color);
}

void RoundedRect(SDL_Renderer* r, Vec2 min, Vec2 max, float radius, Color color) {
  if (min.x > max.x) std::swap(min.x, max.x);
  if (min.y > max.y) std::swap(min.y, max.y);
  float w = max.x - min.x, h = max.y - min.y;
  if (w <= 0 || h <= 0) return;
  radius = std::clamp(radius, 0.f, std::min(w, h) * 0.5f);
  std::vector<Vec2> pts;
  if (radius < 0.25f) {
    pts = {min, {max.x, min.y}, max, {min.x, max.y}};
  } else {
    int seg = std::max(2, CircleSegments(radius) / 4);
    // y down: angle 0 points right, pi/2 points down.
    Arc(pts, {max.x - radius, min.y + radius}, radius, -kPi / 2, 0, seg);
    Arc(pts, {max.x - radius, max.y - radius}, radius, 0, kPi / 2, seg);
    Arc(pts, {min.x + radius, max.y - radius}, radius, kPi / 2, kPi, seg);
    Arc(pts, {min.x + radius, min.y + radius}, radius, kPi, 1.5f * kPi, seg);
  }
  FeatheredOutline(r, pts.data(), static_cast<int>(pts.size()), color);
}

void Capsule(SDL_Renderer* r, Vec2 a, Vec2 b, float radius, Color color) {
  if (!(radius > 0)) return;
  Vec2 d = b - a;
  float len = d.magnitude();
  if (len < 1e-3f) {
    Circle(r, a, radius, color);
    return;
  }
  if (radius < 0.5f) {  // thinner than a pixel: a one-pixel stroke faded to the same coverage
    color.a *= radius * 2.f;
    radius = 0.5f;
  }
  float ang = std::atan2(d.y, d.x);
  int seg = std::max(4, CircleSegments(radius) / 2);
  std::vector<Vec2> pts;
  pts.reserve(2 * seg + 2);
  Arc(pts, b, radius, ang - kPi / 2, ang + kPi / 2, seg);
  Arc(pts, a, radius, ang + kPi / 2, ang + 1.5f * kPi, seg);
  FeatheredOutline(r, pts.data(), static_cast<int>(pts.size()), color);
}

void Line(SDL_Renderer* r, Vec2 a, Vec2 b, float width, Color color) {
  Capsule(r, a, b, width * 0.5f, color);
}

void Texture(SDL_Renderer* r, SDL_Texture* tex, Vec2 min, Vec2 max, Color tint, float angleDeg, Vec2 pivot,
             bool flipX, bool flipY) {
  if (!r || !tex || tint.a <= 0) return;
  if (min.x > max.x) { std::swap(min.x, max.x); flipX = !flipX; }
  if (min.y > max.y) { std::swap(min.y, max.y); flipY = !flipY; }
  SDL_FRect dst{min.x, min.y, max.x - min.x, max.y - min.y};
  if (dst.w <= 0 || dst.h <= 0) return;
  SDL_Color c = ToSDL(tint);
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_FPoint center{pivot.x * dst.w, pivot.y * dst.h};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(r, tex, nullptr, &dst, angleDeg, &center, static_cast<SDL_RendererFlip>(flip));
}

}  // namespace eng::draw
