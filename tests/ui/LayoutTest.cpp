/*
 * Checks the arithmetic that turns anchors, pivots, sizes and canvas scale into screen pixels. The
 * scaler tests call ScaleFor on a bare scaler, with no engine or canvas. The others build rects
 * under the fixture's canvas and read back their screen corners or positions, mostly against a
 * 1280 x 720 screen with the origin at the bottom left. No frame is run anywhere: results are read
 * right after a change, so they must be up to date on demand.
 */
#include <cmath>

#include "tests/ui/UiFixture.h"

namespace eng::test {
namespace {

using ui::CanvasScaler;
using ui::RectTransform;

// The tolerance is a thousandth of a unit, enough for float rounding through scale and rotation.
void ExpectNear(Vec2 a, Vec2 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-3) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

TEST(CanvasScalerMath, ScaleIsTheWeightedGeometricMeanOfWidthAndHeightRatios) {
  struct Case {
    int w, h;
    float match, scale;
  };
  // With width ratio w / 1280 and height ratio h / 720, the scale is width ratio^(1 - match) *
  // height ratio^match. For 2560 x 720 at match 0.5 that is sqrt(2 * 1).
  const Case cases[] = {
      {1280, 720, 0, 1},         {1920, 1080, 0, 1.5f},   {1920, 1080, 1, 1.5f},
      {2560, 720, 0, 2},         {2560, 720, 1, 1},       {2560, 720, 0.5f, std::sqrt(2.f)},
      {640, 360, 0.5f, 0.5f},    {1280, 1440, 0.5f, std::sqrt(2.f)},
  };
  CanvasScaler s;
  for (const auto& c : cases) {
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ScaleFor(c.w, c.h), c.scale, 1e-5) << c.w << "x" << c.h << " match " << c.match;
  }
  s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  s.scaleFactor = 2;
  // In this mode the screen size has no effect and the factor is returned as set.
  EXPECT_EQ(s.ScaleFor(1920, 1080), 2);
}

// Expand fits the whole reference area on the screen (the smaller ratio), Shrink fills the screen
// with it (the larger); the blend's weight plays no part in either.
TEST(CanvasScalerMath, ExpandAndShrinkTakeTheSmallerAndTheLargerRatio) {
  struct Case {
    int w, h;
    CanvasScaler::ScreenMatchMode mode;
    float scale;
  };
  using M = CanvasScaler::ScreenMatchMode;
  // At 1024 x 768 the ratios are 0.8 and about 1.067, so Expand gives 0.8 and Shrink 768 / 720.
  const Case cases[] = {
      {1280, 720, M::Expand, 1},    {1024, 768, M::Expand, 0.8f},   {2340, 1080, M::Expand, 1.5f},
      {1024, 768, M::Shrink, 768.f / 720}, {2340, 1080, M::Shrink, 2340.f / 1280}, {640, 360, M::Shrink, 0.5f},
  };
  CanvasScaler s;
  // A blend at 0.5 would land between the two ratios, so a mode that still used the weight would
  // fail wherever they differ.
  s.matchWidthOrHeight = 0.5f;
  for (const auto& c : cases) {
    s.screenMatchMode = c.mode;
    EXPECT_NEAR(s.ScaleFor(c.w, c.h), c.scale, 1e-5) << c.w << "x" << c.h;
  }
}

using Layout = UiFixture;

TEST_F(Layout, AnchorsPivotPositionAndSizePlaceTheRectOnScreen) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Vec2 screenMin, screenMax;
  };
  // In the top bar the anchors span the full 1280 and the delta of -100 leaves 1180, centred: x 50
  // to 1230. Pivot y 1 hangs its 80 px height from the top edge: y 640 to 720.
  const Case cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {540, 310}, {740, 410}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660}, {1270, 710}},
      {"pivot off centre", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 50}, {640, 310}, {740, 360}},
      {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {-100, 80}, {50, 640}, {1230, 720}},
      {"stretched with size delta", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -20}, {20, 10}, {1260, 710}},
  };
  for (const auto& c : cases) {
    GameObject& o = CreateObject(c.name, &canvas_->transform());
    auto& rt = RectTransform::Of(o);
    rt.Set(c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    auto corners = rt.GetScreenCorners();
    // Corner 0 is the bottom left and corner 2 the diagonally opposite top right.
    ExpectNear(corners[0], c.screenMin, c.name);
    ExpectNear(corners[2], c.screenMax, c.name);
  }
}

TEST_F(Layout, StretchInsetsHoldForAnyPivot) {
  for (Vec2 pivot : {Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{1, 0.25f}}) {
    GameObject& o = CreateObject("panel", &canvas_->transform());
    auto& rt = RectTransform::Of(o);
    rt.pivot = pivot;
    // The insets are left, bottom, right and top, giving a far corner of 1280 - 30 and 720 - 40.
    rt.Stretch(10, 20, 30, 40);
    auto corners = rt.GetScreenCorners();
    ExpectNear(corners[0], {10, 20}, "min");
    ExpectNear(corners[2], {1250, 680}, "max");
  }
}

TEST_F(Layout, ScalerMapsReferencePixelsToALargerScreen) {
  device_->SetSize(1920, 1080);
  EXPECT_FLOAT_EQ(canvas_->scaleFactor(), 1.5f);
  // The canvas measures itself in reference units: 1920 / 1.5 by 1080 / 1.5.
  ExpectNear(canvas_->size(), {1280, 720}, "canvas size");
  GameObject& o = CreateObject("corner", &canvas_->transform());
  auto& rt = RectTransform::Of(o);
  rt.Set({0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
  auto corners = rt.GetScreenCorners();
  ExpectNear(corners[0], {15, 30}, "min");
  ExpectNear(corners[2], {165, 105}, "max");
  // A wider screen with width matching: the canvas keeps its width, the height grows.
  device_->SetSize(1280, 1024);
  ExpectNear(canvas_->size(), {1280, 1024}, "canvas size at 1280 x 1024");
  // The width ratio is 1 again, so the top edge is simply 20 + 50.
  EXPECT_NEAR(rt.GetScreenCorners()[2].y, 70, 1e-3);
}

TEST_F(Layout, ChildrenFollowTheirParentsRotationScaleAndAnchors) {
  GameObject& parent = CreateObject("parent", &canvas_->transform());
  auto& prt = RectTransform::Of(parent);
  prt.Set({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 0}, {400, 200});
  GameObject& child = CreateObject("child", &parent.transform());
  auto& crt = RectTransform::Of(child);
  crt.Set({1, 1}, {1, 1}, {.5f, .5f}, {0, 0}, {20, 20});  // at the parent's top-right corner
  // The parent's pivot is at 640 + 100 = 740, and its corner lies half its size away, at (200,
  // 100).
  ExpectNear(crt.screenPosition(), {740 + 200, 360 + 100}, "unrotated");

  prt.SetRotation(90);  // counter-clockwise about the parent's pivot
  // A quarter turn takes the offset (200, 100) to (-100, 200).
  ExpectNear(crt.screenPosition(), {740 - 100, 360 + 200}, "rotated");
  // Rotation is relative to the parent, so the child still reads 0 although it is turned on
  // screen.
  EXPECT_NEAR(crt.rotation(), 0, 1e-4);
  EXPECT_NEAR(prt.rotation(), 90, 1e-3);

  prt.SetRotation(0);
  prt.SetScale({2, 2});
  ExpectNear(crt.screenPosition(), {740 + 400, 360 + 200}, "scaled");
  auto c = crt.GetScreenCorners();
  EXPECT_NEAR(c[2].x - c[0].x, 40, 1e-3);

  // The anchored position is the transform's local position: moving the transform moves it.
  parent.transform().SetLocalPosition({0, 50, 0});
  ExpectNear(prt.anchoredPosition(), {0, 50}, "transform moves the element");
  ExpectNear(prt.screenPosition(), {640, 410}, "moved pivot");

  // Screen and local conversions are inverse.
  Vec2 p{700, 300};
  ExpectNear(crt.LocalToScreen().Apply(crt.ScreenToLocal(p)), p, "round trip");
  EXPECT_TRUE(crt.ContainsScreenPoint(crt.screenPosition()));
  // The parent's scale of 2 makes the child 40 px wide, so 25 px from its centre is outside.
  EXPECT_FALSE(crt.ContainsScreenPoint(crt.screenPosition() + Vec2{25, 0}));
}

TEST_F(Layout, SizeWithCurrentAnchorsSetsTheFinalSize) {
  GameObject& o = CreateObject("bar", &canvas_->transform());
  auto& rt = RectTransform::Of(o);
  rt.anchorMin = {0.25f, 0.5f};
  rt.anchorMax = {0.75f, 0.5f};
  rt.SetSizeWithCurrentAnchors(0, 300);
  rt.SetSizeWithCurrentAnchors(1, 40);
  ExpectNear(rt.size(), {300, 40}, "size");
  // The delta is the size minus the anchor span: 300 - 0.5 * 1280 = -340 across. The vertical
  // anchors coincide, so there it equals the size.
  ExpectNear(rt.sizeDelta, {300 - 640, 40}, "size delta");
}

}  // namespace
}  // namespace eng::test
