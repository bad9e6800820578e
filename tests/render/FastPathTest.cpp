// The software renderer's faster ways of drawing (slanted edges cut into short pieces, rims
// blended through a white pixel, upright textures copied, still shapes baked into a texture,
// smooth polylines stroked as one outline) give the picture of the plain way.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Draw2D.h"
#include "engine/render/ShapeCache.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/Pixels.h"

namespace eng::test {
namespace {

using testsupport::DifferingPixels;
using testsupport::Frame;
using testsupport::OwnFrame;

class FastPaths : public RenderFixture {
 protected:
  // Draws `paint` as the frame's only overlay pass and keeps the frame.
  void ShootPass(const std::function<void(SDL_Renderer*)>& paint, const std::string& name = {}) {
    const SubscriptionId id = device_->AddOverlayPass(0, paint);
    Shoot(name);
    device_->RemoveOverlayPass(id);
  }
  Frame Copy() const { return OwnFrame(SDL_DuplicateSurface(frame_)); }
};

// Signed distance from p to a convex outline (negative inside).
float DistanceToConvex(const std::vector<Vec2>& poly, Vec2 p) {
  float area = 0;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    area += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
  float d = -1e30f;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()], e = (b - a).normalized();
    const Vec2 outward = area > 0 ? Vec2{e.y, -e.x} : Vec2{-e.y, e.x};
    d = std::max(d, Vec2::Dot(p - a, outward));
  }
  return d;
}

float DistanceToSegment(Vec2 a, Vec2 b, Vec2 p) {
  const Vec2 ab = b - a;
  const float t = std::clamp(Vec2::Dot(p - a, ab) / Vec2::Dot(ab, ab), 0.f, 1.f);
  return (p - (a + ab * t)).magnitude();
}

TEST_F(FastPaths, SlantedShapesAreWholeWithoutCracksOrSpill) {
  // Opaque red on black: every pixel two pixels inside is red, every one two outside black.
  struct Case {
    const char* name;
    std::vector<Vec2> polygon;  // a convex outline, or
    Vec2 a, b;                  // a line of `width`
    float width;
  };
  const std::vector<Case> cases = {
      {"ramp wedge", {{100, 650}, {1100, 650}, {1100, 250}}, {}, {}, 0},
      {"steep sliver", {{600, 700}, {640, 700}, {700, 20}}, {}, {}, 0},
      {"slanted quad", {{200, 300}, {700, 100}, {900, 400}, {300, 600}}, {}, {}, 0},
      {"thick line", {}, {80, 640}, {1200, 90}, 22},
      {"thin line", {}, {80, 90}, {1200, 500}, 3},
      {"steep line", {}, {640, 20}, {700, 700}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShootPass([&](SDL_Renderer* r) {
      if (c.polygon.empty()) draw::Line(r, c.a, c.b, c.width, Color(1, 0, 0, 1));
      else draw::Polygon(r, c.polygon, Color(1, 0, 0, 1));
    });
    int holes = 0, spills = 0;
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x) {
        const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
        const float d = c.polygon.empty() ? DistanceToSegment(c.a, c.b, p) - c.width * 0.5f : DistanceToConvex(c.polygon, p);
        const Rgba px = At(x, y);
        // The rim is a pixel wide, and SDL places corners on whole pixels.
        if (d < -2 && !Near(px, {255, 0, 0, 255})) ++holes;
        if (d > 2 && !Near(px, {0, 0, 0, 255})) ++spills;
      }
    EXPECT_EQ(holes, 0);
    EXPECT_EQ(spills, 0);
  }
}

TEST_F(FastPaths, PolylinesAreOneStrokeWithRoundEndsAndJoints) {
  // Opaque strokes on black: every pixel two pixels inside the stroke (the points within half
  // its width of a piece) is its colour, every one two outside black (the rim is a pixel wide,
  // and SDL places corners on whole pixels), and the edge between is anti-aliased. Smooth ones are drawn as one outline; a sharp turn or
  // a bend tighter than the stroke falls back to a capsule per piece, the very pixels of Line.
  auto arc = [](Vec2 c, float rx, float ry, float from, float to, int steps) {
    std::vector<Vec2> p;
    for (int i = 0; i <= steps; ++i) {
      const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
      p.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return p;
  };
  struct Case {
    const char* name;
    std::vector<Vec2> points;
    float width;
    bool capsules;  // drawn as the capsules of its pieces
  };
  std::vector<Vec2> wave;
  for (int i = 0; i <= 40; ++i) {
    const float x = 60.3f + 29.f * static_cast<float>(i);
    wave.push_back({x, 400.6f + 120.f * std::sin(x / 140.f)});
  }
  const std::vector<Case> cases = {
      {"ring's half ellipse", arc({640.4f, 360.2f}, 110.f, 330.f, -kPi / 2, kPi / 2, 24), 15.1f, false},
      {"gentle wave", wave, 22.6f, false},
      {"thin arc", arc({500.5f, 500.5f}, 300.f, 200.f, kPi, 1.9f * kPi, 30), 2.4f, false},
      {"sharp corner", {{200.2f, 600.7f}, {640.5f, 150.3f}, {1080.8f, 600.1f}}, 18.f, true},
      {"bend tighter than the stroke", arc({640.f, 360.f}, 12.f, 12.f, 0, kPi, 12), 40.f, true},
  };
  const Color orange(1, 0.55f, 0.1f, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int count = static_cast<int>(c.points.size());
    ShootPass([&](SDL_Renderer* r) { draw::Polyline(r, c.points.data(), count, c.width, orange); }, std::string("polyline_") + c.name);
    Frame stroke = Copy();
    int holes = 0, spills = 0, soft = 0;
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x) {
        const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
        float d = 1e30f;
        for (int i = 0; i + 1 < count; ++i) d = std::min(d, DistanceToSegment(c.points[i], c.points[i + 1], p));
        d -= c.width * 0.5f;
        const Rgba px = At(x, y);
        if (d < -2 && !Near(px, {255, 140, 26, 255}, 4)) ++holes;
        if (d > 2 && !Near(px, {0, 0, 0, 255})) ++spills;
        if (std::fabs(d) < 0.5f && px.r > 40 && px.r < 215) ++soft;
      }
    EXPECT_EQ(holes, 0);
    EXPECT_EQ(spills, 0);
    EXPECT_GT(soft, 50) << "the edge is anti-aliased";
    ShootPass([&](SDL_Renderer* r) {
      for (int i = 0; i + 1 < count; ++i) draw::Line(r, c.points[i], c.points[i + 1], c.width, orange);
    });
    if (c.capsules) {
      EXPECT_EQ(DifferingPixels(stroke.get(), frame_, 0), 0);
    } else {  // one rim along its edges, where the capsules' rims overlap
      EXPECT_GT(DifferingPixels(stroke.get(), frame_, 0), 0);
    }
  }
}

TEST_F(FastPaths, BlendingThroughTheWhitePixelMatchesPlainBlending) {
  ASSERT_NE(device_->blendTexture(), nullptr);
  // Translucent shapes over a two-colour ground, drawn by the device's renderer (through its
  // white pixel) and by a software renderer of our own (plain blended triangles).
  auto paint = [](SDL_Renderer* r) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 30, 60, 90, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 200, 180, 40, 255);
    const SDL_Rect band{0, 300, 1280, 200};
    SDL_RenderFillRect(r, &band);
    draw::Circle(r, {300, 300}, 120, Color(0.9f, 0.2f, 0.3f, 0.6f));
    draw::Polygon(r, {{500, 650}, {1200, 650}, {1200, 200}}, Color(0.2f, 0.9f, 0.4f, 0.5f));
    draw::Line(r, {100, 100}, {1100, 600}, 14, Color(1, 1, 1, 0.7f));
    draw::RoundedRect(r, {700, 80}, {1000, 200}, 24, Color(0.1f, 0.1f, 0.1f, 0.8f));
    draw::Circle(r, {900, 500}, 40, Color(0.3f, 0.3f, 1, 1));
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  };
  ShootPass(paint, "blend_white_pixel");
  Frame own = OwnFrame(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888));
  ASSERT_NE(own, nullptr);
  SDL_Renderer* plain = SDL_CreateSoftwareRenderer(own.get());
  ASSERT_NE(plain, nullptr);
  paint(plain);
  SDL_RenderPresent(plain);
  SDL_DestroyRenderer(plain);
  // The two ways round their blends a little differently; where translucent shapes overlap
  // that adds up to a few levels, never to a seam or a spot.
  EXPECT_EQ(DifferingPixels(frame_, own.get(), 8), 0);
}

// A 5 x 3 texture whose every texel differs, half of them translucent.
SDL_Texture* Checker(SDL_Renderer* r) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x;
      p[0] = static_cast<Uint8>(40 * x + 50);
      p[1] = static_cast<Uint8>(70 * y + 40);
      p[2] = static_cast<Uint8>((x + y) % 2 ? 230 : 20);
      p[3] = (x + y) % 2 ? 255 : 128;
    }
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

SDL_Vertex Corner(float x, float y, float u, float v, SDL_Color c = {255, 255, 255, 255}) {
  return SDL_Vertex{{x, y}, c, {u, v}};
}

TEST_F(FastPaths, UprightTexturesAreCopiedTexelForPixel) {
  SDL_Renderer* r = device_->renderer();
  SDL_Texture* tex = Checker(r);
  ASSERT_NE(tex, nullptr);
  struct Case {
    const char* name;
    SDL_Vertex quad[4];
    bool copied;
    bool flipX;
  };
  const Case cases[] = {
      {"upright", {Corner(100, 53, 0, 1), Corner(100, 50, 0, 0), Corner(105, 50, 1, 0), Corner(105, 53, 1, 1)}, true, false},
      {"mirrored", {Corner(100, 53, 1, 1), Corner(100, 50, 1, 0), Corner(105, 50, 0, 0), Corner(105, 53, 0, 1)}, true, true},
      {"scaled", {Corner(100, 56, 0, 1), Corner(100, 50, 0, 0), Corner(110, 50, 1, 0), Corner(110, 56, 1, 1)}, false, false},
      {"turned", {Corner(100, 53, 0, 1), Corner(101, 50, 0, 0), Corner(106, 51, 1, 0), Corner(105, 54, 1, 1)}, false, false},
      {"shaded", {Corner(100, 53, 0, 1, {255, 0, 0, 255}), Corner(100, 50, 0, 0), Corner(105, 50, 1, 0), Corner(105, 53, 1, 1)},
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool copied = false;
    ShootPass([&](SDL_Renderer* rr) { copied = draw::CopyUpright(rr, tex, c.quad); });
    EXPECT_EQ(copied, c.copied);
    if (!copied) continue;
    // Each texel on its own pixel, blended over the black ground.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        const int tx = c.flipX ? 4 - x : x;
        const int a = (tx + y) % 2 ? 255 : 128;
        const Rgba want{(40 * tx + 50) * a / 255, (70 * y + 40) * a / 255, ((tx + y) % 2 ? 230 : 20) * a / 255, 255};
        EXPECT_TRUE(Near(At(100 + x, 50 + y), want)) << x << ", " << y << ": " << At(100 + x, 50 + y) << " for " << want;
      }
    EXPECT_TRUE(Near(At(99, 51), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(At(105, 51), {0, 0, 0, 255}));
  }
  // The tint it was drawn with stays with that copy; the texture keeps its own.
  Uint8 mr = 0, mg = 0, mb = 0, ma = 0;
  SDL_GetTextureColorMod(tex, &mr, &mg, &mb);
  SDL_GetTextureAlphaMod(tex, &ma);
  EXPECT_EQ(mr + mg + mb + ma, 4 * 255);
  SDL_DestroyTexture(tex);
}

std::vector<ShapeCache::Layer> Panel(Vec2 at) {
  // A rounded panel with an outline, as the UI's buttons are drawn.
  auto rounded = [](Vec2 min, Vec2 max, float radius) {
    std::vector<Vec2> pts;
    const Vec2 centres[4] = {{max.x - radius, min.y + radius}, {max.x - radius, max.y - radius},
                             {min.x + radius, max.y - radius}, {min.x + radius, min.y + radius}};
    for (int q = 0; q < 4; ++q)
      for (int i = 0; i <= 8; ++i) {
        const float a = -kPi * 0.5f + static_cast<float>(q) * kPi * 0.5f + kPi * 0.5f * static_cast<float>(i) / 8.f;
        pts.push_back({centres[q].x + std::cos(a) * radius, centres[q].y + std::sin(a) * radius});
      }
    return pts;
  };
  return {{rounded(at, at + Vec2{300, 90}, 16), Color(0.05f, 0.05f, 0.05f, 1)},
          {rounded(at + Vec2{3, 3}, at + Vec2{297, 87}, 13), Color(0.95f, 0.7f, 0.1f, 0.9f)}};
}

TEST_F(FastPaths, StillShapesAreBakedOnceAndLookTheSame) {
  auto ground = [](SDL_Renderer* r) {
    SDL_SetRenderDrawColor(r, 60, 120, 200, 255);
    SDL_RenderClear(r);
  };
  const Vec2 at{200.3f, 100.6f};
  ShootPass([&](SDL_Renderer* r) {
    ground(r);
    for (const ShapeCache::Layer& l : Panel(at))
      draw::FeatheredOutline(r, l.outline.data(), static_cast<int>(l.outline.size()), l.color);
  });
  Frame direct = Copy();

  ShapeCache cache;
  auto cached = [&](Vec2 where) {
    return [&cache, where, ground](SDL_Renderer* r) {
      ground(r);
      cache.Draw(r, Panel(where));
    };
  };
  ShootPass(cached(at));
  EXPECT_EQ(cache.bakes(), 0) << "a shape seen once is drawn straight away";
  EXPECT_EQ(DifferingPixels(frame_, direct.get(), 0), 0);
  ShootPass(cached(at));
  ShootPass(cached(at), "shape_cache_baked");
  EXPECT_EQ(cache.bakes(), 1);
  EXPECT_EQ(DifferingPixels(frame_, direct.get(), 3), 0);

  // Moved by whole pixels the same picture serves; moved by fractions it is drawn each time.
  ShootPass(cached(at + Vec2{40, -7}));
  EXPECT_EQ(cache.bakes(), 1);
  int moved = 0;
  for (int y = 90; y < 200; ++y)
    for (int x = 190; x < 510; ++x) {
      const auto* p = static_cast<const uint8_t*>(direct->pixels) + y * direct->pitch + x * 4;
      moved += Near(At(x + 40, y - 7), {p[0], p[1], p[2], p[3]}) ? 0 : 1;
    }
  EXPECT_EQ(moved, 0);
  for (int i = 1; i <= 3; ++i) ShootPass(cached(at + Vec2{0.25f * static_cast<float>(i), 0}));
  EXPECT_EQ(cache.bakes(), 1);
  // Translucent shapes (a dimming veil over the screen) are drawn straight away every time.
  ShapeCache veilCache;
  const std::vector<ShapeCache::Layer> veil = {{{{0, 0}, {1280, 0}, {1280, 720}, {0, 720}}, Color(0.05f, 0.08f, 0.1f, 0.6f)}};
  for (int i = 0; i < 3; ++i) ShootPass([&](SDL_Renderer* r) { veilCache.Draw(r, veil); });
  EXPECT_EQ(veilCache.bakes(), 0);
  // Nor is a translucent first layer with a second blended over it.
  ShapeCache translucent;
  std::vector<ShapeCache::Layer> faded = Panel(at);
  faded[0].color.a = 0.5f;
  for (int i = 0; i < 3; ++i) ShootPass([&](SDL_Renderer* r) { translucent.Draw(r, faded); });
  EXPECT_EQ(translucent.bakes(), 0);
}

TEST_F(FastPaths, FadingShapesAreBakedOnceAndFadeAsOnePicture) {
  // The UI fades a panel by scaling the alpha of every layer; the picture is kept at full
  // strength and copied at the fade's alpha, a blend of the whole picture over what is under it.
  auto ground = [](SDL_Renderer* r) {
    SDL_SetRenderDrawColor(r, 60, 120, 200, 255);
    SDL_RenderClear(r);
  };
  const Vec2 at{200.3f, 100.6f};
  ShootPass(ground);
  Frame bare = Copy();
  ShootPass([&](SDL_Renderer* r) {
    ground(r);
    for (const ShapeCache::Layer& l : Panel(at))
      draw::FeatheredOutline(r, l.outline.data(), static_cast<int>(l.outline.size()), l.color);
  });
  Frame full = Copy();
  auto faded = [](std::vector<ShapeCache::Layer> layers, float alpha) {
    for (ShapeCache::Layer& l : layers) l.color.a *= alpha;
    return layers;
  };
  // Pixels of the last frame that are not the full picture blended at `alpha` over the ground.
  auto offBlend = [&](float alpha) {
    int off = 0;
    for (int y = 90; y < 200; ++y)
      for (int x = 190; x < 510; ++x) {
        const auto* b = static_cast<const uint8_t*>(bare->pixels) + y * bare->pitch + x * 4;
        const auto* f = static_cast<const uint8_t*>(full->pixels) + y * full->pitch + x * 4;
        auto mix = [&](int c) { return static_cast<int>(std::lround(b[c] + (f[c] - b[c]) * alpha)); };
        off += Near(At(x, y), {mix(0), mix(1), mix(2), 255}, 4) ? 0 : 1;
      }
    return off;
  };

  ShapeCache cache;
  struct Step {
    float alpha;
    int bakes;  // after the frame
  };
  // Seen first at one alpha, then changing every frame, then standing, then shown in full.
  const Step steps[] = {{0.1f, 0}, {0.3f, 1}, {0.5f, 1}, {0.75f, 1}, {0.75f, 1}, {0.75f, 1}, {1.f, 1}, {0.2f, 1}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& st = steps[i];
    const auto layers = faded(Panel(at), st.alpha);
    ShootPass([&](SDL_Renderer* r) {
      ground(r);
      cache.Draw(r, layers);
    }, i == 4 ? "shape_cache_faded" : "");
    EXPECT_EQ(cache.bakes(), st.bakes) << "step " << i;
    if (cache.baked() && i > 0) {
      EXPECT_EQ(offBlend(st.alpha), 0) << "step " << i << " at alpha " << st.alpha;
    }
  }
  // The group's fade given apart from the layers' colours gives the same picture.
  ShootPass([&](SDL_Renderer* r) {
    ground(r);
    cache.Draw(r, Panel(at), true, 0.4f);
  });
  EXPECT_EQ(cache.bakes(), 1);
  EXPECT_EQ(offBlend(0.4f), 0);

  // One translucent layer (a dimmed disc) baked is the very picture drawn straight away.
  std::vector<Vec2> disc;
  for (int i = 0; i < 48; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / 48.f;
    disc.push_back({640.4f + 90 * std::cos(a), 360.7f + 90 * std::sin(a)});
  }
  const Color dim(0.9f, 0.2f, 0.1f, 0.45f);
  ShootPass([&](SDL_Renderer* r) {
    ground(r);
    draw::FeatheredOutline(r, disc.data(), static_cast<int>(disc.size()), dim);
  });
  Frame direct = Copy();
  ShapeCache discCache;
  for (int i = 0; i < 3; ++i)
    ShootPass([&](SDL_Renderer* r) {
      ground(r);
      discCache.Draw(r, {{disc, dim}});
    });
  EXPECT_EQ(discCache.bakes(), 1);
  EXPECT_EQ(DifferingPixels(frame_, direct.get(), 3), 0);
}

}  // namespace
}  // namespace eng::test
