// The parallax background every level and the menu share: clouds that drift against the camera
// and wrap around (CameraParallax), and two endless strips, far buildings and hills, that scroll
// slower than the world (SpriteCycle driven by SpriteCycleParallax). All of it hangs under the
// camera, so it fills the view wherever the camera goes. Every large filled shape costs the
// software renderer a fill per frame, so the layers are few and their shapes simple: together
// they cost about what the fixed hills and clouds they replace did.
#include <array>
#include <cmath>
#include <vector>

#include "camera_fx/CameraParallax.h"
#include "camera_fx/SpriteCycle.h"
#include "camera_fx/SpriteCycleParallax.h"
#include "content/levels/LevelKit.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace content::levels {
namespace {

using eng::Color;
using eng::SpriteShape;

// Drawing orders between the sky (-100) and the world.
constexpr int kCloudsOrder = -99;
constexpr int kBuildingsOrder = -96;
constexpr int kHillsOrder = -92;

// How far each layer drifts against the camera (world moves by 1: the layer by this much).
constexpr float kCloudsScrollFactor = 0.012f;  // x CameraParallax::scrollSpeed (10)
constexpr eng::Vec2 kBuildingsFactor{-0.3f, -0.55f};
constexpr eng::Vec2 kHillsFactor{-0.55f, -0.75f};

// The strips are this wide, so a camera of size 20 (twice the default) still sees no end.
constexpr int kStripPieces = 12;
constexpr float kBuildingsPieceWidth = 12.f;
constexpr float kHillsPieceWidth = 13.f;
// What the strips' shapes reach below their line, hidden behind the nearer layers and the ground.
constexpr float kDepth = 10.f;

// Points of an ellipse (or of its upper half) with few corners: the renderer blends every rim
// triangle of a shape on its own, so a many-sided circle costs far more than a 16-sided polygon
// that reads just as round at this size.
std::vector<eng::Vec2> Ellipse(float rx, float ry, bool upperHalf) {
  constexpr int kSegments = 16;
  std::vector<eng::Vec2> points;
  const float span = upperHalf ? 3.14159265f : 2 * 3.14159265f;
  const int count = upperHalf ? kSegments + 1 : kSegments;
  for (int k = 0; k < count; ++k) {
    const float a = span * static_cast<float>(k) / kSegments;
    points.push_back({rx * std::cos(a), ry * std::sin(a)});
  }
  return points;
}

void BuildClouds(eng::GameObject& camera) {
  auto& holder = eng::CreateObject("ParallaxItems", &camera.transform());
  holder.transform().SetLocalPosition({0, 0, 40});
  auto& parallax = camera.AddComponent<sh::CameraParallax>();
  parallax.itemsHolder = &holder;
  constexpr int kClouds = 5;
  // Two puffs a cloud, a big one and a smaller one beside it (every ellipse costs a fill).
  struct Puff {
    float x, y, r;
  };
  constexpr Puff kPuffs[] = {{-0.35f, 0.f, 0.85f}, {0.5f, -0.12f, 0.62f}};
  for (int i = 0; i < kClouds; ++i) {
    auto& cloud = eng::CreateObject("cloud", &holder.transform());
    const float size = 1.5f + 0.2f * static_cast<float>(i % 3);
    for (const Puff& p : kPuffs) {
      auto& puff = eng::CreateObject("puff", &cloud.transform());
      puff.transform().SetLocalPosition({p.x * size, p.y * size, 0});
      auto& s = AddShape(puff, SpriteShape::Polygon, Color::Hex(0xF7FBFE), kCloudsOrder);
      // Built at half size: the parallax doubles every item on creation.
      s.points = Ellipse(p.r * size * 0.9f, p.r * size * 0.5f, false);
    }
    sh::ParallaxItem item;
    item.root = &cloud;
    // Slightly different speeds keep the clouds from moving as one sheet.
    item.scrollFactor = kCloudsScrollFactor * (1.f + 0.15f * static_cast<float>(i % 3));
    // Twice the cloud's size: a quarter of the doubled bound is the doubled cloud's half width.
    item.clampBoxBounds = {2 * 2.4f * size, 2 * 1.2f * size};
    parallax.items.push_back(item);
  }
}

// A strip under the camera whose pieces are laid side by side; returns the strip object.
eng::GameObject& Strip(eng::GameObject& camera, const char* name, eng::Vec2 factor, float z) {
  auto& strip = eng::CreateObject(name, &camera.transform());
  strip.transform().SetLocalPosition({0, 0, z});
  auto& cycle = strip.AddComponent<sh::SpriteCycle>();
  cycle.offset = 0.5f;
  auto& follow = strip.AddComponent<sh::SpriteCycleParallax>();
  follow.target = &camera;
  follow.factor = factor;
  return strip;
}

void BuildBuildings(eng::GameObject& camera) {
  auto& strip = Strip(camera, "FarBuildings", kBuildingsFactor, 45);
  auto& cycle = *strip.GetComponent<sh::SpriteCycle>();
  const std::array<float, 7> heights = {3.5f, 5.5f, 2.8f, 4.5f, 6.5f, 3.2f, 5.f};
  const std::array<Color, 3> colors = {Color::Hex(0xB9CCDD), Color::Hex(0xAFC3D6), Color::Hex(0xC3D4E3)};
  for (int i = 0; i < kStripPieces; ++i) {
    // One piece: a block of two or three towers on a common base, the base being the laid sprite.
    auto& piece = eng::CreateObject("block", &strip.transform());
    auto& base = AddShape(piece, SpriteShape::Rectangle, colors[static_cast<size_t>(i) % colors.size()], kBuildingsOrder);
    base.size = {kBuildingsPieceWidth, kDepth};
    base.pivot = {0, 1};
    const int towers = 2 + i % 2;
    const float w = kBuildingsPieceWidth / static_cast<float>(towers);
    for (int t = 0; t < towers; ++t) {
      const float h = heights[static_cast<size_t>(i * 3 + t) % heights.size()];
      auto& tower = eng::CreateObject("tower", &piece.transform());
      tower.transform().SetLocalPosition({w * static_cast<float>(t) + w * 0.1f, 0, 0});
      auto& s = AddShape(tower, SpriteShape::Rectangle, colors[static_cast<size_t>(i + t + 1) % colors.size()],
                      kBuildingsOrder);
      s.size = {w * 0.8f, h};
      s.pivot = {0, 0};
      // A few rows of pale windows.
      for (float y = 1.0f; y < h - 0.8f; y += 2.2f) {
        auto& row = eng::CreateObject("windows", &tower.transform());
        row.transform().SetLocalPosition({w * 0.4f, y, 0});
        auto& ws = AddShape(row, SpriteShape::Rectangle, Color::Hex(0xDCE7F1), kBuildingsOrder + 1);
        ws.size = {w * 0.5f, 0.3f};
      }
    }
    cycle.spriteRenderers.emplace_back(&base);
  }
}

void BuildHillsStrip(eng::GameObject& camera, const SceneryStyle& style) {
  auto& strip = Strip(camera, "Hills", kHillsFactor, 42);
  auto& cycle = *strip.GetComponent<sh::SpriteCycle>();
  const Color far = style.farHills, near = style.nearHills;
  for (int i = 0; i < kStripPieces; ++i) {
    auto& piece = eng::CreateObject("hill", &strip.transform());
    const Color c = i % 2 ? near : far;
    auto& base = AddShape(piece, SpriteShape::Rectangle, c, kHillsOrder);
    base.size = {kHillsPieceWidth, kDepth};
    base.pivot = {0, 1};
    // The rounded top (the upper half of an ellipse) overlaps its neighbours a little so the
    // ridge reads as one line.
    auto& top = eng::CreateObject("top", &piece.transform());
    top.transform().SetLocalPosition({kHillsPieceWidth / 2, 0, 0});
    auto& ts = AddShape(top, SpriteShape::Polygon, c, kHillsOrder + (i % 2));
    const float height = 2.2f + static_cast<float>((i * 5) % 4) * 0.8f;
    ts.points = Ellipse(kHillsPieceWidth * 0.75f, height, true);
    cycle.spriteRenderers.emplace_back(&base);
  }
}

}  // namespace

void BuildParallax(eng::GameObject& camera, const SceneryStyle& style) {
  BuildClouds(camera);
  BuildBuildings(camera);
  BuildHillsStrip(camera, style);
}

}  // namespace content::levels
