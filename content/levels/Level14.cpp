// Level 14, "Yacht": the field ends at the shore; a yacht rides at anchor on the sea, where
// bodies float.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "content/objects/ObjectPrefabs.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"

namespace content::levels {
namespace {

// Shared by the ground, the bed and the water, so a change here moves all three together.
constexpr float kShore = 12.f, kSeaEnd = 160.f, kSeaDepth = 8.f;

// The yacht: a white hull with a blue stripe, a cabin and a mast with its sail; static, moored.
void Yacht(float x) {
  auto& yacht = eng::CreateObject("Yacht");
  yacht.transform().SetPosition({x, -0.2f, 0});
  // One outline serves both the drawn polygon and the collider, so they cannot drift apart; with x
  // = 34 the deck runs from 28 to 41.
  const std::vector<eng::Vec2> hull = {{-6, 1.4f}, {7, 1.4f}, {5, -1.2f}, {-5, -1.2f}};
  auto& hullLook = yacht.AddComponent<eng::SpriteRenderer>();
  hullLook.shape = eng::SpriteShape::Polygon;
  hullLook.points = hull;
  hullLook.color = eng::Color::Hex(0xF8F9FA);
  hullLook.sortingOrder = 10;
  yacht.AddComponent<eng::PolygonCollider>().SetPoints(hull);
  auto& stripe = eng::CreateObject("Stripe", &yacht.transform());
  auto& stripeLook = stripe.AddComponent<eng::SpriteRenderer>();
  stripeLook.shape = eng::SpriteShape::Line;
  stripeLook.points = {{-5.6f, 0.8f}, {6.4f, 0.8f}};
  stripeLook.lineWidth = 0.25f;
  stripeLook.color = eng::Color::Hex(0x1D3557);
  stripeLook.sortingOrder = 11;
  // The cabin and mast are placed from x themselves and are not children of the yacht, so moving
  // its transform alone would leave them behind.
  StaticBlock("Cabin", {x - 1.5f, 2.2f}, {4, 1.6f}, eng::Color::Hex(0xE9ECEF));
  StaticBlock("Mast", {x + 2.f, 6.f}, {0.25f, 9.4f}, eng::Color::Hex(0x8D6E63));
  // The sail has no collider, so bodies pass through it, and order 9 draws it behind the hull.
  auto& sail = eng::CreateObject("Sail", &yacht.transform());
  auto& sailLook = sail.AddComponent<eng::SpriteRenderer>();
  sailLook.shape = eng::SpriteShape::Polygon;
  sailLook.points = {{2.3f, 10.2f}, {2.3f, 2.6f}, {6.4f, 2.6f}};
  sailLook.color = eng::Color::Hex(0xF1FAEE, 0.95f);
  sailLook.sortingOrder = 9;
}

}  // namespace

void BuildLevel14(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 200.f;
  // Ends the core's ground at the shore; otherwise it would run on where the sea belongs.
  layout.groundEnd = kShore;
  layout.scenery = styles::Coast();
  layout.cameraStates = {{{30, 2, 0}, 14}};
  BuildLevelCore(scene, layout);
  BuildGround(kShore, kSeaEnd + 40, layout.scenery, -kSeaDepth);
  content::objects::WaterOptions sea;
  sea.width = kSeaEnd - kShore;
  // The surface lies at -0.5, so a depth of 7.5 reaches the bed at -8.
  sea.depth = kSeaDepth - 0.5f;
  sea.columns = 120;
  content::objects::BuildWater({kShore, -0.5f, 0}, sea);
  Yacht(34.f);
}

}  // namespace content::levels
