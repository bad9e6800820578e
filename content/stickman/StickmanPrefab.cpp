/*
 * Builds the stickman twice from one limb table: as nested bones that the animator turns, and as
 * flat rigid bodies held together by hinges. Both copies are placed in the same rest pose around
 * the root's position, and each gets a sprite per limb. The bridge component on the root then
 * refers to both controllers, and the player refers to the bridge. The prefabs registered at the
 * end run this same builder and differ only in whether the player initializes itself.
 */
#include "content/stickman/StickmanPrefab.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/stickman/StickmanAnimations.h"
#include "content/stickman/StickmanTuning.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "stickman/StickmanAnimationController.h"
#include "stickman/StickmanPhysicsAnimation.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"
#include "stickman/StickmanPlayer.h"
#include "stickman/StickmanSkeletonUtils.h"

namespace sh {

namespace tuning = stickman_tuning;

// Finds the layer by name, and if nobody has named it yet, claims slot 10. The name is stored, so
// later calls find the same layer.
int StickmanLayer() {
  int layer = eng::Layers::NameToLayer("Stickman");
  if (layer < 0) {
    layer = 10;
    eng::Layers::SetName(layer, "Stickman");
  }
  return layer;
}

// Adds "Ground" only if that layer has been named, since a negative index has no bit.
// BuildStickman reads the mask once, so the layer must be named before a stickman is built.
eng::LayerMask StickmanGroundMask() {
  eng::LayerMask mask = eng::Layers::Bit(0);  // Default
  if (int ground = eng::Layers::NameToLayer("Ground"); ground >= 0) mask |= eng::Layers::Bit(ground);
  return mask;
}

namespace {

// The bone's direction in the limb's own axes.
eng::Vec2 LocalDirection(const tuning::LimbShape& l) {
  // Takes the limb's rest rotation off its world direction. A thigh points down (0, -1) at 90
  // degrees, which gives (-1, 0); the trunk points up at 90 and gives (1, 0).
  eng::Vec3 d = eng::Rz(-l.worldAngle) * eng::Vec3(l.direction);
  // Rounding to four decimals clears the tiny remainders of the rotation, so an axis-aligned limb
  // gets a clean 0 or 1.
  return {std::round(d.x * 1e4f) / 1e4f, std::round(d.y * 1e4f) / 1e4f};
}

// The limb's first child: its stroke (or the head's disc).
eng::SpriteRenderer& AddLimbSprite(eng::GameObject& limb, const tuning::LimbShape& l, eng::Color color) {
  // The sprite has an object of its own because its centre and turn differ from those of the limb,
  // whose origin must stay on the joint.
  eng::GameObject& g = eng::CreateObject(std::string(l.name) + "_sprite", &limb.transform());
  const eng::Vec2 dir = LocalDirection(l);
  auto& sprite = g.AddComponent<eng::SpriteRenderer>();
  sprite.color = color;
  if (l.circle) {
    g.transform().SetLocalPosition(eng::Vec3(dir * l.length));
    sprite.shape = eng::SpriteShape::Circle;
    sprite.size = {2 * l.radius, 2 * l.radius};
  } else {
    g.transform().SetLocalPosition(eng::Vec3(dir * (l.length * 0.5f)));
    g.transform().SetLocalRotation(eng::Rz(std::atan2(dir.y, dir.x) * eng::kRad2Deg));
    sprite.shape = eng::SpriteShape::Capsule;
    // One radius is added at each end, so the round caps are centred on the limb's two end points.
    // A shin of length 0.41 and radius 0.075 is drawn 0.56 long and 0.15 wide.
    sprite.size = {l.length + 2 * l.radius, 2 * l.radius};
  }
  return sprite;
}

// Gives the limb a collider with the measures of its sprite, so contact happens where the limb is
// drawn. Change the two functions together.
void AddLimbCollider(eng::GameObject& limb, const tuning::LimbShape& l) {
  const eng::Vec2 dir = LocalDirection(l);
  eng::PhysicsMaterial material;
  material.dynamicFriction = material.staticFriction = tuning::kLimbFriction;
  if (l.circle) {
    auto& c = limb.AddComponent<eng::SphereCollider>();
    c.SetCenter(eng::Vec3(dir * l.length));
    c.SetRadius(l.radius);
    c.SetMaterial(material);
    return;
  }
  auto& c = limb.AddComponent<eng::CapsuleCollider>();
  c.SetCenter(eng::Vec3(dir * (l.length * 0.5f)));
  c.SetRadius(l.radius);
  c.SetHeight(l.length + 2 * l.radius);
  // A capsule collider can only lie along one of its object's axes, so the one nearer the bone is
  // chosen: 0 for x, 1 for y.
  c.SetDirection(std::fabs(dir.x) >= std::fabs(dir.y) ? 0 : 1);
  c.SetMaterial(material);
}

}  // namespace

StickmanPlayer& BuildStickman(eng::GameObject& root, const StickmanPrefabOptions& options) {
  eng::Engine::BuildScope scope;
  const int layer = StickmanLayer();
  const eng::Color color = tuning::LimbColor();
  // Limbs are placed in world space from this position alone; a rotation of the root does not turn
  // them.
  const eng::Vec3 origin = root.transform().position();

  // Animated model: a bone hierarchy in the rest pose.
  eng::GameObject& animObj = eng::CreateObject("AnimationModel", &root.transform());
  auto& anim = animObj.AddComponent<StickmanAnimationController>();
  animObj.AddComponent<StickmanAnimationCallbacks>();
  std::map<std::string, eng::GameObject*> bones;
  std::vector<const tuning::LimbShape*> parentsFirst;
  // Sorts the limbs parents first by repeated passes, with `bones` serving as the set of names
  // already taken. The head comes first in the table but hangs on spine2, so it waits for the
  // second pass. Each parent must be in the table itself and no chain may form a ring, or the loop
  // would not end.
  while (parentsFirst.size() < tuning::Limbs().size())
    for (const auto& l : tuning::Limbs())
      if (!bones.count(l.name) && (!*l.parent || bones.count(l.parent))) {
        parentsFirst.push_back(&l);
        bones[l.name] = nullptr;
      }
  // Drops the null placeholders before the real bones are entered.
  bones.clear();
  for (const tuning::LimbShape* lp : parentsFirst) {
    const tuning::LimbShape& l = *lp;
    eng::Transform* parent = *l.parent ? &bones.at(l.parent)->transform() : &animObj.transform();
    eng::GameObject& bone = eng::CreateObject(l.name, parent);
    // World position and rotation are set before the bone has children, so nothing below it is
    // shifted.
    bone.transform().SetPosition(origin + eng::Vec3(l.joint));
    bone.transform().SetRotation(eng::Rz(l.worldAngle));
    auto& limb = bone.AddComponent<StickmanAnimationLimb>();
    limb.limbName = l.name;
    limb.limb = &bone.transform();
    // Made before the child bones, which keeps the sprite the bone's first child.
    limb.spriteRenderer = &AddLimbSprite(bone, l, color);
    bones[l.name] = &bone;
  }
  // Limbs in the order of the limb table (the hierarchy was built parents first).
  for (const std::string& name : StickmanSkeletonUtils::skeletonLimbs)
    anim.animationLimbs.emplace_back(bones.at(name)->GetComponent<StickmanAnimationLimb>());
  anim.posesHolder.poses = tuning::Poses();
  // The clips address bones by their path below this object, which is why it gets the animator and
  // not the root.
  AddStickmanAnimator(animObj);

  // Physical model: flat rigid limbs joined to their parents.
  eng::GameObject& physObj = eng::CreateObject("PhysicsModel", &root.transform());
  auto& physics = physObj.AddComponent<StickmanPhysicsController>();
  physics.groundedLayerMask = StickmanGroundMask();
  physics.jointsAngles = tuning::JointAngleGroups();
  physics.jointsFrequencyGroups = tuning::JointFrequencyGroups();
  physics.jointsFrequencyConditions = tuning::JointFrequencyConditions();
  physics.collisionDamageParameters = tuning::DamageParameters();
  physics.grabRadius = tuning::kGrabRadius;
  physics.grabBreakForce = tuning::kGrabBreakForce;
  physics.grabBreakTorque = tuning::kGrabBreakTorque;
  physics.grabMask = 0;  // levels opt in to grabbing by naming the layers

  std::map<std::string, StickmanPhysicsLimb*> limbs;
  for (const auto& l : tuning::Limbs()) {
    // The bodies are siblings, not nested as the bones are: a parent's transform would otherwise
    // carry its children along on top of what the joints do.
    eng::GameObject& o = eng::CreateObject(l.name, &physObj.transform());
    o.SetLayer(layer);
    o.transform().SetPosition(origin + eng::Vec3(l.joint));
    o.transform().SetRotation(eng::Rz(l.worldAngle));
    auto& rb = o.AddComponent<eng::Rigidbody>();
    rb.SetMass(StickmanSkeletonUtils::PhysicsLimbInfo(l.name).defaultLimbMass);
    rb.SetDrag(tuning::kLimbLinearDrag);
    rb.SetAngularDrag(tuning::kLimbAngularDrag);
    // Smooths the drawn motion between physics steps.
    rb.SetInterpolation(eng::RigidbodyInterpolation::Interpolate);
    AddLimbCollider(o, l);
    auto& limb = o.AddComponent<StickmanPhysicsLimb>();
    limb.limbName = l.name;
    limb.limb = &o.transform();
    limb.rb = &rb;
    limb.normalLimbColor = color;
    limb.spriteRenderer = &AddLimbSprite(o, l, color);
    limb.physicsLimbType = *l.parent ? PhysicsLimbType::child : PhysicsLimbType::root;
    limbs[l.name] = &limb;
  }
  // Joints need a second pass because the table is not parents first: the head's hinge connects to
  // the body of spine2, which comes later.
  for (const auto& l : tuning::Limbs()) {
    if (!*l.parent) continue;
    StickmanPhysicsLimb& limb = *limbs.at(l.name);
    auto& hj = limb.gameObject().AddComponent<eng::HingeJoint>();
    hj.SetConnectedBody(limbs.at(l.parent)->rb);
    // The zero anchor is the limb's own origin, which was placed on the joint point above.
    hj.SetAnchor({});
    // Turning about z alone keeps the limbs swinging in the picture plane.
    hj.SetAxis({0, 0, 1});
    // Neighbouring limbs overlap by their round ends at the joint and would push each other apart.
    hj.SetEnableCollision(false);
    // Only switches the spring on; its strengths are in the frequency groups given to the
    // controller.
    hj.SetUseSpring(true);
    limb.hj = &hj;
  }
  for (const std::string& name : StickmanSkeletonUtils::skeletonLimbs) physics.physicsLimbs.emplace_back(limbs.at(name));
  // Only the three trunk limbs are listed for torque control.
  for (const char* name : {"spine0", "spine1", "spine2"}) physics.torqueControllPhysicsLimbs.emplace_back(limbs.at(name));
  for (const char* hand : {"rarm2", "larm2"}) {
    StickmanPhysicsLimb& l = *limbs.at(hand);
    // Added after the sprite, so the sprite stays the limb's first child.
    eng::GameObject& point = eng::CreateObject(std::string(hand) + "_grab", &l.transform());
    // The forearm is 0.27 long and runs along its own negative x, so this is its far end, the
    // hand.
    point.transform().SetLocalPosition({-0.27f, 0, 0});
    GrabLimb g;
    g.limb = l.rb;
    g.grabPoint = &point.transform();
    physics.grabLimbs.push_back(g);
  }

  // The bridge and the player.
  auto& bridge = root.AddComponent<StickmanPhysicsAnimation>();
  // Bridge and player point at each other, so both components must exist before the links are
  // complete.
  bridge.animationController = &anim;
  bridge.physicsController = &physics;
  auto& player = root.AddComponent<StickmanPlayer>();
  player.physicsAnimationController = &bridge;
  bridge.stickmanPlayer = &player;
  player.autoInitialize = options.autoInitialize;
  player.disableLimbsSelfCollisions = true;
  player.maxHealth = tuning::kMaxHealth;
  player.abilityProtectionPercent = tuning::kAbilityProtectionPercent;
  player.bulletDamageOutfitProtectionPercent = tuning::kBulletDamageOutfitProtectionPercent;
  player.airTorqueForce = tuning::kAirTorqueForce;
  player.groundTorqueForce = tuning::kGroundTorqueForce;
  player.buoyancyEndGameTime = tuning::kBuoyancyEndGameTime;
  return player;
}

// Both prefabs are registered by name and again under a resource path. The {true} sets
// autoInitialize, the first and only option.
void RegisterStickmanPrefabs() {
  eng::Prefab stickman{"Stickman", [](eng::GameObject& root) { BuildStickman(root); }};
  eng::Prefab ragdoll{"StickmanRagdoll", [](eng::GameObject& root) { BuildStickman(root, {true}); }};
  eng::Prefabs::Register(stickman);
  eng::Prefabs::Register(ragdoll);
  eng::Resources::RegisterPrefab("Prefabs/Stickman", stickman);
  eng::Resources::RegisterPrefab("Prefabs/StickmanRagdoll", ragdoll);
}

}  // namespace sh
