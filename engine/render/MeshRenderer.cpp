/*
 * Turns a mesh into coloured or textured triangles on screen. Update only advances the texture
 * offset; Draw rebuilds its pixel positions and colours from the mesh's arrays on each call. With
 * a texture the triangles go to draw::TexturedTriangles; without one they go to draw::Geometry,
 * together with a rim built here.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Draw2D.h"

namespace eng {

std::shared_ptr<Mesh> Mesh::Strip(float width, float height, int columns) {
  auto m = std::make_shared<Mesh>();
  columns = std::max(columns, 1);
  const int n = columns + 1;
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < n; ++i) {
      float f = static_cast<float>(i) / static_cast<float>(columns);
      m->vertices.push_back({f * width, row == 0 ? 0.f : -height, 0});
      m->uv.push_back({f, row == 0 ? 0.f : 1.f});
    }
  // With 2 columns n is 3, so the top row is 0..2 and the bottom 3..5; the first cell gives 0,1,4
  // and 0,4,3, sharing the diagonal 0-4.
  for (int i = 0; i < columns; ++i)
    m->triangles.insert(m->triangles.end(), {i, i + 1, n + i + 1, i, n + i + 1, n + i});
  return m;
}

void MeshRenderer::Update() {
  if (scrollSpeed.x != 0 || scrollSpeed.y != 0) {
    textureOffset += scrollSpeed * Time::deltaTime();
    // Whole repeats change nothing; keep the offset small so that it keeps its precision.
    textureOffset.x -= std::floor(textureOffset.x);
    // Floor also wraps backward scrolling: -0.25 becomes 0.75.
    textureOffset.y -= std::floor(textureOffset.y);
  }
}

void MeshRenderer::Draw(const RenderView& view) {
  if (!mesh || mesh->vertices.empty() || mesh->triangles.size() < 3 || !view.sdl || color.a <= 0) return;
  const Transform& t = transform();
  const size_t n = mesh->vertices.size();
  std::vector<Vec2> px(n);
  for (size_t i = 0; i < n; ++i) px[i] = view.ToPixels(t.TransformPoint(mesh->vertices[i]).xy());
  std::vector<Color> cols(n, color);
  // A colour array of any other length is ignored as a whole, which leaves the plain tint.
  if (mesh->colors.size() == n)
    for (size_t i = 0; i < n; ++i) cols[i] = mesh->colors[i] * color;

  SDL_Texture* tex = texture ? texture->sdl() : nullptr;
  if (tex) {
    std::vector<Vec2> uvs(n);
    for (size_t i = 0; i < n; ++i) {
      Vec2 uv = mesh->uv.size() == n ? mesh->uv[i] : Vec2{};
      uvs[i] = {uv.x * textureScale.x + textureOffset.x, uv.y * textureScale.y + textureOffset.y};
    }
    draw::TexturedTriangles(view.sdl, tex, px, uvs, cols, mesh->triangles);
    return;
  }

  // Untextured: per-vertex colours, plus a one-pixel rim fading out along edges used by only
  // one triangle (the mesh's outline).
  std::vector<SDL_Vertex> v;
  v.reserve(n);
  for (size_t i = 0; i < n; ++i) v.push_back(SDL_Vertex{SDL_FPoint{px[i].x, px[i].y}, draw::ToSDL(cols[i]), {0, 0}});
  std::vector<int> idx;
  const auto& tri = mesh->triangles;
  // Putting the smaller index first lets two neighbours that run along an edge in opposite
  // directions count the same entry. Edges match by index, not position, so duplicated vertices
  // along a seam get a rim there.
  std::map<std::pair<int, int>, std::pair<int, int>> edges;  // sorted edge -> (uses, third vertex)
  for (size_t k = 0; k + 2 < tri.size(); k += 3) {
    int a = tri[k], b = tri[k + 1], c = tri[k + 2];
    // Game code edits the indices freely, so a triangle pointing outside the vertices is dropped
    // before px is read with it.
    if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= n || static_cast<size_t>(b) >= n ||
        static_cast<size_t>(c) >= n)
      continue;
    idx.insert(idx.end(), {a, b, c});
    if (smoothEdges) {
      for (auto [e0, e1, o] : {std::tuple{a, b, c}, std::tuple{b, c, a}, std::tuple{c, a, b}}) {
        auto& e = edges[{std::min(e0, e1), std::max(e0, e1)}];
        e.first += 1;
        e.second = o;
      }
    }
  }
  for (auto& [key, use] : edges) {
    if (use.first != 1) continue;
    Vec2 a = px[key.first], b = px[key.second], o = px[use.second];
    Vec2 d = (b - a).normalized();
    Vec2 nrm{-d.y, d.x};
    // The third vertex decides the side, so either winding works.
    if (Vec2::Dot(nrm, o - a) > 0) nrm = -nrm;  // away from the triangle
    SDL_Color ca = draw::ToSDL(cols[key.first]), cb = draw::ToSDL(cols[key.second]);
    SDL_Color za = ca, zb = cb;
    za.a = zb.a = 0;
    const int base = static_cast<int>(v.size());
    // The rim quad gets its own four vertices after the mesh's, since its outer pair needs zero
    // alpha. Positions are already in pixels, so the unit normal makes it one pixel wide.
    v.push_back(SDL_Vertex{SDL_FPoint{a.x, a.y}, ca, {0, 0}});
    v.push_back(SDL_Vertex{SDL_FPoint{b.x, b.y}, cb, {0, 0}});
    v.push_back(SDL_Vertex{SDL_FPoint{b.x + nrm.x, b.y + nrm.y}, zb, {0, 0}});
    v.push_back(SDL_Vertex{SDL_FPoint{a.x + nrm.x, a.y + nrm.y}, za, {0, 0}});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  if (idx.empty()) return;
  draw::Geometry(view.sdl, nullptr, v, idx);
}

}  // namespace eng
