#pragma once
// Floating in water. A water volume is a trigger whose tag or object name is "Water"; its position
// is its centre and its vertical scale its height. A body in it gets, below the surface, a lift of
// factor x gravity plus one more gravity for every `sinking` of depth, less while it rises and more
// while it sinks (damper x vertical speed), at the point `center`.
//
// Buoyancy2D is the same for the water of the 2D scenes: it records the water when it enters, is
// in water only while the water's drawn bounds (its sprite's box) hold its position, and takes the
// surface from the water's scale (a water sprite is 2.5 units high at scale 1) or from a ray up to
// a collider named "Water".
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Collider;
class Rigidbody;
}  // namespace eng

namespace sh {

struct BuoyancySettings;

// What both kinds of floating keep: the water they are in and how they float.
class BuoyancyBase : public eng::Component {
 public:
  eng::Vec3 center{};
  eng::Ref<eng::Transform> currentWaterTransform;
  bool triggered = false;
  float factor = 0.7f;
  float damper = 0.3f;
  float sinking = 0.6f;
  eng::Vec3 centerOfMass{};

  // The body's centre of mass becomes centerOfMass, the lift's point its opposite.
  void Start() override;
  void OnTriggerExit(eng::Collider& other) override;

 protected:
  // Records the water when none is recorded and `other` is water.
  bool RecordWater(eng::Collider& other);
  // Lifts the body at `center` when it is below a surface at height `surface`.
  void Lift(float surface);
  eng::Ref<eng::Rigidbody> rb_;
  eng::Ref<eng::Collider> water_;
};

class Buoyancy : public BuoyancyBase {
 public:
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override { OnTriggerStay(other); }
  void OnTriggerStay(eng::Collider& other) override;

  // Lets the stickman's limbs float (the ragdoll asks for a Buoyancy through these hooks).
  static void InstallStickmanHooks();
  static bool IsWater(const eng::Collider& collider);
};

class Buoyancy2D : public BuoyancyBase {
 public:
  bool raycastingDetection = false;
  eng::LayerMask buoyancyDetectionLayers = 0;

  Buoyancy2D() { sinking = 0.07f; }
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override { RecordWater(other); }
};

// The lift coefficient k at height `y` of a body below a surface at `surface` moving up at `vy`,
// or 0 at or above the surface (where no force acts). Corrects a non-positive sinking to 0.01
// with one log line.
float BuoyancyLift(float factor, float& sinking, float damper, float y, float surface, float vy);

}  // namespace sh
