// Hazards, boosters and water: explosive barrels and shield walls, fire spreading, pistons,
// speed-up zones and pools.
#include <cmath>

#include "content/objects/ObjectArt.h"
#include "content/objects/ObjectLayers.h"
#include "content/objects/ObjectPrefabs.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/ColliderEventSender.h"
#include "levels/Buoyancy.h"
#include "levels/ExplosiveBarrel.h"
#include "levels/FireSpreadable.h"
#include "levels/Level10Water.h"
#include "levels/Piston.h"
#include "levels/SpeedUp.h"
#include "levels/WaterDeformator2D.h"
#include "stickman/StickmanPlayer.h"

namespace content::objects {

using eng::Color;
using eng::SpriteShape;
using eng::Vec2;
using eng::Vec3;

sh::ExplosiveBarrel& BuildExplosiveBarrel(Vec3 base, const BarrelOptions& options) {
  eng::Engine::BuildScope scope;
  constexpr float kW = 0.8f, kH = 1.1f;
  eng::GameObject& root = eng::CreateObject("ExplosiveBarrel");
  root.SetLayer(BarrelLayer());
  root.transform().SetPosition(base + Vec3{0, kH / 2, 0});
  auto& rb = root.AddComponent<eng::Rigidbody>();
  rb.SetMass(3);
  auto& box = root.AddComponent<eng::BoxCollider>();
  box.SetSize({kW, kH, 1});
  constexpr Color kRed = Color::Hex(0xD7263D);
  // The look is drawn by the barrel's own node: a blast takes the barrel out of the scene at once,
  // and every object under it would be one more to switch off.
  OutlinedOn(root, SpriteShape::RoundedBox, {kW, kH}, kRed, order::kProp, 0.06f);
  for (float y : {-0.3f, 0.3f}) ShapeOn(root, SpriteShape::Rectangle, {kW, 0.07f}, Darker(kRed, 0.3f), order::kProp + 1, {0, y});
  // A yellow warning diamond.
  auto& sign = ShapeOn(root, SpriteShape::Polygon, {}, Color::Hex(0xFFD23F), order::kProp + 2);
  sign.points = {{0, 0.2f}, {0.2f, 0}, {0, -0.2f}, {-0.2f, 0}};
  auto& barrel = root.AddComponent<sh::ExplosiveBarrel>();
  barrel.explosionForce = options.explosionForce;
  barrel.explosionRadius = options.explosionRadius;
  barrel.explosionChainRadius = options.explosionChainRadius;
  barrel.explosionUpwardsModifier = options.explosionUpwardsModifier;
  barrel.explosionDamage = options.explosionDamage;
  barrel.minRelativeVelocity = options.minRelativeVelocity;
  const eng::LayerMask reach = StickmanMask() | eng::Layers::Bit(PropsLayer()) | eng::Layers::Bit(BarrelLayer());
  barrel.explosionMask = reach;
  barrel.explosionStartMask = reach;
  barrel.explosionBlockMask = eng::Layers::Bit(ShieldLayer());
  return barrel;
}

eng::GameObject& BuildShieldWall(Vec3 base, Vec2 size) {
  eng::GameObject& wall = eng::CreateObject("ShieldWall");
  wall.SetLayer(ShieldLayer());
  wall.transform().SetPosition(base + Vec3{0, size.y / 2, 0});
  auto& box = wall.AddComponent<eng::BoxCollider>();
  box.SetSize({size.x, size.y, 1});
  Outlined(wall, "Look", SpriteShape::Rectangle, size, Color::Hex(0x78909C), order::kProp, 0.07f);
  return wall;
}

sh::FireSpreadable& AddFireSpreading(sh::StickmanPlayer& stickman, int fireParticlesCount) {
  auto& spread = stickman.gameObject().AddComponent<sh::FireSpreadable>();
  spread.player = &stickman;
  spread.fireParticlesCount = fireParticlesCount;
  spread.fireParticleTemplate = &Flame();
  return spread;
}

sh::Piston& BuildPiston(Vec3 base, float direction, const PistonOptions& options) {
  eng::Engine::BuildScope scope;
  eng::GameObject& root = eng::CreateObject("Piston");
  root.transform().SetPosition(base);
  // The piston's local +x is the punch; the joint slides along the head's local y, so the head is
  // turned a quarter less.
  root.transform().SetRotation(eng::Rz(direction));
  constexpr Color kSteel = Color::Hex(0x607D8B);
  eng::GameObject& baseObject = eng::CreateObject("PistonBase", &root.transform());
  baseObject.SetLayer(HazardLayer());
  auto& baseRb = baseObject.AddComponent<eng::Rigidbody>();
  baseRb.SetIsKinematic(true);
  auto& baseCollider = baseObject.AddComponent<eng::BoxCollider>();
  baseCollider.SetSize({0.8f, 1.2f, 1});
  Outlined(baseObject, "Look", SpriteShape::RoundedBox, {0.8f, 1.2f}, kSteel, order::kProp, 0.07f);

  // The rod runs from the base to the head: one unit long along its x, stretched by its scale.
  // It is on the default layer: a body that comes down on it lies there as on the ground, and
  // the run ends (as a hazard it held a stickman in the air for good, flying and never at rest).
  eng::GameObject& rod = eng::CreateObject("PistonRod", &root.transform());
  auto& rodCollider = rod.AddComponent<eng::BoxCollider>();
  rodCollider.SetSize({1, 0.22f, 1});
  rodCollider.SetCenter({0.5f, 0, 0});
  Shape(rod, "Look", SpriteShape::Rectangle, {1, 0.22f}, Color::Hex(0xB0BEC5), order::kProp - 2, {0.5f, 0, 0});

  eng::GameObject& head = eng::CreateObject("PistonHead", &root.transform());
  head.SetLayer(HazardLayer());
  head.transform().SetLocalPosition({0.9f, 0, 0});
  auto& headRb = head.AddComponent<eng::Rigidbody>();
  headRb.SetMass(2);
  headRb.SetUseGravity(false);
  auto& headCollider = head.AddComponent<eng::SphereCollider>();
  headCollider.SetRadius(0.45f);
  // A red boxing glove with its cuff.
  Outlined(head, "Glove", SpriteShape::Circle, {0.95f, 0.95f}, Color::Hex(0xE53935), order::kProp + 1, 0.07f, {0.05f, 0, 0});
  Shape(head, "Cuff", SpriteShape::RoundedBox, {0.25f, 0.7f}, Color::Hex(0xF5F5F5), order::kProp + 2, {-0.38f, 0, 0});
  auto& joint = head.AddComponent<eng::ConfigurableJoint>();
  joint.SetConnectedBody(&baseRb);
  joint.SetSecondaryAxis({1, 0, 0});
  auto& sender = head.AddComponent<sh::ColliderEventSender>();
  sender.collisionMask = StickmanMask() | eng::Layers::Bit(PropsLayer());

  auto& piston = root.AddComponent<sh::Piston>();
  piston.targetExtensionLength = options.targetExtensionLength;
  piston.autoReturnDelay = options.autoReturnDelay;
  piston.extensionUseDelay = options.extensionUseDelay;
  piston.pistonHead = &headRb;
  piston.pistonBase = &baseRb;
  piston.pistonJoint = &joint;
  piston.pistonHeadCollider = &headCollider;
  piston.pistonBaseCollider = &baseCollider;
  piston.pistonRodCollider = &rodCollider;
  piston.pistonRodT = &rod.transform();
  piston.pistonBaseT = &baseObject.transform();
  piston.pistonHeadT = &head.transform();
  eng::Ref<sh::Piston> ref(&piston);
  sender.collisionEvent.Subscribe([ref] {
    if (ref) ref->OnPistonHeadCollision();
  });
  return piston;
}

sh::SpeedUp& BuildSpeedUp(Vec3 centre, const SpeedUpOptions& options) {
  eng::Engine::BuildScope scope;
  eng::GameObject& root = eng::CreateObject("SpeedUpZone");
  root.transform().SetPosition(centre);
  root.transform().SetRotation(eng::Rz(options.direction));
  eng::GameObject& zone = eng::CreateObject("Zone", &root.transform());
  zone.transform().SetLocalScale({options.size.x, options.size.y, 1});
  auto& trigger = zone.AddComponent<eng::BoxCollider>();
  trigger.SetIsTrigger(true);
  Shape(root, "Glow", SpriteShape::RoundedBox, options.size, Color::Hex(0x00E5FF, 0.18f), order::kBehind);
  auto& speedUp = zone.AddComponent<sh::SpeedUp>();
  speedUp.force = options.force;
  speedUp.maxRbVelocityMagnitude = options.maxSpeed;
  speedUp.forceMask = StickmanMask() | eng::Layers::Bit(PropsLayer()) | eng::Layers::Bit(BarrelLayer());
  speedUp.zoneCollider = &trigger;
  speedUp.arrowColor1 = Color::Hex(0x006064);
  speedUp.arrowColor2 = Color::Hex(0x18FFFF);
  // The sign: chevrons along the push.
  const float step = options.size.x / static_cast<float>(speedUp.arrowsCount + 1);
  for (int i = 0; i < speedUp.arrowsCount; ++i) {
    const float x = -options.size.x / 2 + step * static_cast<float>(i + 1);
    auto& arrow = Shape(root, "Arrow" + std::to_string(i), SpriteShape::Line, {}, speedUp.arrowColor1, order::kBehind + 1,
                        {x, 0, 0});
    const float a = std::min(options.size.y * 0.3f, 0.8f);
    arrow.points = {{-a * 0.5f, a}, {a * 0.5f, 0}, {-a * 0.5f, -a}};
    arrow.lineWidth = 0.22f;
    speedUp.arrows.emplace_back(&arrow);
  }
  return speedUp;
}

Water BuildWater(Vec3 surface, const WaterOptions& options) {
  eng::Engine::BuildScope scope;
  Water water;
  // The volume: a trigger named "Water", its centre in the middle and its vertical scale its depth.
  eng::GameObject& volume = eng::CreateObject("Water");
  volume.SetTag("Water");
  volume.SetLayer(4);  // the engine's "Water" layer
  volume.transform().SetPosition(surface + Vec3{options.width / 2, -options.depth / 2, 0});
  volume.transform().SetLocalScale({options.width, options.depth, 1});
  volume.AddComponent<eng::BoxCollider>().SetIsTrigger(true);
  water.volume = &volume;
  if (options.putsOutFlames) water.flames = &volume.AddComponent<sh::Level10Water>();

  // The bed and walls of the pool.
  eng::GameObject& bed = eng::CreateObject("PoolBed");
  bed.transform().SetPosition(surface + Vec3{options.width / 2, -options.depth - 0.25f, 0});
  bed.AddComponent<eng::BoxCollider>().SetSize({options.width + 1, 0.5f, 1});
  Shape(bed, "Look", SpriteShape::Rectangle, {options.width + 1, 0.5f}, Color::Hex(0x3B3F46), order::kWater + 1);

  // The surface mesh over what floats in it, splashing where bodies come in.
  eng::GameObject& sheet = eng::CreateObject("WaterSurface");
  sheet.transform().SetPosition(surface);
  auto& renderer = sheet.AddComponent<eng::MeshRenderer>();
  renderer.mesh = eng::Mesh::Strip(options.width, options.depth, options.columns);
  renderer.color = Color::Hex(0x2E86DE, 0.55f);
  renderer.sortingOrder = order::kWater;
  auto& splashTrigger = sheet.AddComponent<eng::BoxCollider>();
  splashTrigger.SetIsTrigger(true);
  splashTrigger.SetSize({options.width, 0.6f, 1});
  splashTrigger.SetCenter({options.width / 2, 0, 0});
  water.surface = &sheet.AddComponent<sh::WaterDeformator2D>();
  return water;
}

void RegisterObjectPrefabs() {
  (void)Flame();
  sh::Buoyancy::InstallStickmanHooks();
}

}  // namespace content::objects
