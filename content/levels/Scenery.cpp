// Sky, hills, ground and distance marks: flat vector shapes in the game's palette.
#include <array>
#include <string>

#include "content/levels/LevelKit.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"

namespace content::levels {
namespace {

using eng::Color;
using eng::SpriteRenderer;
using eng::SpriteShape;
using eng::Vec2;

// Lowest order of the backdrop: the parallax layers in Parallax.cpp take -99 to -91, so they draw
// over the sky bands.
constexpr int kSkyOrder = -100;
// The far row uses this order and the near row the next one up, -89.
constexpr int kHillsOrder = -90;
// Above particles and vehicles: what sinks below the ground line (falling gears, debris) is hidden.
constexpr int kGroundOrder = 60;
// Poles and flags draw at 1 and digits at 2, behind the crates and blocks and well below the
// ground's 60.
constexpr int kMarksOrder = 1;

SpriteRenderer& Shape(eng::GameObject& o, SpriteShape shape, Color c, int order) {
  auto& s = o.AddComponent<SpriteRenderer>();
  s.shape = shape;
  s.color = c;
  s.sortingOrder = order;
  return s;
}

// Seven-segment strokes of a digit in a 0.6 x 1 box: a top, b top-right, c bottom-right,
// d bottom, e bottom-left, f top-left, g middle.
const std::array<const char*, 10> kSegments = {"abcdef", "bc", "abged", "abgcd", "fgbc",
                                                "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"};

// Draws one character as separate line objects under `parent`, with `origin` as the bottom-left
// corner of a glyph `h` tall and 0.55 `h` wide. The character indexes kSegments directly, so it
// must be '0' to '9'.
void Digit(eng::GameObject& parent, char digit, Vec2 origin, float h, Color c) {
  const float w = h * 0.55f;
  const Vec2 tl = origin + Vec2{0, h}, tr = origin + Vec2{w, h}, ml = origin + Vec2{0, h / 2},
             mr = origin + Vec2{w, h / 2}, bl = origin, br = origin + Vec2{w, 0};
  // Each letter of the string is one stroke: '7' is "abc", giving the top, upper right and lower
  // right lines.
  for (const char* s = kSegments[static_cast<size_t>(digit - '0')]; *s; ++s) {
    Vec2 a, b;
    switch (*s) {
      case 'a': a = tl; b = tr; break;
      case 'b': a = tr; b = mr; break;
      case 'c': a = mr; b = br; break;
      case 'd': a = bl; b = br; break;
      case 'e': a = ml; b = bl; break;
      case 'f': a = tl; b = ml; break;
      default: a = ml; b = mr; break;
    }
    auto& seg = eng::CreateObject("segment", &parent.transform());
    auto& sr = Shape(seg, SpriteShape::Line, c, kMarksOrder + 1);
    sr.points = {a, b};
    sr.lineWidth = h * 0.14f;
  }
}

}  // namespace

// Gives other files, such as Parallax.cpp, access to the file-local Shape.
SpriteRenderer& AddShape(eng::GameObject& o, SpriteShape shape, Color color, int order) {
  return Shape(o, shape, color, order);
}

namespace styles {
SceneryStyle Meadow() { return {}; }
// The values here and in the styles below are positional, so reordering SceneryStyle's fields
// would silently swap colours.
SceneryStyle Dusk() {
  return {Color::Hex(0x33303F), Color::Hex(0x8A6A8F), Color::Hex(0xE3B7A0), Color::Hex(0xB5838D),
          Color::Hex(0xF6D5B8), 0.6f};
}
SceneryStyle Desert() {
  return {Color::Hex(0x6B4F3A), Color::Hex(0xE0B36A), Color::Hex(0xF1D7A7), Color::Hex(0xDDB27C),
          Color::Hex(0xF8EBD2), 0.5f};
}
SceneryStyle Night() {
  return {Color::Hex(0x23262E), Color::Hex(0x4F6D7A), Color::Hex(0x5C6F91), Color::Hex(0x415A77),
          Color::Hex(0x1F2A44), 0.75f};
}
SceneryStyle Coast() {
  return {Color::Hex(0x5A5045), Color::Hex(0xE8D8A8), Color::Hex(0xA8D5E2), Color::Hex(0x9CC5A1),
          Color::Hex(0xD8F0FA), 0.2f};
}
SceneryStyle Hell() {
  return {Color::Hex(0x2B1B1B), Color::Hex(0xB23A48), Color::Hex(0xD98E73), Color::Hex(0x9E4A4A),
          Color::Hex(0xE07A5F), 0.7f};
}
}  // namespace styles

void BuildSky(eng::GameObject& camera, const SceneryStyle& style) {
  // Bands from a pale horizon to a deeper blue, carried by the camera so they always fill the view.
  const std::array<Color, 6> bands = {Color::Hex(0xE9F4FB), Color::Hex(0xDDEFF9), Color::Hex(0xCDE7F6),
                                      Color::Hex(0xBADDF2), Color::Hex(0xA6D2EE), Color::Hex(0x93C6EA)};
  auto& sky = eng::CreateObject("Sky", &camera.transform());
  sky.transform().SetLocalPosition({0, 0, 50});
  const float bandHeight = 20.f;
  for (size_t i = 0; i < bands.size(); ++i) {
    auto& b = eng::CreateObject("band", &sky.transform());
    // The six bands are centred at -50, -30, up to 50, covering -60 to 60 around the camera.
    b.transform().SetLocalPosition({0, -60.f + bandHeight * static_cast<float>(i) + bandHeight / 2, 0});
    // A skyTint of 0 keeps the blue gradient, while values toward 1 flatten it into the style's
    // background colour.
    const Color band = Color::Lerp(bands[i], style.background, style.skyTint);
    auto& s = Shape(b, SpriteShape::Rectangle, band, kSkyOrder);
    // The extra 0.2 makes neighbouring bands overlap, so no seam shows between them.
    s.size = {400, bandHeight + 0.2f};
  }
  // The clouds drift with the parallax (BuildParallax).
}

// Hills start at `fromX` and stop before `toX`; an empty range leaves just the holder object.
void BuildHills(float fromX, float toX, const SceneryStyle& style) {
  auto& hills = eng::CreateObject("Hills");
  // Two rows: far pale hills and nearer greener ones.
  for (int row = 0; row < 2; ++row) {
    const float spacing = row == 0 ? 38.f : 26.f;
    const Color c = row == 0 ? style.farHills : style.nearHills;
    int i = 0;
    for (float x = fromX; x < toX; x += spacing, ++i) {
      auto& h = eng::CreateObject("hill", &hills.transform());
      // The remainder runs 0, 3, 2, 1 and repeats, so far hills are 6, 8.4, 7.6 and 6.8 high:
      // varied, yet the same on every build.
      float height = (row == 0 ? 6.f : 3.5f) + static_cast<float>((i * 7) % 4) * 0.8f;
      h.transform().SetPosition({x, 0.f, row == 0 ? 30.f : 20.f});
      auto& s = Shape(h, SpriteShape::Circle, c, kHillsOrder + row);
      // The ellipse is centred on y = 0, so only its upper half, `height` tall, rises above that
      // line. At 1.9 times the spacing, neighbours overlap into a continuous ridge.
      s.size = {spacing * 1.9f, height * 2.f};
    }
  }
}

eng::GameObject& BuildGround(float x0, float x1, const SceneryStyle& style, float top) {
  auto& ground = eng::CreateObject("Ground");
  // Depth grows with `top`, which keeps the underside at -30: a top of 2 gives a depth of 32 and a
  // centre at -14.
  const float depth = 30.f + top;
  ground.transform().SetPosition({(x0 + x1) / 2, top - depth / 2, 0});
  auto& body = Shape(ground, SpriteShape::Rectangle, style.ground, kGroundOrder);
  body.size = {x1 - x0, depth};
  auto& col = ground.AddComponent<eng::BoxCollider>();
  col.SetSize({x1 - x0, depth, 1});
  eng::PhysicsMaterial m;
  m.dynamicFriction = 0.8f;
  m.staticFriction = 0.8f;
  col.SetMaterial(m);
  // The lighter top edge.
  auto& edge = eng::CreateObject("GroundTop", &ground.transform());
  // Half the strip's 0.3 thickness below the surface, so its upper edge is flush with the
  // collider's top.
  edge.transform().SetLocalPosition({0, depth / 2 - 0.15f, -0.1f});
  auto& edgeLook = Shape(edge, SpriteShape::Rectangle, style.groundTop, kGroundOrder + 1);
  edgeLook.size = {x1 - x0, 0.3f};
  return ground;
}

// Places a mark at each multiple of `step` up to and including `to`. `step` must be positive, or
// the loop never advances toward its end.
void BuildDistanceMarks(float step, float to, float highlightAt) {
  auto& marks = eng::CreateObject("DistanceMarks");
  // The small tolerance keeps the last mark when repeated float addition lands slightly past `to`.
  for (float d = step; d <= to + 1e-3f; d += step) {
    // The highlight appears only if `highlightAt` coincides with a multiple of `step`; otherwise
    // no mark gets the flag.
    const bool goal = std::abs(d - highlightAt) < 1e-3f;
    const Color c = goal ? Color::Hex(0xE94F37) : Color::Hex(0xF2F2F2);
    auto& post = eng::CreateObject("mark " + std::to_string(static_cast<int>(d)), &marks.transform());
    post.transform().SetPosition({d, 0, 0.5f});
    const float height = goal ? 4.f : 1.6f;
    auto& pole = eng::CreateObject("pole", &post.transform());
    // Raised by half its height so that the pole's foot stands on y = 0.
    pole.transform().SetLocalPosition({0, height / 2, 0});
    auto& ps = Shape(pole, SpriteShape::Rectangle, c, kMarksOrder);
    ps.size = {0.12f, height};
    if (goal) {
      auto& flag = eng::CreateObject("flag", &post.transform());
      auto& fs = Shape(flag, SpriteShape::Polygon, c, kMarksOrder);
      // The pennant starts at 0.06, half the pole's width, so it touches the pole's right side.
      fs.points = {{0.06f, height}, {1.6f, height - 0.5f}, {0.06f, height - 1.0f}};
    }
    const std::string label = std::to_string(static_cast<int>(d));
    const float digitHeight = goal ? 0.9f : 0.6f;
    const float advance = digitHeight * 0.8f;
    // Starts half the label's width left of the pole: for a highlighted "100" the advance is 0.72,
    // so digits begin at -1.03, -0.31 and 0.41. The 0.05 offsets part of the blank space after the
    // last digit.
    float x = -advance * static_cast<float>(label.size()) / 2 + 0.05f;
    for (char ch : label) {
      Digit(post, ch, {x, height + 0.25f}, digitHeight, c);
      x += advance;
    }
  }
}

}  // namespace content::levels
