// Level 13, "Bowling": a lane with ten pins standing in a row; knock every one of them over.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "content/objects/ObjectLayers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {
namespace {

constexpr float kLaneTop = 0.3f;

// A pin: a white capsule with a red neck band, 1.2 m tall.
eng::GameObject& Pin(float x) {
  auto& pin = eng::CreateObject("Pin");
  pin.SetLayer(content::objects::PropsLayer());
  pin.transform().SetPosition({x, kLaneTop + 0.6f, 0});
  auto& look = pin.AddComponent<eng::SpriteRenderer>();
  look.shape = eng::SpriteShape::Capsule;
  look.size = {0.42f, 1.2f};
  look.color = eng::Color::Hex(0xF8F9FA);
  look.sortingOrder = 12;
  auto& band = eng::CreateObject("band", &pin.transform());
  band.transform().SetLocalPosition({0, 0.25f, 0});
  auto& bandLook = band.AddComponent<eng::SpriteRenderer>();
  bandLook.size = {0.34f, 0.08f};
  bandLook.color = eng::Color::Hex(0xD62828);
  bandLook.sortingOrder = 13;
  auto& body = pin.AddComponent<eng::Rigidbody>();
  body.SetMass(1.5f);
  auto& collider = pin.AddComponent<eng::CapsuleCollider>();
  collider.SetRadius(0.21f);
  collider.SetHeight(1.2f);
  collider.SetDirection(1);
  return pin;
}

}  // namespace

void BuildLevel13(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.cameraStates = {{{28, 3, 0}, 9}};
  BuildLevelCore(scene, layout);
  StaticBlock("Lane", {26, kLaneTop / 2}, {28, kLaneTop}, eng::Color::Hex(0xE9C46A));
  StaticBlock("PinDeck", {34, 1.5f}, {0.4f, 3}, eng::Color::Hex(0x6D4C41));
  auto& goal = AddGoalManager<sh::Level13GoalManager>(13);
  // Closer than a pin is tall, so that a falling pin takes the next one down with it.
  for (int i = 0; i < 10; ++i) goal.pins.emplace_back(&Pin(26.f + 0.7f * static_cast<float>(i)));
}

}  // namespace content::levels
