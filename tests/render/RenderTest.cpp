#include <SDL_image.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Draw2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/render/RenderFixture.h"

namespace eng::test {
namespace {

SpriteRenderer& AddSprite(const std::string& name, Vec3 at, SpriteShape shape, Vec2 size, Color color) {
  GameObject& o = CreateObject(name);
  o.transform().SetPosition(at);
  auto& s = o.AddComponent<SpriteRenderer>();
  s.shape = shape;
  s.size = size;
  s.color = color;
  return s;
}

using RenderPixels = RenderFixture;

TEST_F(RenderPixels, CameraConversionsFollowSizePositionAndOutput) {
  camera_->transform().SetPosition({10, -2, -10});
  EXPECT_FLOAT_EQ(camera_->aspect(), 1280.f / 720.f);
  Vec3 s = camera_->WorldToScreenPoint({12, -1, 0});
  EXPECT_FLOAT_EQ(s.x, 640 + 2 * 72);
  EXPECT_FLOAT_EQ(s.y, 360 + 1 * 72);
  EXPECT_FLOAT_EQ(s.z, 10);
  Vec3 w = camera_->ScreenToWorldPoint({0, 0, 10});
  EXPECT_NEAR(w.x, 10 - 640.f / 72, 1e-4);
  EXPECT_NEAR(w.y, -2 - 5, 1e-4);
  EXPECT_NEAR(w.z, 0, 1e-6);
  // The aspect follows the output.
  device_->SetSize(800, 800);
  EXPECT_FLOAT_EQ(camera_->aspect(), 1.f);
  EXPECT_FLOAT_EQ(camera_->WorldToScreenPoint({11, -2, 0}).x, 400 + 80);
  EXPECT_EQ(Camera::main(), camera_);
}

TEST_F(RenderPixels, ShapeAtWorldPointLandsOnItsPixel) {
  camera_->transform().SetPosition({1, 1, -10});
  AddSprite("dot", {3, 2, 0}, SpriteShape::Circle, {1, 1}, Color::red());
  Shoot("shape_at_point");
  Vec3 c = camera_->WorldToScreenPoint({3, 2, 0});
  EXPECT_TRUE(Near(AtScreen(c), {255, 0, 0, 255})) << AtScreen(c);
  // 36 pixels of radius: inside just short of it, background just beyond it.
  EXPECT_TRUE(Near(AtScreen(c + Vec3{34, 0, 0}), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(AtScreen(c + Vec3{0, -34, 0}), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(AtScreen(c + Vec3{38, 0, 0}), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(AtScreen(c + Vec3{26, 26, 0}), {0, 0, 0, 255}));  // outside the disc at 45 degrees
  EXPECT_TRUE(Near(AtScreen(c + Vec3{-100, 0, 0}), {0, 0, 0, 255}));
}

// A shape drawn at an offset from its node lands where the same shape on a child at that place
// lands, with the node turned and stretched, for boxes, polygons and circles alike.
TEST_F(RenderPixels, AnOffsetShapeDrawsWhereAChildThereWould) {
  struct Case {
    SpriteShape shape;
    Vec2 offset;
  };
  for (const Case& c : {Case{SpriteShape::RoundedBox, {0.4f, -1.2f}}, Case{SpriteShape::Polygon, {-1.5f, 0.3f}},
                        Case{SpriteShape::Circle, {1.1f, 0.9f}}}) {
    std::vector<std::vector<Rgba>> pictures;
    for (bool onChild : {true, false}) {
      GameObject& node = CreateObject("node");
      node.transform().SetPosition({0.7f, -0.4f, 0});
      node.transform().SetRotation(Rz(27));
      node.transform().SetLocalScale({1.3f, 0.8f, 1});
      GameObject* holder = &node;
      if (onChild) {
        holder = &CreateObject("child", &node.transform());
        holder->transform().SetLocalPosition({c.offset.x, c.offset.y, 0});
      }
      auto& s = holder->AddComponent<SpriteRenderer>();
      s.shape = c.shape;
      s.size = {1.6f, 0.9f};
      s.points = {{0, 0.8f}, {0.7f, -0.2f}, {-0.5f, -0.6f}};
      s.color = Color::Hex(0x33CC66);
      if (!onChild) s.offset = c.offset;
      Shoot();
      std::vector<Rgba>& picture = pictures.emplace_back();
      for (int y = 0; y < device_->height(); y += 3)
        for (int x = 0; x < device_->width(); x += 3) picture.push_back(At(x, y));
      engine_->DestroyImmediate(&node);
    }
    int differing = 0, covered = 0;
    for (size_t i = 0; i < pictures[0].size(); ++i) {
      const Rgba a = pictures[0][i], b = pictures[1][i];
      covered += a.g > 100;
      differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6;
    }
    EXPECT_GT(covered, 100) << static_cast<int>(c.shape);
    EXPECT_EQ(differing, 0) << static_cast<int>(c.shape);
  }
}

TEST_F(RenderPixels, EdgesAreAntiAliased) {
  auto& box = AddSprite("tilted", {0, 0, 0}, SpriteShape::Rectangle, {4, 4}, Color::white());
  box.transform().SetRotation(Rz(20));
  AddSprite("disc", {-5, 0, 0}, SpriteShape::Circle, {3, 3}, Color::white());
  Shoot("antialias");
  // Along a row through each shape, some edge pixels are between background and fill.
  auto partials = [&](int x0, int x1, int y) {
    int n = 0;
    for (int x = x0; x < x1; ++x) {
      int v = At(x, y).r;
      if (v > 20 && v < 235) ++n;
    }
    return n;
  };
  EXPECT_GE(partials(640 - 250, 640 + 250, 360 - 100), 2);
  int cx = 640 - 5 * 72;
  EXPECT_GE(partials(cx - 150, cx + 150, 360 - 80), 2);
  // Also on a circle's top edge, scanning a column.
  int n = 0;
  for (int y = 360 - 150; y < 360; ++y) {
    int v = At(cx + 30, y).r;
    if (v > 20 && v < 235) ++n;
  }
  EXPECT_GE(n, 1);
}

TEST_F(RenderPixels, DrawingOrderIsSortingOrderThenDepthThenCreation) {
  // Two overlapping squares; the table says which one must be on top at the overlap.
  struct Case {
    int orderA, orderB;
    float zA, zB;
    bool aOnTop;
  };
  const Case cases[] = {
      {1, 0, 0, 0, true},    // higher sorting order wins even though created first
      {0, 1, 0, 0, false},
      {0, 0, -1, 0, true},   // same order: nearer the camera (smaller z) draws later
      {0, 0, 1, 0, false},
      {0, 0, 0, 0, false},   // all equal: the later created draws on top
      {2, 1, 5, -5, true},   // sorting order beats depth
  };
  for (const Case& c : cases) {
    auto& a = AddSprite("A", {0, 0, c.zA}, SpriteShape::Rectangle, {2, 2}, Color::red());
    auto& b = AddSprite("B", {0.5f, 0, c.zB}, SpriteShape::Rectangle, {2, 2}, Color::blue());
    a.sortingOrder = c.orderA;
    b.sortingOrder = c.orderB;
    Shoot();
    Rgba mid = At(640 + 18, 360);
    EXPECT_TRUE(Near(mid, c.aOnTop ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}))
        << "orders " << c.orderA << "/" << c.orderB << " z " << c.zA << "/" << c.zB << " got " << mid;
    engine_->DestroyImmediate(&a.gameObject());
    engine_->DestroyImmediate(&b.gameObject());
  }
}

TEST_F(RenderPixels, AlphaBlendsOverWhatIsBelowAndDisabledSpritesVanish) {
  camera_->backgroundColor = Color::blue();
  auto& half = AddSprite("half", {0, 0, 0}, SpriteShape::Rectangle, {2, 2}, Color(1, 0, 0, 0.5f));
  auto& hidden = AddSprite("hidden", {-4, 0, 0}, SpriteShape::Rectangle, {2, 2}, Color::white());
  hidden.SetEnabled(false);
  auto& inactive = AddSprite("inactive", {4, 0, 0}, SpriteShape::Rectangle, {2, 2}, Color::white());
  inactive.gameObject().SetActive(false);
  Shoot("alpha");
  EXPECT_TRUE(Near(At(640, 360), {128, 0, 127, 255}, 4)) << At(640, 360);
  EXPECT_TRUE(Near(At(640 - 4 * 72, 360), {0, 0, 255, 255})) << At(640 - 4 * 72, 360);
  EXPECT_TRUE(Near(At(640 + 4 * 72, 360), {0, 0, 255, 255}));
  half.SetAlpha(0);
  Shoot();
  EXPECT_TRUE(Near(At(640, 360), {0, 0, 255, 255}));
}

TEST_F(RenderPixels, CameraSizeScalesThePicture) {
  AddSprite("square", {0, 0, 0}, SpriteShape::Rectangle, {2, 2}, Color::white());
  auto litWidth = [&]() {
    int n = 0;
    for (int x = 0; x < 1280; ++x) n += At(x, 360).r > 127 ? 1 : 0;
    return n;
  };
  Shoot("size5");
  EXPECT_NEAR(litWidth(), 144, 1);
  camera_->orthographicSize = 10;
  Shoot("size10");
  EXPECT_NEAR(litWidth(), 72, 1);
  camera_->orthographicSize = 2.5f;
  Shoot();
  EXPECT_NEAR(litWidth(), 288, 1);
}

TEST_F(RenderPixels, ShapesCoverTheirBoxes) {
  // Each shape centred on the screen, 4 x 2 units: which pixels are inside.
  struct Case {
    SpriteShape shape;
    std::vector<std::pair<Vec2, bool>> probes;  // offsets in units from the centre
  };
  const std::vector<Case> cases = {
      {SpriteShape::Rectangle, {{{1.9f, 0.9f}, true}, {{2.1f, 0}, false}}},
      {SpriteShape::RoundedBox, {{{1.9f, 0}, true}, {{1.97f, 0.97f}, false}, {{0, 0.95f}, true}}},
      {SpriteShape::Circle, {{{1.9f, 0}, true}, {{0, 0.9f}, true}, {{1.6f, 0.8f}, false}}},
      {SpriteShape::Capsule, {{{1.9f, 0}, true}, {{1.0f, 0.9f}, true}, {{1.9f, 0.8f}, false}}},
  };
  for (const Case& c : cases) {
    auto& s = AddSprite("shape", {0, 0, 0}, c.shape, {4, 2}, Color::white());
    s.cornerRadius = 0.5f;
    Shoot("shape_" + std::to_string(static_cast<int>(c.shape)));
    for (auto [off, inside] : c.probes) {
      Rgba p = At(640 + static_cast<int>(off.x * 72), 360 - static_cast<int>(off.y * 72));
      EXPECT_EQ(p.r > 127, inside) << "shape " << static_cast<int>(c.shape) << " at " << off.x << "," << off.y;
    }
    engine_->DestroyImmediate(&s.gameObject());
  }
  // A concave polygon (an L) and a line with round ends.
  auto& poly = AddSprite("L", {0, 0, 0}, SpriteShape::Polygon, {1, 1}, Color::green());
  poly.points = {{-2, -2}, {2, -2}, {2, -1}, {-1, -1}, {-1, 2}, {-2, 2}};
  auto& line = AddSprite("line", {0, 0, 0}, SpriteShape::Line, {1, 1}, Color::red());
  line.points = {{1, 1}, {3, 1}};
  line.lineWidth = 0.5f;
  Shoot("polygon_line");
  auto px = [&](float x, float y) { return At(640 + static_cast<int>(x * 72), 360 - static_cast<int>(y * 72)); };
  EXPECT_TRUE(Near(px(-1.5f, 1.5f), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(px(1.5f, -1.5f), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(px(0.5f, 0.5f), {0, 0, 0, 255}));  // the notch of the L stays empty
  EXPECT_TRUE(Near(px(2, 1), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(px(3.2f, 1), {255, 0, 0, 255}));  // the round end reaches past the end point
  EXPECT_TRUE(Near(px(3.3f, 1), {0, 0, 0, 255}));
}

std::shared_ptr<Texture> Checker() {
  // 32 x 32 pixels in four quarters: red, green / blue, white (rows top-down). SDL's software
  // renderer maps texels with integer precision, so the picture is not made any smaller.
  const int n = 32;
  std::vector<uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      uint8_t* p = &px[(y * n + x) * 4];
      bool right = x >= n / 2, bottom = y >= n / 2;
      p[0] = (!bottom && !right) || (bottom && right) ? 255 : 0;
      p[1] = (!bottom && right) || (bottom && right) ? 255 : 0;
      p[2] = bottom ? 255 : 0;
      p[3] = 255;
    }
  auto t = Texture::FromRGBA(n, n, px);
  t->smooth = false;
  t->pixelsPerUnit = n;  // one unit per repeat
  return t;
}

TEST_F(RenderPixels, TexturesStretchFlipAndTileWithoutStretching) {
  auto& simple = AddSprite("simple", {-4, 0, 0}, SpriteShape::Texture, {2, 2}, Color::white());
  simple.SetSprite(Checker(), false);
  auto& flipped = AddSprite("flipped", {-4, 3, 0}, SpriteShape::Texture, {2, 2}, Color::white());
  flipped.SetSprite(Checker(), false);
  flipped.flipX = true;
  auto& tiled = AddSprite("tiled", {3, 0, 0}, SpriteShape::Texture, {3, 1}, Color::white());
  tiled.SetSprite(Checker(), false);
  tiled.drawMode = SpriteDrawMode::Tiled;
  Shoot("textures");
  auto px = [&](float x, float y) { return At(640 + static_cast<int>(x * 72), 360 - static_cast<int>(y * 72)); };
  // Simple: the four texels fill the four quarters.
  EXPECT_TRUE(Near(px(-4.5f, 0.5f), {255, 0, 0, 255})) << px(-4.5f, 0.5f);
  EXPECT_TRUE(Near(px(-3.5f, 0.5f), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(px(-4.5f, -0.5f), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(px(-3.5f, -0.5f), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(px(-4.5f, 3.5f), {0, 255, 0, 255}));  // mirrored
  // Tiled 3 x 1 with one repeat per unit: three whole pictures side by side, each 1 x 1 unit.
  for (float x0 : {1.5f, 2.5f, 3.5f}) {
    EXPECT_TRUE(Near(px(x0 + 0.25f, 0.25f), {255, 0, 0, 255})) << x0 << " " << px(x0 + 0.25f, 0.25f);
    EXPECT_TRUE(Near(px(x0 + 0.75f, 0.25f), {0, 255, 0, 255})) << x0;
    EXPECT_TRUE(Near(px(x0 + 0.25f, -0.25f), {0, 0, 255, 255})) << x0;
  }
  // Tint multiplies.
  simple.color = Color(1, 1, 1, 0.5f);
  camera_->backgroundColor = Color::black();
  Shoot();
  EXPECT_TRUE(Near(px(-3.5f, -0.5f), {128, 128, 128, 255}, 4)) << px(-3.5f, -0.5f);
}

TEST_F(RenderPixels, TexturesComeFromResourcesAndOutliveTheirRenderer) {
  // A PNG on disk loads by resource path.
  auto dir = std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Sprites");
  {
    auto t = Checker();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(t->surface()), SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_EQ(IMG_SavePNG(s, (dir / "Sprites" / "checker.png").c_str()), 0);
    SDL_FreeSurface(s);
  }
  Resources::SetRoot(dir);
  Texture::RegisterLoader();
  auto tex = Resources::Load<Texture>("Sprites/checker");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 32);
  EXPECT_EQ(Resources::Load<Texture>("Sprites/absent"), nullptr);
  auto& s = AddSprite("s", {0, 0, 0}, SpriteShape::Texture, {2, 2}, Color::white());
  s.SetSprite(tex, false);
  Shoot();
  EXPECT_TRUE(Near(At(640 - 36, 360 - 36), {255, 0, 0, 255}));
  // A new engine brings a new renderer; the same texture uploads again and draws.
  camera_ = nullptr;
  engine_.reset();
  engine_ = std::make_unique<Engine>();
  device_ = RenderDevice::Get();
  ASSERT_NE(device_, nullptr);
  GameObject& camObj = CreateObject("cam");
  camera_ = &camObj.AddComponent<Camera>();
  camera_->orthographicSize = 5;
  auto& again = AddSprite("s", {0, 0, 0}, SpriteShape::Texture, {2, 2}, Color::white());
  again.SetSprite(tex, false);
  Shoot();
  EXPECT_TRUE(Near(At(640 + 36, 360 + 36), {255, 255, 255, 255}));
  // Not a picture: none, with a warning.
  const uint8_t junk[] = {1, 2, 3, 4};
  EXPECT_EQ(Texture::FromEncoded(junk), nullptr);
  Resources::Unload<Texture>();
  std::filesystem::remove_all(dir);
}

TEST_F(RenderPixels, OverlayPassesDrawAfterTheWorldInOrderUntilRemoved) {
  AddSprite("world", {0, 0, 0}, SpriteShape::Rectangle, {4, 4}, Color::red());
  std::vector<int> calls;
  device_->AddOverlayPass(5, [&](SDL_Renderer* r) {
    calls.push_back(5);
    draw::RoundedRect(r, {600, 320}, {680, 400}, 10, Color::green());
  });
  SubscriptionId low = device_->AddOverlayPass(-1, [&](SDL_Renderer* r) {
    calls.push_back(-1);
    draw::Circle(r, {640, 360}, 100, Color::blue());
  });
  Shoot("overlay");
  EXPECT_EQ(calls, (std::vector<int>{-1, 5}));
  EXPECT_TRUE(Near(At(640, 360), {0, 255, 0, 255}));   // the later pass on top
  EXPECT_TRUE(Near(At(640, 360 - 90), {0, 0, 255, 255}));  // the earlier over the world
  EXPECT_TRUE(Near(At(640 + 130, 360 - 130), {255, 0, 0, 255}));
  device_->RemoveOverlayPass(low);
  calls.clear();
  engine_->Frame();
  EXPECT_EQ(calls, (std::vector<int>{5}));
}

TEST_F(RenderPixels, ScreenshotSavesTheDrawnFrameAsPng) {
  camera_->backgroundColor = Color::Hex(0x336699);
  AddSprite("dot", {0, 0, 0}, SpriteShape::Circle, {2, 2}, Color::yellow());
  engine_->Frame();
  auto file = std::filesystem::temp_directory_path() / ("shot_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(device_->SaveScreenshot(file.string()));
  SDL_Surface* raw = IMG_Load(file.c_str());
  ASSERT_NE(raw, nullptr);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  ASSERT_EQ(s->w, 1280);
  ASSERT_EQ(s->h, 720);
  auto at = [&](int x, int y) {
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(Near(at(5, 5), {0x33, 0x66, 0x99, 255}));
  EXPECT_TRUE(Near(at(640, 360), {255, 235, 4, 255}));
  SDL_FreeSurface(s);
  std::filesystem::remove(file);
  EXPECT_FALSE(device_->SaveScreenshot("/nonexistent-dir/x/y.png"));
}

TEST_F(RenderPixels, MeshVerticesEditAndTexturesScroll) {
  GameObject& o = CreateObject("water");
  o.transform().SetPosition({-4, 0, 0});
  auto& mr = o.AddComponent<MeshRenderer>();
  mr.mesh = Mesh::Strip(8, 2, 8);
  mr.color = Color(0, 0.5f, 1, 1);
  Shoot("mesh_flat");
  auto px = [&](float x, float y) { return At(640 + static_cast<int>(x * 72), 360 - static_cast<int>(y * 72)); };
  EXPECT_TRUE(Near(px(0.1f, -0.2f), {0, 128, 255, 255})) << px(0.1f, -0.2f);
  // Push the top vertex at x = 0 (index 4) down by one unit: above its new height is empty.
  mr.mesh->vertices[4].y -= 1;
  Shoot("mesh_dipped");
  EXPECT_TRUE(Near(px(0, -0.5f), {0, 0, 0, 255})) << px(0, -0.5f);
  EXPECT_TRUE(Near(px(0, -1.5f), {0, 128, 255, 255}));
  EXPECT_TRUE(Near(px(-2.5f, -0.2f), {0, 128, 255, 255}));
  // A texture that repeats twice along the strip and scrolls by half a repeat per second.
  mr.mesh->vertices[4].y += 1;
  mr.texture = Checker();
  mr.color = Color::white();
  mr.textureScale = {4, 1};
  Shoot("mesh_textured");
  // Strip 8 units, 4 repeats: each repeat 2 units, texel columns 1 unit wide.
  EXPECT_TRUE(Near(px(-3.5f, -0.5f), {255, 0, 0, 255})) << px(-3.5f, -0.5f);
  EXPECT_TRUE(Near(px(-2.5f, -0.5f), {0, 255, 0, 255})) << px(-2.5f, -0.5f);
  EXPECT_TRUE(Near(px(0.5f, -0.5f), {255, 0, 0, 255})) << px(0.5f, -0.5f);
  mr.scrollSpeed = {0.5f, 0};
  engine_->RunGameSeconds(1.0);
  Shoot("mesh_scrolled");
  EXPECT_NEAR(mr.textureOffset.x, 0.5f, 0.05f);
  EXPECT_TRUE(Near(px(-3.5f, -0.5f), {0, 255, 0, 255})) << px(-3.5f, -0.5f);
}

}  // namespace
}  // namespace eng::test
