// Opaque fills written straight into the software renderer's frame (FrameFill.h, and the rows of
// large shapes in Draw2D) give exactly the pixels SDL draws for them.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Draw2D.h"
#include "engine/render/FrameFill.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/Pixels.h"

namespace eng::test {
namespace {

using testsupport::DifferingPixels;
using testsupport::Frame;
using testsupport::OwnFrame;

std::vector<Vec2> Ellipse(Vec2 c, float rx, float ry, int n, float turn = 0) {
  std::vector<Vec2> p;
  for (int i = 0; i < n; ++i) {
    const float a = turn + 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    p.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return p;
}

class FrameFills : public RenderFixture {
 protected:
  void TearDown() override {
    draw::SetFrameWrites(true);
    RenderFixture::TearDown();
  }
  // The frame of `paint` (the only overlay pass) drawn with fills written into the frame, or not.
  Frame Draw(const std::function<void(SDL_Renderer*)>& paint, bool frameWrites, const std::string& name = {}) {
    draw::SetFrameWrites(frameWrites);
    const SubscriptionId id = device_->AddOverlayPass(0, paint);
    Shoot(name);
    device_->RemoveOverlayPass(id);
    draw::SetFrameWrites(true);
    return OwnFrame(SDL_DuplicateSurface(frame_));
  }
};

TEST_F(FrameFills, AreUsedOnTheFrameOfTheSoftwareRendererOnly) {
  SDL_Renderer* r = device_->renderer();
  ASSERT_TRUE(device_->software());
  EXPECT_TRUE(draw::FrameWritesUsable(r));
  draw::SetFrameWrites(false);
  EXPECT_FALSE(draw::FrameWritesUsable(r));
  draw::SetFrameWrites(true);
  // Into a texture, and at another scale, SDL draws.
  SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 64, 64);
  ASSERT_NE(target, nullptr);
  SDL_SetRenderTarget(r, target);
  EXPECT_FALSE(draw::FrameWritesUsable(r));
  const SDL_Rect box{0, 0, 8, 8};
  EXPECT_FALSE(draw::WriteRects(r, &box, 1, {255, 0, 0, 255}));
  SDL_SetRenderTarget(r, nullptr);
  SDL_DestroyTexture(target);
  SDL_RenderSetScale(r, 2, 2);
  EXPECT_FALSE(draw::FrameWritesUsable(r));
  SDL_RenderSetScale(r, 1, 1);
  EXPECT_TRUE(draw::FrameWritesUsable(r));
}

TEST_F(FrameFills, GiveThePixelsSdlDraws) {
  // Opaque shapes of every kind that is filled in rows or written as a rectangle, at fractions
  // of a pixel, reaching past the frame's edges (corners cut towards zero on the left and top),
  // in several colours in one batch, with translucent shapes blended over them.
  const Color red(0.85f, 0.2f, 0.15f, 1), green(0.2f, 0.7f, 0.3f, 1), blue(0.15f, 0.3f, 0.9f, 1);
  auto shapes = [&](SDL_Renderer* r) {
    draw::Circle(r, {300.37f, 260.81f}, 170.4f, red);
    draw::Polygon(r, {{-40.6f, 700.2f}, {900.3f, 700.9f}, {900.7f, 420.45f}}, green);  // a ramp's wedge
    draw::Polygon(r, {{610.5f, 719.5f}, {640.25f, 719.5f}, {700.75f, 20.1f}}, blue);   // a steep sliver
    draw::Polygon(r, Ellipse({1180.6f, -20.3f}, 260.2f, 140.7f, 16, 0.3f), green);    // past the top right
    draw::Polygon(r, Ellipse({-30.4f, 500.6f}, 90.3f, 300.2f, 16), blue);              // past the left edge
    // A star (not convex: cut into ears) and a big rounded box.
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
      const float a = kPi * static_cast<float>(i) / 5.f, rad = i % 2 ? 60.f : 150.f;
      star.push_back({1000.3f + rad * std::cos(a), 450.6f + rad * std::sin(a)});
    }
    draw::Polygon(r, star, red);
    draw::RoundedRect(r, {480.2f, 60.7f}, {860.9f, 300.3f}, 40.5f, blue);
    // Upright opaque rectangles, whole and at fractions, one reaching off the frame.
    draw::Polygon(r, {{20.5f, 20.5f}, {220.25f, 20.5f}, {220.25f, 120.75f}, {20.5f, 120.75f}}, green);
    draw::Polygon(r, {{1100.f, 600.f}, {1400.f, 600.f}, {1400.f, 800.f}, {1100.f, 800.f}}, red);
    // A batch of outlines in three colours.
    draw::ShapeBatch batch;
    for (int i = 0; i < 6; ++i) {
      const std::vector<Vec2> blob = Ellipse({120.3f + 95.f * static_cast<float>(i), 620.7f}, 50.2f, 35.6f, 20);
      batch.AddOutline(blob.data(), static_cast<int>(blob.size()), i % 3 == 0 ? red : i % 3 == 1 ? green : blue);
    }
    batch.AddCircle({700.5f, 560.5f}, 45.3f, Color(1, 1, 1, 0.5f));
    batch.Flush(r);
    // Translucent shapes blend over what was written.
    draw::Circle(r, {640.2f, 360.7f}, 120.6f, Color(1, 0.9f, 0.2f, 0.55f));
    draw::Line(r, {50.5f, 50.2f}, {1230.7f, 690.1f}, 18.3f, Color(0.1f, 0.1f, 0.1f, 0.7f));
  };
  struct Case {
    const char* name;
    std::function<void(SDL_Renderer*)> setup;
  };
  const std::vector<Case> cases = {
      {"whole frame", [](SDL_Renderer*) {}},
      {"viewport", [](SDL_Renderer* r) {
         const SDL_Rect vp{150, 90, 900, 500};
         SDL_RenderSetViewport(r, &vp);
       }},
      {"viewport and clip", [](SDL_Renderer* r) {
         const SDL_Rect vp{100, 50, 1000, 600}, clip{-20, 200, 700, 900};
         SDL_RenderSetViewport(r, &vp);
         SDL_RenderSetClipRect(r, &clip);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto paint = [&](SDL_Renderer* r) {
      SDL_SetRenderDrawColor(r, 40, 50, 60, 255);
      SDL_RenderClear(r);
      c.setup(r);
      shapes(r);
      SDL_RenderSetClipRect(r, nullptr);
      SDL_RenderSetViewport(r, nullptr);
    };
    Frame sdl = Draw(paint, false);
    Frame written = Draw(paint, true, std::string("frame_fills_") + c.name);
    EXPECT_EQ(DifferingPixels(written.get(), sdl.get(), 0), 0);
    // Not a blank frame that trivially agrees.
    EXPECT_GT(DifferingPixels(written.get(), Draw([](SDL_Renderer* r) { draw::Clear(r, {40, 50, 60, 255}); }, true).get(), 0),
              100000);
  }
}

TEST_F(FrameFills, ClearTheWholeOutputWhateverTheViewport) {
  auto paint = [](SDL_Renderer* r) {
    const SDL_Rect vp{200, 100, 300, 200}, clip{10, 10, 50, 50};
    SDL_RenderSetViewport(r, &vp);
    SDL_RenderSetClipRect(r, &clip);
    draw::Clear(r, {90, 30, 160, 255});
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderSetViewport(r, nullptr);
  };
  Frame sdl = Draw(paint, false);
  Frame written = Draw(paint, true);
  EXPECT_EQ(DifferingPixels(written.get(), sdl.get(), 0), 0);
  EXPECT_TRUE(Near(At(0, 0), {90, 30, 160, 255}, 0));
  EXPECT_TRUE(Near(At(1279, 719), {90, 30, 160, 255}, 0));
}

}  // namespace
}  // namespace eng::test
