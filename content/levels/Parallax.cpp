// The parallax background every level and the menu share: clouds that drift against the camera
// and wrap around (CameraParallax), and two endless strips, far buildings and hills, that scroll
// slower than the world (SpriteCycle driven by SpriteCycleParallax). All of it hangs under the
// camera, so it fills the view wherever the camera goes.
#include <array>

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
constexpr float kDepth = 40.f;

void BuildClouds(eng::GameObject& camera) {
  auto& holder = eng::CreateObject("ParallaxItems", &camera.transform());
  holder.transform().SetLocalPosition({0, 0, 40});
  auto& parallax = camera.AddComponent<sh::CameraParallax>();
  parallax.itemsHolder = &holder;
  constexpr int kClouds = 10;
  for (int i = 0; i < kClouds; ++i) {
    auto& cloud = eng::CreateObject("cloud", &holder.transform());
    const float size = 0.8f + 0.12f * static_cast<float>(i % 4);
    for (int k = 0; k < 3; ++k) {
      auto& puff = eng::CreateObject("puff", &cloud.transform());
      puff.transform().SetLocalPosition({static_cast<float>(k - 1) * 1.3f * size, k == 1 ? 0.45f * size : 0.f, 0});
      auto& s = AddShape(puff, SpriteShape::Circle, Color::Hex(0xFFFFFF, 0.9f), kCloudsOrder);
      const float r = (k == 1 ? 2.0f : 1.5f) * size;
      s.size = {r * 1.7f, r};
    }
    sh::ParallaxItem item;
    item.root = &cloud;
    // Slightly different speeds keep the clouds from moving as one sheet.
    item.scrollFactor = kCloudsScrollFactor * (1.f + 0.15f * static_cast<float>(i % 3));
    // Twice the cloud's size: a quarter of the doubled bound is the doubled cloud's half width.
    item.clampBoxBounds = {2 * 5.8f * size, 2 * 3.2f * size};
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
      for (float y = 0.8f; y < h - 0.5f; y += 1.1f) {
        auto& row = eng::CreateObject("windows", &tower.transform());
        row.transform().SetLocalPosition({w * 0.4f, y, 0});
        auto& ws = AddShape(row, SpriteShape::Rectangle, Color::Hex(0xDCE7F1), kBuildingsOrder + 1);
        ws.size = {w * 0.5f, 0.3f};
      }
    }
    cycle.spriteRenderers.emplace_back(&base);
  }
}

void BuildHillsStrip(eng::GameObject& camera) {
  auto& strip = Strip(camera, "Hills", kHillsFactor, 42);
  auto& cycle = *strip.GetComponent<sh::SpriteCycle>();
  const Color far = Color::Hex(0x9CC5A1), near = Color::Hex(0x86B98A);
  for (int i = 0; i < kStripPieces; ++i) {
    auto& piece = eng::CreateObject("hill", &strip.transform());
    const Color c = i % 2 ? near : far;
    auto& base = AddShape(piece, SpriteShape::Rectangle, c, kHillsOrder);
    base.size = {kHillsPieceWidth, kDepth};
    base.pivot = {0, 1};
    // The rounded top overlaps its neighbours a little so the ridge reads as one line.
    auto& top = eng::CreateObject("top", &piece.transform());
    top.transform().SetLocalPosition({kHillsPieceWidth / 2, 0, 0});
    auto& ts = AddShape(top, SpriteShape::Circle, c, kHillsOrder + (i % 2));
    const float height = 3.f + static_cast<float>((i * 5) % 4) * 1.1f;
    ts.size = {kHillsPieceWidth * 1.5f, height * 2};
    cycle.spriteRenderers.emplace_back(&base);
  }
}

}  // namespace

void BuildParallax(eng::GameObject& camera) {
  BuildClouds(camera);
  BuildBuildings(camera);
  BuildHillsStrip(camera);
}

}  // namespace content::levels
