#include "engine/render/Draw2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/render/FrameFill.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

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

// A convex polygon cut into triangles that each span one band of rows: two chains walk down
// from the topmost point, and the one whose next point is higher advances. The software renderer
// visits every pixel of a triangle's bounding box, so bands cost about the polygon's own box once,
// where a fan from one corner costs it once per triangle (a big circle: hundreds of times).
// Both tile the same polygon. The bands go out every other one (first the even ones, then the
// odd ones): the software renderer takes two triangles in a row that share an edge and make an
// upright rectangle for a filled rectangle, whose edges round differently from a triangle's.
void TriangulateConvex(const std::vector<Vec2>& p, std::vector<int>& out) {
  const int n = static_cast<int>(p.size());
  if (n <= 4) {  // a quad stays the fan the renderer knows
    for (int i = 1; i + 1 < n; ++i) out.insert(out.end(), {0, i, i + 1});
    return;
  }
  int top = 0;
  for (int i = 1; i < n; ++i)
    if (p[i].y < p[top].y) top = i;
  auto next = [n](int i) { return (i + 1) % n; };
  auto prev = [n](int i) { return (i + n - 1) % n; };
  const size_t first = out.size();
  int a = next(top), b = prev(top);
  out.insert(out.end(), {top, a, b});
  for (int k = 3; k < n; ++k) {
    const int na = next(a), nb = prev(b);
    if (p[na].y <= p[nb].y) {
      out.insert(out.end(), {a, na, b});
      a = na;
    } else {
      out.insert(out.end(), {a, nb, b});
      b = nb;
    }
  }
  thread_local std::vector<int> bands;
  bands.assign(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
  const size_t count = bands.size() / 3;
  size_t at = first;
  for (size_t parity = 0; parity < 2; ++parity)
    for (size_t t = parity; t < count; t += 2)
      for (int c = 0; c < 3; ++c) out[at++] = bands[3 * t + static_cast<size_t>(c)];
}

// Edges longer than this along both axes are cut (pixels): the software renderer visits every
// pixel of a triangle's bounding box, and blends a triangle through a scratch surface of that
// box, so the rim of one long slanted edge costs the square of its length.
constexpr float kSlantedEdge = 16.f;

// The point of segment a-b at row y (a.y != b.y).
Vec2 AtRow(Vec2 a, Vec2 b, float y) { return a + (b - a) * ((y - a.y) / (b.y - a.y)); }

// A convex outline with long slanted edges, cut so that its fill and rim become small pieces:
// those edges get a point every kSlantedEdge pixels, and then every point's row gets a point on
// the other side of the outline too, so that the bands of TriangulateConvex are trapezoids
// between neighbouring rows instead of slivers reaching across the whole shape. The points are
// added to the outline itself, so fill and rim share every corner (no cracks between them).
// Other outlines stay as they are.
void CutSlantedEdges(std::vector<Vec2>& p, std::vector<Vec2>& scratch) {
  const int n = static_cast<int>(p.size());
  bool slanted = false;
  for (int i = 0; i < n && !slanted; ++i) {
    const Vec2 d = p[(i + 1) % n] - p[i];
    slanted = std::fabs(d.x) > kSlantedEdge && std::fabs(d.y) > kSlantedEdge;
  }
  if (!slanted) return;
  std::vector<Vec2>& q = scratch;
  q.clear();
  for (int i = 0; i < n; ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % n], d = b - a;
    q.push_back(a);
    if (std::fabs(d.x) <= kSlantedEdge || std::fabs(d.y) <= kSlantedEdge) continue;
    const int pieces = static_cast<int>(std::ceil(d.magnitude() / kSlantedEdge));
    for (int k = 1; k < pieces; ++k) q.push_back(a + d * (static_cast<float>(k) / static_cast<float>(pieces)));
  }
  // The two chains from the top point (the first of the highest ones) down to the bottom one,
  // one along the outline's order, one against it; both run down, the outline being convex.
  const int m = static_cast<int>(q.size());
  int top = 0, bottom = 0;
  for (int i = 1; i < m; ++i) {
    if (q[i].y < q[top].y) top = i;
    if (q[i].y > q[bottom].y) bottom = i;
  }
  thread_local std::vector<Vec2> forward, backward, forwardRows, backwardRows;
  forward.clear();
  backward.clear();
  for (int i = top;; i = (i + 1) % m) {
    forward.push_back(q[i]);
    if (i == bottom) break;
  }
  for (int i = top;; i = (i + m - 1) % m) {
    backward.push_back(q[i]);
    if (i == bottom) break;
  }
  // Each chain gains a point at the rows of the other's points (unless it has one within half
  // a pixel of that row already).
  auto addRows = [](const std::vector<Vec2>& chain, const std::vector<Vec2>& other, std::vector<Vec2>& out) {
    out.clear();
    size_t j = 1;  // the next point of `other` to place
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
      const Vec2 a = chain[i], b = chain[i + 1];
      out.push_back(a);
      for (; j + 1 < other.size() && other[j].y < b.y; ++j) {
        const float y = other[j].y;
        if (y - a.y > 0.5f && b.y - y > 0.5f) out.push_back(AtRow(a, b, y));
      }
    }
    out.push_back(chain.back());
  };
  addRows(forward, backward, forwardRows);
  addRows(backward, forward, backwardRows);
  p.assign(forwardRows.begin(), forwardRows.end());
  // Back up the other chain, leaving out the bottom and top points it shares.
  for (size_t i = backwardRows.size() - 1; i-- > 1;) p.push_back(backwardRows[i]);
}

// Ear clipping of a simple polygon with positive (counter-clockwise in y-up terms) area.
void Triangulate(const std::vector<Vec2>& p, std::vector<int>& out) {
  const int n = static_cast<int>(p.size());
  if (IsConvex(p)) {
    TriangulateConvex(p, out);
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

// Whether SDL draws on the processor (its software renderer): the cost of its paths differs
// from a GPU's, and so do the ways worth taking around them.
bool IsSoftware(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Pixel area of the blended triangles drawn through the white pixel; larger ones cost less
// through the software renderer's scratch surface (measured with bench/render's BM_Shape).
constexpr float kSmallTriangle = 32.f;

// The white pixel that the running device's software renderer blends through (see
// RenderDevice::blendTexture), or null: other renderers, or one the device does not own.
SDL_Texture* BlendTexture(SDL_Renderer* r) {
  const RenderDevice* d = RenderDevice::TryGet();
  return d && d->renderer() == r ? d->blendTexture() : nullptr;
}

SDL_Vertex Vertex(Vec2 p, SDL_Color c) { return SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{0, 0}}; }

// SDL's software renderer maps textures (and may shade) wrongly on triangles wound the other
// way, so every triangle is turned to one winding before it is submitted.
void Orient(const std::vector<SDL_Vertex>& v, std::vector<int>& idx) {
  for (size_t k = 0; k + 2 < idx.size(); k += 3) {
    const SDL_FPoint a = v[idx[k]].position, b = v[idx[k + 1]].position, c = v[idx[k + 2]].position;
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) std::swap(idx[k + 1], idx[k + 2]);
  }
}

void Submit(SDL_Renderer* r, const std::vector<SDL_Vertex>& v, std::vector<int>& idx) {
  if (v.empty() || idx.empty()) return;
  Orient(v, idx);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// Index ranges of one vertex list in drawing order, each blended or written as it is. Blending
// a fully opaque colour gives the colour itself, but the software renderer blends a triangle
// through a scratch surface of its bounding box (made, filled and blended anew for each one);
// opaque fills are written straight into the frame instead.
void AddSpan(std::vector<SpanOfIndices>& spans, size_t begin, size_t end, bool blend) {
  if (begin >= end) return;
  if (!spans.empty() && spans.back().blend == blend && spans.back().end == begin) spans.back().end = end;
  else spans.push_back({begin, end, blend});
}

// Opaque fills of many triangles written as the rows they cover, straight into the frame
// (FrameFill.h). The software renderer walks every pixel of a triangle's bounding box to find
// the ones inside, so a large shape cut into bands costs about twice its area in tests, while a
// row is a plain fill. The rows hold exactly the pixels the renderer's triangles would: each
// triangle's corners cut to whole pixels as it cuts them, and a pixel taken when its centre is
// inside, or on an edge that is a top or left one (the rule by which two triangles sharing an
// edge never both take a pixel).
class RowFill {
 public:
  // Adds the pixels of triangle a-b-c (one colour) that lie in 0..width x 0..height.
  void Add(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, int width, int height) {
    // Corners cut towards zero and doubled, so that pixel centres fall on odd numbers.
    const Point p[3] = {Fixed(a), Fixed(b), Fixed(c)};
    const int64_t area = Cross(p[0], p[1], p[2].x, p[2].y);
    if (area == 0) return;
    const bool clockwise = area > 0;
    const int64_t sign = clockwise ? 1 : -1;
    struct Edge {
      int64_t dx, dy, ax, ay, least;
    } edges[3];
    for (int i = 0; i < 3; ++i) {
      const Point& e0 = p[(i + 1) % 3];
      const Point& e1 = p[(i + 2) % 3];
      edges[i] = {e1.x - e0.x, e1.y - e0.y, e0.x, e0.y, TopLeft(e0, e1, clockwise) ? 0 : 1};
    }
    const int64_t minX = std::min({p[0].x, p[1].x, p[2].x}) / 2, maxX = std::max({p[0].x, p[1].x, p[2].x}) / 2;
    const int64_t minY = std::min({p[0].y, p[1].y, p[2].y}) / 2, maxY = std::max({p[0].y, p[1].y, p[2].y}) / 2;
    const int64_t y0 = std::max<int64_t>(minY, 0), y1 = std::min<int64_t>(maxY, height);
    const int64_t x0 = std::max<int64_t>(minX, 0), x1 = std::min<int64_t>(maxX, width) - 1;
    for (int64_t row = y0; row < y1; ++row) {
      const int64_t y = 2 * row + 1;
      int64_t lo = x0, hi = x1;
      for (const Edge& e : edges) {
        // The edge's test at centre x is sign * (dx (y - ay) - dy (x - ax)) >= least, which is
        // k + m x >= least.
        const int64_t m = -sign * e.dy;
        const int64_t k = sign * (e.dx * (y - e.ay) + e.dy * e.ax);
        if (m == 0) {
          if (k < e.least) hi = lo - 1;
        } else if (m > 0) {  // x >= (least - k) / m, x = 2 col + 1
          lo = std::max(lo, CeilDiv(CeilDiv(e.least - k, m) - 1, 2));
        } else {
          hi = std::min(hi, FloorDiv(FloorDiv(k - e.least, -m) - 1, 2));
        }
      }
      if (lo <= hi) runs_.push_back({static_cast<int>(row), static_cast<int>(lo), static_cast<int>(hi) + 1});
    }
  }

  bool empty() const { return runs_.empty(); }

  // Writes what was added in one colour into the frame, and forgets it.
  void Flush(SDL_Renderer* r, SDL_Color color) {
    if (runs_.empty()) return;
    SortByRow();
    rects_.clear();
    size_t above = 0, aboveEnd = 0;  // the rectangles that end on the row above
    int lastRow = -2;
    for (size_t i = 0; i < runs_.size();) {
      // The row's runs, joined where they touch.
      const int row = runs_[i].row;
      const size_t first = rects_.size();
      while (i < runs_.size() && runs_[i].row == row) {
        Run run = runs_[i++];
        while (i < runs_.size() && runs_[i].row == row && runs_[i].begin <= run.end) run.end = std::max(run.end, runs_[i++].end);
        rects_.push_back({run.begin, row, run.end - run.begin, 1});
      }
      // A row the same as the one above makes those rectangles taller.
      const size_t count = rects_.size() - first;
      bool same = lastRow == row - 1 && count == aboveEnd - above;
      for (size_t k = 0; same && k < count; ++k)
        same = rects_[above + k].x == rects_[first + k].x && rects_[above + k].w == rects_[first + k].w;
      if (same) {
        for (size_t k = 0; k < count; ++k) ++rects_[above + k].h;
        rects_.resize(first);
      } else {
        above = first;
        aboveEnd = rects_.size();
      }
      lastRow = row;
    }
    WriteRects(r, rects_.data(), static_cast<int>(rects_.size()), color);
    runs_.clear();
  }

 private:
  struct Point {
    int64_t x, y;
  };
  struct Run {
    int row, begin, end;
  };
  // Orders the runs by row, then by where they begin: counted into their rows (a shape has
  // several on most of its rows, and rows are few), each row's few runs put in order.
  void SortByRow() {
    int top = runs_.front().row, bottom = top;
    for (const Run& run : runs_) {
      top = std::min(top, run.row);
      bottom = std::max(bottom, run.row);
    }
    starts_.assign(static_cast<size_t>(bottom - top) + 2, 0);
    for (const Run& run : runs_) ++starts_[static_cast<size_t>(run.row - top) + 1];
    for (size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
    sorted_.resize(runs_.size());
    for (const Run& run : runs_) sorted_[starts_[static_cast<size_t>(run.row - top)]++] = run;
    // starts_[row] now holds where the next row begins.
    size_t begin = 0;
    for (size_t row = 0; row + 1 < starts_.size(); ++row) {
      const size_t end = starts_[row];
      for (size_t i = begin + 1; i < end; ++i)
        for (size_t k = i; k > begin && sorted_[k].begin < sorted_[k - 1].begin; --k) std::swap(sorted_[k], sorted_[k - 1]);
      begin = end;
    }
    runs_.swap(sorted_);
  }

  static Point Fixed(SDL_FPoint q) {
    return {2 * static_cast<int64_t>(static_cast<int>(q.x)), 2 * static_cast<int64_t>(static_cast<int>(q.y))};
  }
  static int64_t Cross(const Point& a, const Point& b, int64_t x, int64_t y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
  }
  static bool TopLeft(const Point& a, const Point& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
  }
  static int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
  }
  static int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

  std::vector<Run> runs_, sorted_;
  std::vector<size_t> starts_;
  std::vector<SDL_Rect> rects_;
};

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

void SubmitSpans(SDL_Renderer* r, const std::vector<SDL_Vertex>& v, std::vector<int>& idx,
                 const std::vector<SpanOfIndices>& spans) {
  if (v.empty() || idx.empty()) return;
  Orient(v, idx);
  // Triangles wholly outside the output are left out: they would draw nothing, yet each blended
  // one still costs a scratch surface (the rims of shapes larger than the screen).
  int w = 0, h = 0;
  SDL_Texture* target = SDL_GetRenderTarget(r);
  if ((target ? SDL_QueryTexture(target, nullptr, nullptr, &w, &h) : SDL_GetRendererOutputSize(r, &w, &h)) != 0 ||
      w <= 0 || h <= 0)
    w = h = 1 << 20;
  const float right = static_cast<float>(w) + 1, bottom = static_cast<float>(h) + 1;
  SDL_Texture* const blendTexture = BlendTexture(r);
  const bool rows = FrameWritesUsable(r);
  thread_local std::vector<int> kept, small;
  for (const SpanOfIndices& s : spans) {
    kept.clear();
    small.clear();
    for (size_t k = s.begin; k + 2 < s.end; k += 3) {
      const SDL_FPoint a = v[idx[k]].position, b = v[idx[k + 1]].position, c = v[idx[k + 2]].position;
      if (std::max({a.x, b.x, c.x}) < -1 || std::max({a.y, b.y, c.y}) < -1 || std::min({a.x, b.x, c.x}) > right ||
          std::min({a.y, b.y, c.y}) > bottom)
        continue;
      // Small blended triangles (rims, dots) through the white pixel: a textured triangle costs
      // less to set up but more per pixel it covers (every vertex's texture coordinate is (0, 0),
      // the white pixel's). The triangles of one span do not overlap, so their order is free.
      const float area = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
      std::vector<int>& to = s.blend && blendTexture && area < kSmallTriangle ? small : kept;
      to.insert(to.end(), {idx[k], idx[k + 1], idx[k + 2]});
    }
    // An opaque fill of more than a quad (the renderer makes a rectangle of two triangles that
    // form one, and rounds its edges its own way) in rows.
    if (!s.blend && kept.size() > 6 && rows) {
      thread_local RowFill fill;
      thread_local std::vector<int> other;
      other.clear();
      SDL_Color color{};
      for (size_t k = 0; k + 2 < kept.size(); k += 3) {
        const SDL_Vertex &a = v[kept[k]], &b = v[kept[k + 1]], &c = v[kept[k + 2]];
        if (!SameColor(a.color, b.color) || !SameColor(a.color, c.color)) {
          other.insert(other.end(), {kept[k], kept[k + 1], kept[k + 2]});
          continue;
        }
        if (!fill.empty() && !SameColor(color, a.color)) fill.Flush(r, color);
        color = a.color;
        fill.Add(a.position, b.position, c.position, w, h);
      }
      fill.Flush(r, color);
      kept.swap(other);
    }
    SDL_SetRenderDrawBlendMode(r, s.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (!kept.empty())
      SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), kept.data(), static_cast<int>(kept.size()));
    if (!small.empty())
      SDL_RenderGeometry(r, blendTexture, v.data(), static_cast<int>(v.size()), small.data(), static_cast<int>(small.size()));
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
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

namespace {

// Appends a closed outline `p` (positive area) filled by the triangles `fill` (indices into
// `p`), its rim feathered: a vertex a half pixel inside and one a half pixel outside each corner,
// the fill between the inner ones, the rim between inner and outer. Its index ranges (the fill,
// then the rim) go to `spans`.
void AppendRimmed(std::vector<SDL_Vertex>& v, std::vector<int>& idx, std::vector<SpanOfIndices>& spans,
                  const std::vector<Vec2>& p, const std::vector<int>& fill, Color color) {
  const int n = static_cast<int>(p.size());
  const SDL_Color solid = ToSDL(color);
  SDL_Color clear = solid;
  clear.a = 0;
  const int base = static_cast<int>(v.size());
  v.resize(base + 2 * n);
  // Outward miter offsets at every corner (bounded at spikes).
  for (int i = 0; i < n; ++i) {
    Vec2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
    Vec2 e0 = (cur - prev).normalized(), e1 = (next - cur).normalized();
    // With positive area the outward normal of an edge (dx, dy) is (dy, -dx).
    Vec2 n0{e0.y, -e0.x}, n1{e1.y, -e1.x};
    Vec2 m = n0 + n1;
    float len = m.magnitude();
    m = len > 1e-4f ? m / len : n0;
    float d = Vec2::Dot(m, n0);
    float scale = d > 0.25f ? 1.f / d : 4.f;
    Vec2 off = m * (kFeather * scale);
    v[base + i] = Vertex(cur - off, solid);
    v[base + n + i] = Vertex(cur + off, clear);
  }
  const size_t first = idx.size();
  for (int k : fill) idx.push_back(base + k);
  const size_t rim = idx.size();
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    idx.insert(idx.end(), {base + i, base + j, base + n + j, base + i, base + n + j, base + n + i});
  }
  AddSpan(spans, first, rim, solid.a < 255);
  AddSpan(spans, rim, idx.size(), true);
}

// Appends the feathered fill of one outline to a vertex and index list, and its index ranges
// (the fill, then the rim) to `spans`.
void AppendOutline(std::vector<SDL_Vertex>& v, std::vector<int>& idx, std::vector<SpanOfIndices>& spans,
                   std::vector<Vec2>& p, const Vec2* points, int count, Color color) {
  if (!points || count < 3 || color.a <= 0) return;
  // Drop repeated points; they have no edge direction.
  p.clear();
  for (int i = 0; i < count; ++i) {
    Vec2 q = points[i];
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;
    if (p.empty() || (q - p.back()).sqrMagnitude() > 1e-8f) p.push_back(q);
  }
  while (p.size() > 1 && (p.front() - p.back()).sqrMagnitude() <= 1e-8f) p.pop_back();
  if (p.size() < 3) return;
  float area = SignedArea(p.data(), static_cast<int>(p.size()));
  if (std::fabs(area) < 1e-6f) return;
  if (area < 0) std::reverse(p.begin(), p.end());
  // Convexity is judged before cutting: the points added on an edge are in line with it.
  const bool convex = IsConvex(p);
  thread_local std::vector<Vec2> cut;
  if (convex) CutSlantedEdges(p, cut);
  thread_local std::vector<int> fill;
  fill.clear();
  if (convex) TriangulateConvex(p, fill);
  else Triangulate(p, fill);
  AppendRimmed(v, idx, spans, p, fill, color);
}

// The vertices, indices and spans of one shape being drawn, kept from draw to draw on a thread.
struct Mesh {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<SpanOfIndices> spans;
};

Mesh& EmptyMesh() {
  thread_local Mesh mesh;
  mesh.vertices.clear();
  mesh.indices.clear();
  mesh.spans.clear();
  return mesh;
}

// Points of a circle outline, about one every three pixels of rim.
void CirclePoints(std::vector<Vec2>& out, Vec2 center, float radius) {
  int seg = CircleSegments(radius);
  out.clear();
  for (int i = 0; i < seg; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
    out.push_back({center.x + std::cos(a) * radius, center.y + std::sin(a) * radius});
  }
}

}  // namespace

void FeatheredOutline(SDL_Renderer* r, const Vec2* points, int count, Color color, bool replace) {
  if (!r) return;
  Mesh& mesh = EmptyMesh();
  std::vector<SDL_Vertex>& v = mesh.vertices;
  std::vector<int>& idx = mesh.indices;
  std::vector<SpanOfIndices>& spans = mesh.spans;
  thread_local std::vector<Vec2> scratch;
  AppendOutline(v, idx, spans, scratch, points, count, color);
  if (replace) {
    for (SpanOfIndices& span : spans) span.blend = false;
    // The software renderer takes two triangles that make an upright rectangle for a rectangle
    // fill, which blends whatever the mode says; four around the centre it draws as triangles.
    if (spans.size() == 2 && spans[0].begin == 0 && spans[0].end == 6 && spans[1].begin == 6) {
      const int c[4] = {idx[0], idx[1], idx[2], idx[5]};
      SDL_Vertex centre = v[static_cast<size_t>(c[0])];
      centre.position = {0, 0};
      for (int k : c) {
        centre.position.x += v[static_cast<size_t>(k)].position.x * 0.25f;
        centre.position.y += v[static_cast<size_t>(k)].position.y * 0.25f;
      }
      const int m = static_cast<int>(v.size());
      v.push_back(centre);
      std::vector<int> rim(idx.begin() + 6, idx.end());
      idx = {m, c[0], c[1], m, c[1], c[2], m, c[2], c[3], m, c[3], c[0]};
      idx.insert(idx.end(), rim.begin(), rim.end());
      spans = {{0, 12, false}, {12, idx.size(), false}};
    }
  }
  // An opaque upright rectangle: the software renderer fills two such triangles as a rectangle
  // anyway, but blended; written as it is, the fill is a plain row copy. (Not to replace: its
  // rectangle fill blends whatever the blend mode says.)
  if (!replace && spans.size() == 2 && !spans[0].blend && spans[0].end - spans[0].begin == 6 && v.size() == 8) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
      x0 = std::min(x0, v[i].position.x);
      x1 = std::max(x1, v[i].position.x);
      y0 = std::min(y0, v[i].position.y);
      y1 = std::max(y1, v[i].position.y);
    }
    bool upright = x1 > x0 && y1 > y0;
    for (int i = 0; i < 4 && upright; ++i) {
      const SDL_FPoint q = v[i].position;
      upright = (q.x == x0 || q.x == x1) && (q.y == y0 || q.y == y1);
    }
    for (int i = 0; i < 4 && upright; ++i)  // all four corners, not a corner twice
      for (int j = i + 1; j < 4 && upright; ++j)
        upright = v[i].position.x != v[j].position.x || v[i].position.y != v[j].position.y;
    if (upright) {
      const SDL_Color c = v[0].color;
      // The pixels SDL fills for this rectangle: its corner and size each cut to whole pixels.
      const SDL_Rect whole{static_cast<int>(x0), static_cast<int>(y0), std::max(static_cast<int>(x1 - x0), 1),
                           std::max(static_cast<int>(y1 - y0), 1)};
      if (!WriteRects(r, &whole, 1, c)) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        const SDL_FRect rect{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderFillRectF(r, &rect);
      }
      spans.erase(spans.begin());
    }
  }
  SubmitSpans(r, v, idx, spans);
}

void ShapeBatch::AddOutline(const Vec2* points, int count, Color color) {
  AppendOutline(vertices_, indices_, spans_, scratch_, points, count, color);
}

void ShapeBatch::AddCircle(Vec2 center, float radius, Color color) {
  if (!(radius > 0)) return;
  if (radius < 1.f) {
    color.a *= radius * radius;
    radius = 1.f;
  }
  CirclePoints(circle_, center, radius);
  AddOutline(circle_.data(), static_cast<int>(circle_.size()), color);
}

void ShapeBatch::Clear() {
  vertices_.clear();
  indices_.clear();
  spans_.clear();
}

void ShapeBatch::Flush(SDL_Renderer* r) {
  if (r) SubmitSpans(r, vertices_, indices_, spans_);
  Clear();
}

namespace {

constexpr int kDiscPictures = 6;        // radii 4, 8, ... 128 pixels
constexpr float kDiscSmallest = 4.f;
constexpr float kDiscMargin = 2.f;      // pixels around the disc in its picture, for the rim
constexpr float kDiscRim = 1.5f;        // the rim's width in the picture's pixels

// White with the disc's coverage as alpha, so that a vertex colour tints it.
eng::Texture* DiscPicture(int index) {
  static std::shared_ptr<eng::Texture> pictures[kDiscPictures];
  std::shared_ptr<eng::Texture>& picture = pictures[index];
  if (picture) return picture.get();
  const float radius = kDiscSmallest * static_cast<float>(1 << index);
  const int side = static_cast<int>(2 * (radius + kDiscMargin));
  std::vector<uint8_t> rgba(static_cast<size_t>(side) * static_cast<size_t>(side) * 4, 255);
  const float c = static_cast<float>(side) * 0.5f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
      const float coverage = std::clamp((radius - std::sqrt(dx * dx + dy * dy)) / kDiscRim + 0.5f, 0.f, 1.f);
      rgba[(static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)) * 4 + 3] =
          static_cast<uint8_t>(std::lround(coverage * 255.f));
    }
  picture = eng::Texture::FromRGBA(side, side, rgba);
  if (picture) picture->name = "disc";
  return picture.get();
}

}  // namespace

void DiscBatch::Add(Vec2 center, float radius, Color color) {
  if (!(radius > 0) || !(color.a > 0) || !std::isfinite(center.x) || !std::isfinite(center.y)) return;
  if (radius < 1.f) {  // below a pixel: a one-pixel disc faded to the same coverage
    color.a *= radius * radius;
    radius = 1.f;
  }
  int picture = 0;
  while (picture < kDiscPictures && kDiscSmallest * static_cast<float>(1 << picture) < radius) ++picture;
  if (picture == kDiscPictures) {
    if (runs_.empty() || runs_.back().picture >= 0) {
      if (fansUsed_ == fans_.size()) fans_.emplace_back();
      runs_.push_back({-1, fansUsed_, fansUsed_ + 1});
      ++fansUsed_;
    }
    fans_[runs_.back().first].AddCircle(center, radius, color);
    return;
  }
  // The picture's square, scaled so that its disc has this radius.
  const float pictureRadius = kDiscSmallest * static_cast<float>(1 << picture);
  const float half = (pictureRadius + kDiscMargin) * radius / pictureRadius;
  const SDL_Color c = ToSDL(color);
  const int base = static_cast<int>(vertices_.size());
  vertices_.push_back({{center.x - half, center.y - half}, c, {0, 0}});
  vertices_.push_back({{center.x + half, center.y - half}, c, {1, 0}});
  vertices_.push_back({{center.x + half, center.y + half}, c, {1, 1}});
  vertices_.push_back({{center.x - half, center.y + half}, c, {0, 1}});
  const size_t first = indices_.size();
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  if (!runs_.empty() && runs_.back().picture == picture) runs_.back().end = indices_.size();
  else runs_.push_back({picture, first, indices_.size()});
}

void DiscBatch::Clear() {
  vertices_.clear();
  indices_.clear();
  runs_.clear();
  for (size_t i = 0; i < fansUsed_; ++i) fans_[i].Clear();
  fansUsed_ = 0;
}

void DiscBatch::Flush(SDL_Renderer* r) {
  if (r && !runs_.empty()) {
    Orient(vertices_, indices_);
    for (const Run& run : runs_) {
      if (run.picture < 0) {
        fans_[run.first].Flush(r);
        continue;
      }
      eng::Texture* picture = DiscPicture(run.picture);
      SDL_Texture* tex = picture ? picture->sdl() : nullptr;
      if (!tex) continue;
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
      SDL_RenderGeometry(r, tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data() + run.first,
                         static_cast<int>(run.end - run.first));
    }
  }
  Clear();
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

void Geometry(SDL_Renderer* r, SDL_Texture* tex, const std::vector<SDL_Vertex>& v, std::vector<int>& idx) {
  if (!r || v.empty() || idx.size() < 3) return;
  const int n = static_cast<int>(v.size());
  for (int i : idx)
    if (i < 0 || i >= n) return;
  Orient(v, idx);
  if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  else SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(r, tex, v.data(), n, idx.data(), static_cast<int>(idx.size()));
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
  CirclePoints(pts, center, radius);
  FeatheredOutline(r, pts.data(), static_cast<int>(pts.size()), color);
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

namespace {

// The largest turn at a joint of a polyline drawn as one stroke: there the joint's miter reaches
// past the round joint of two capsules by 4% of the half width (a third of a pixel on a stroke
// of sixteen).
const float kStrokeMiterCos = std::cos(30.f * kDeg2Rad);

// The outline of a stroke of `radius` through `q` (three points or more, none repeated) with
// round ends and mitred joints, and the triangles that fill it: a quad between the cross
// sections at neighbouring points, each end's half disc in bands. False where a joint turns more
// than kStrokeMiterCos allows or the stroke folds on its inner side (a bend tighter than its
// half width): such a polyline is drawn as capsules.
bool StrokeOutline(const std::vector<Vec2>& q, float radius, std::vector<Vec2>& outline, std::vector<int>& fill) {
  const int n = static_cast<int>(q.size());
  thread_local std::vector<Vec2> dirs, plus;
  dirs.clear();
  for (int i = 0; i + 1 < n; ++i) dirs.push_back((q[i + 1] - q[i]).normalized());
  // Each point's offset to the stroke's left edge (y down: the side a quarter turn clockwise).
  auto left = [](Vec2 d) { return Vec2{-d.y, d.x}; };
  plus.clear();
  plus.push_back(left(dirs.front()) * radius);
  for (int i = 1; i + 1 < n; ++i) {
    if (Vec2::Dot(dirs[i - 1], dirs[i]) < kStrokeMiterCos) return false;
    const Vec2 n0 = left(dirs[i - 1]), n1 = left(dirs[i]);
    const Vec2 m = (n0 + n1).normalized();
    plus.push_back(m * (radius / Vec2::Dot(m, n1)));
  }
  plus.push_back(left(dirs.back()) * radius);
  // Both edges run forward along every piece (no fold).
  for (int i = 0; i + 1 < n; ++i) {
    const Vec2 d = q[i + 1] - q[i];
    if (Vec2::Dot(d + plus[i + 1] - plus[i], d) <= 0 || Vec2::Dot(d - plus[i + 1] + plus[i], d) <= 0) return false;
  }
  const int seg = std::max(4, CircleSegments(radius) / 2);
  const float endAngle = std::atan2(dirs.back().y, dirs.back().x), startAngle = std::atan2(dirs.front().y, dirs.front().x);
  // Around the end from its right edge to its left one, back along the left edge, around the
  // start, and forward along the right edge.
  outline.clear();
  Arc(outline, q[n - 1], radius, endAngle - kPi / 2, endAngle + kPi / 2, seg);
  for (int i = n - 2; i >= 1; --i) outline.push_back(q[i] + plus[i]);
  const int start = static_cast<int>(outline.size());
  Arc(outline, q[0], radius, startAngle + kPi / 2, startAngle + 1.5f * kPi, seg);
  for (int i = 1; i + 1 < n; ++i) outline.push_back(q[i] - plus[i]);
  // The cross section at point i: its left and its right corner.
  const int m = static_cast<int>(outline.size());
  auto leftAt = [&](int i) { return i == 0 ? start : i == n - 1 ? seg : seg + (n - 1 - i); };
  auto rightAt = [&](int i) { return i == 0 ? start + seg : i == n - 1 ? 0 : start + seg + i; };
  fill.clear();
  for (int i = 0; i + 1 < n; ++i)
    fill.insert(fill.end(), {leftAt(i), leftAt(i + 1), rightAt(i + 1), leftAt(i), rightAt(i + 1), rightAt(i)});
  thread_local std::vector<Vec2> cap;
  thread_local std::vector<int> capFill;
  for (const int from : {0, start}) {
    cap.assign(outline.begin() + from, outline.begin() + from + seg + 1);
    capFill.clear();
    TriangulateConvex(cap, capFill);
    for (int k : capFill) fill.push_back(from + k);
  }
  if (SignedArea(outline.data(), m) < 0) {
    std::reverse(outline.begin(), outline.end());
    for (int& k : fill) k = m - 1 - k;
  }
  return true;
}

}  // namespace

void Polyline(SDL_Renderer* r, const Vec2* points, int count, float width, Color color) {
  if (!r || !points || count <= 0 || !(width > 0) || color.a <= 0) return;
  thread_local std::vector<Vec2> corners, q;
  corners.clear();
  for (int i = 0; i < count; ++i) {
    const Vec2 p = points[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (corners.empty() || (p - corners.back()).sqrMagnitude() > 1e-6f) corners.push_back(p);
  }
  if (corners.size() == 1) {
    Circle(r, corners[0], width * 0.5f, color);
    return;
  }
  if (corners.size() == 2) {
    Line(r, corners[0], corners[1], width, color);
    return;
  }
  // Pieces no longer than a slanted edge may be, so that the rims stay small.
  q.assign(1, corners[0]);
  for (size_t i = 1; i < corners.size(); ++i) {
    const Vec2 from = corners[i - 1], d = corners[i] - from;
    const int pieces = static_cast<int>(std::ceil(d.magnitude() / kSlantedEdge));
    for (int k = 1; k < pieces; ++k) q.push_back(from + d * (static_cast<float>(k) / static_cast<float>(pieces)));
    q.push_back(corners[i]);
  }
  float radius = width * 0.5f;
  Color c = color;
  if (radius < 0.5f) {  // thinner than a pixel: a one-pixel stroke faded to the same coverage
    c.a *= radius * 2.f;
    radius = 0.5f;
  }
  thread_local std::vector<Vec2> outline;
  thread_local std::vector<int> fill;
  if (!StrokeOutline(q, radius, outline, fill)) {
    for (size_t i = 0; i + 1 < corners.size(); ++i) Line(r, corners[i], corners[i + 1], width, color);
    return;
  }
  Mesh& mesh = EmptyMesh();
  AppendRimmed(mesh.vertices, mesh.indices, mesh.spans, outline, fill, c);
  SubmitSpans(r, mesh.vertices, mesh.indices, mesh.spans);
}

bool CopyUpright(SDL_Renderer* r, SDL_Texture* tex, const SDL_Vertex (&q)[4]) {
  if (!r || !tex || !IsSoftware(r)) return false;
  const SDL_Color c = q[0].color;
  for (const SDL_Vertex& v : q)
    if (v.color.r != c.r || v.color.g != c.g || v.color.b != c.b || v.color.a != c.a) return false;
  // Both edges at every corner run along the axes, and x alone decides u, y alone v.
  constexpr float kEps = 1e-3f;
  for (int i = 0; i < 4; ++i) {
    const SDL_Vertex& a = q[i];
    const SDL_Vertex& b = q[(i + 1) % 4];
    const bool vertical = std::fabs(a.position.x - b.position.x) < kEps && std::fabs(a.tex_coord.x - b.tex_coord.x) < kEps;
    const bool horizontal = std::fabs(a.position.y - b.position.y) < kEps && std::fabs(a.tex_coord.y - b.tex_coord.y) < kEps;
    if (vertical == horizontal) return false;
    if (i > 0 && vertical == (std::fabs(q[i - 1].position.x - a.position.x) < kEps)) return false;
    if (a.tex_coord.x < -kEps || a.tex_coord.x > 1 + kEps || a.tex_coord.y < -kEps || a.tex_coord.y > 1 + kEps)
      return false;
  }
  const SDL_Vertex& p = q[0];
  const SDL_Vertex& o = q[2];  // the opposite corner
  int tw = 0, th = 0;
  if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return false;
  // Pixels as SDL's software rasteriser takes a triangle's corners (cut to whole pixels, the
  // pixels whose centres fall inside), so that a copy covers the same ones.
  const int x0 = static_cast<int>(std::min(p.position.x, o.position.x)),
            x1 = static_cast<int>(std::max(p.position.x, o.position.x)),
            y0 = static_cast<int>(std::min(p.position.y, o.position.y)),
            y1 = static_cast<int>(std::max(p.position.y, o.position.y));
  const float u0 = std::clamp(std::min(p.tex_coord.x, o.tex_coord.x), 0.f, 1.f),
              u1 = std::clamp(std::max(p.tex_coord.x, o.tex_coord.x), 0.f, 1.f),
              v0 = std::clamp(std::min(p.tex_coord.y, o.tex_coord.y), 0.f, 1.f),
              v1 = std::clamp(std::max(p.tex_coord.y, o.tex_coord.y), 0.f, 1.f);
  const SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                     static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                     static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw))),
                     static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th)))};
  const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
  if (dst.w <= 0 || dst.h <= 0) return true;  // covers no pixel
  // A scaled copy would filter the texture where the triangles take the nearest texel.
  if (dst.w != src.w || dst.h != src.h) return false;
  // Texture coordinates falling towards the right or the bottom mirror the picture.
  const bool flipX = (p.position.x < o.position.x) != (p.tex_coord.x < o.tex_coord.x);
  const bool flipY = (p.position.y < o.position.y) != (p.tex_coord.y < o.tex_coord.y);
  Uint8 mr = 255, mg = 255, mb = 255, ma = 255;
  SDL_GetTextureColorMod(tex, &mr, &mg, &mb);
  SDL_GetTextureAlphaMod(tex, &ma);
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  if (flipX || flipY) {
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(r, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  } else {
    SDL_RenderCopy(r, tex, &src, &dst);
  }
  // The copy took the tint with it; the texture keeps what it had for other draws.
  SDL_SetTextureColorMod(tex, mr, mg, mb);
  SDL_SetTextureAlphaMod(tex, ma);
  return true;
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

namespace {

struct UvPoint {
  Vec2 p, uv;
  Color c;
};

// Keeps the part of a convex polygon where uv[axis] * sign >= bound * sign.
void ClipUv(std::vector<UvPoint>& poly, int axis, float bound, bool keepAbove, std::vector<UvPoint>& out) {
  out.clear();
  const size_t n = poly.size();
  auto coord = [&](const UvPoint& q) { return axis == 0 ? q.uv.x : q.uv.y; };
  auto inside = [&](const UvPoint& q) { return keepAbove ? coord(q) >= bound : coord(q) <= bound; };
  for (size_t i = 0; i < n; ++i) {
    const UvPoint& a = poly[i];
    const UvPoint& b = poly[(i + 1) % n];
    bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    if (ia != ib) {
      float t = (bound - coord(a)) / (coord(b) - coord(a));
      out.push_back({a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t, Color::Lerp(a.c, b.c, t)});
    }
  }
  poly.swap(out);
}

}  // namespace

void TexturedTriangles(SDL_Renderer* r, SDL_Texture* tex, const std::vector<Vec2>& points, const std::vector<Vec2>& uvs,
                       const std::vector<Color>& colors, const std::vector<int>& indices) {
  if (!r || !tex || points.size() != uvs.size() || indices.size() < 3) return;
  const int n = static_cast<int>(points.size());
  const bool perVertex = colors.size() == points.size();
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  std::vector<UvPoint> tmp, band, piece;
  auto emit = [&](const std::vector<UvPoint>& poly, float du, float dv) {
    if (poly.size() < 3) return;
    const int base = static_cast<int>(v.size());
    for (const UvPoint& q : poly)
      v.push_back(SDL_Vertex{SDL_FPoint{q.p.x, q.p.y}, ToSDL(q.c), SDL_FPoint{q.uv.x - du, q.uv.y - dv}});
    for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k) idx.insert(idx.end(), {base, base + k, base + k + 1});
  };
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
    std::vector<UvPoint> tri;
    for (int i : {i0, i1, i2}) tri.push_back({points[i], uvs[i], perVertex ? colors[i] : Color::white()});
    float u0 = std::min({tri[0].uv.x, tri[1].uv.x, tri[2].uv.x}), u1 = std::max({tri[0].uv.x, tri[1].uv.x, tri[2].uv.x});
    float v0 = std::min({tri[0].uv.y, tri[1].uv.y, tri[2].uv.y}), v1 = std::max({tri[0].uv.y, tri[1].uv.y, tri[2].uv.y});
    const float cu0 = std::floor(u0), cv0 = std::floor(v0);
    // Inside one repeat of the texture: no cutting.
    if (u1 <= cu0 + 1 && v1 <= cv0 + 1) {
      emit(tri, cu0, cv0);
      continue;
    }
    // Too many repeats inside one triangle is a mistake in the caller's UVs; draw clamped.
    if ((u1 - u0) * (v1 - v0) > 4096) {
      emit(tri, 0, 0);
      continue;
    }
    for (float cu = cu0; cu < u1; cu += 1) {
      band = tri;
      ClipUv(band, 0, cu, true, tmp);
      ClipUv(band, 0, cu + 1, false, tmp);
      if (band.size() < 3) continue;
      for (float cv = cv0; cv < v1; cv += 1) {
        piece = band;
        ClipUv(piece, 1, cv, true, tmp);
        ClipUv(piece, 1, cv + 1, false, tmp);
        emit(piece, cu, cv);
      }
    }
  }
  if (idx.empty()) return;
  Orient(v, idx);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_RenderGeometry(r, tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace eng::draw
