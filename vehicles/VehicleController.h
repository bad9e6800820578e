#pragma once
// The physics side of one vehicle: a rigid-body chassis on wheel colliders. It turns the throttle
// into motor torque on the driven wheels, fires the nitro, keeps the drawn wheels on their
// simulated poses, plays the engine loop by speed and breaks wheels off: a wheel whose travel per
// physics step suddenly drops (an impact) becomes a free rigid body, and at the dismount every
// wheel comes off at once.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "vehicles/VehicleInput.h"

namespace eng {
class AudioSource;
class GameObject;
class ParticleSystem;
class Rigidbody;
class WheelCollider;
}  // namespace eng

namespace sh {

// One wheel of a vehicle.
struct WheelJoint {
  // The simulated wheel; the first child of its object is the wheel's visual.
  eng::Ref<eng::WheelCollider> wheelCollider;
  // The object that becomes the loose wheel when it breaks off.
  eng::Ref<eng::GameObject> wheelCollision;
  // A drop of the travel per physics step larger than this (world units) breaks the wheel off.
  float breakVelocityDelta = 0.3f;
  // A driven wheel.
  bool useMotor = false;
  bool detached = false;
};

// Per wheel, runtime only.
struct WheelVelocityInfo {
  eng::Vec3 lastPosition;        // wheel pose position at the last physics step
  float velocityMagnitude = 0;   // distance the wheel moved in the last physics step
  float maxVelocityDiff = 0;     // largest absolute change of that distance so far
};

// A named rigid body of the vehicle that riders are jointed to.
struct VehiclePart {
  std::string name;
  eng::Ref<eng::GameObject> partObject;
};

class VehicleController : public eng::Component {
 public:
  // Any vehicle's wheel broke off on impact (vehicle, wheel index). The dismount arrow of the
  // level listens here; subscribers unsubscribe when they are destroyed.
  // Every vehicle of the running engine reports its broken wheels here.
  static eng::Event<VehicleController&, int>& wheelBroken();

  // Scene-set
  std::vector<WheelJoint> wheels;
  float maxMotorTorque = 0;
  eng::Vec3 visualWheelRotation{0, 0, 90};
  eng::Ref<eng::GameObject> followRoot;
  std::vector<VehiclePart> parts;
  eng::Ref<eng::GameObject> rootPositionHolder;
  eng::Ref<eng::GameObject> cameraFollowTarget;
  float nitroModifier = 1.2f;
  eng::Ref<eng::ParticleSystem> nitroParticle;
  float volumeModifier = 0.09f;
  float minSoundVelocity = 0.1f;
  float maxSoundVelocity = 1;
  eng::Ref<eng::AudioSource> audioSource;
  eng::Ref<eng::Rigidbody> velocityTrackObject;
  eng::AnimationCurve pitchCurve;

  // Runtime
  float inputMotor = 0;
  std::vector<WheelVelocityInfo> wheelsVelocities;
  bool inputWasApplied = false;
  bool nitroUsed = false;
  bool useSound = true;

  void VehicleInput(const ::sh::VehicleInput& input);
  // Shows or hides the nitro flame object; does not change `nitroUsed`.
  void EnableNitro(bool active);
  void DetachWheel(int wheelID);
  void DetachAllWheels();
  eng::Vec3 GetRootPosition() const;
  const VehiclePart* GetPart(const eng::GameObject& partObject) const;
  const VehiclePart* GetPart(std::string_view name) const;

  // The torque the motion step hands to the driven wheels (after nitro), for tools and tests.
  float currentMotorTorque() const { return currentTorque_; }
  // Where the drawn wheel of a wheel still on the vehicle belongs now (its simulated pose, turned
  // by `visualWheelRotation`); false for a wheel that came off or has no collider.
  bool VisualWheelPose(const WheelJoint& wheel, eng::Vec3& position, eng::Quat& rotation) const;

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void ResolveMotion();
  void ResolveWheelsCollision();
  void ApplyLocalPositionToVisuals(eng::WheelCollider& wheelCollider) const;
  void UpdateEngineSound();
  void SetNitroEmission(bool on);
  static eng::Vec3 WheelPosePosition(eng::WheelCollider& wheelCollider);

  float currentTorque_ = 0;
};

}  // namespace sh
