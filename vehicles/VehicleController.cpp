/*
 * Drives a vehicle's wheels from a throttle, breaks wheels off on a sudden slowdown and tunes the
 * engine sound to the speed. VehicleInput stores the throttle; each fixed step turns it into motor
 * torque, poses the visible wheels, then compares each wheel's travel with that of the step
 * before. A wheel that slowed too much is detached and listeners of wheelBroken are told. The
 * lists wheels and wheelsVelocities match by index, and Awake sizes the second, so the wheels must
 * be in place before it runs.
 */
#include "vehicles/VehicleController.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "camera_fx/EffectsManager.h"
#include "game/SavedKeys.h"
#include "engine/core/EngineLocal.h"

namespace sh {

eng::Event<VehicleController&, int>& VehicleController::wheelBroken() {
  return eng::EngineLocal<eng::Event<VehicleController&, int>>();
}

using eng::Quat;
using eng::Vec3;

void VehicleController::Awake() {
  wheelsVelocities.assign(wheels.size(), WheelVelocityInfo{});
  // Starting from the current pose keeps the first step from taking the distance to some default
  // position for speed.
  for (size_t i = 0; i < wheels.size(); ++i)
    if (auto* wc = wheels[i].wheelCollider.get()) wheelsVelocities[i].lastPosition = WheelPosePosition(*wc);
  // The saved switch is read once here; UpdateEngineSound then goes by useSound.
  useSound = eng::Preferences::GetInt(keys::sound_on, 1) == 1;
  if (!useSound && audioSource) audioSource->SetVolume(0);
}

void VehicleController::VehicleInput(const ::sh::VehicleInput& input) {
  inputMotor = input.motorPercent;
  // The first non-zero throttle sets the flag, and a later zero does not clear it.
  if (inputMotor != 0) inputWasApplied = true;
}

void VehicleController::EnableNitro(bool active) {
  if (nitroParticle) nitroParticle->gameObject().SetActive(active);
}

Vec3 VehicleController::GetRootPosition() const {
  return rootPositionHolder ? rootPositionHolder->transform().position() : transform().position();
}

const VehiclePart* VehicleController::GetPart(const eng::GameObject& partObject) const {
  for (const auto& p : parts)
    if (p.partObject.get() == &partObject) return &p;
  return nullptr;
}

// When several parts share a name, the first one is returned.
const VehiclePart* VehicleController::GetPart(std::string_view name) const {
  for (const auto& p : parts)
    if (p.name == name) return &p;
  return nullptr;
}

void VehicleController::FixedUpdate() {
  ResolveMotion();
  ResolveWheelsCollision();
}

void VehicleController::Update() { UpdateEngineSound(); }

Vec3 VehicleController::WheelPosePosition(eng::WheelCollider& wheelCollider) {
  Vec3 p;
  Quat q;
  wheelCollider.GetWorldPose(p, q);
  return p;
}

void VehicleController::ResolveMotion() {
  float drive = inputMotor;
  // A keyboard test drive: a held arrow key replaces the throttle in the product.
  if (float axis = eng::Input::GetAxis("Horizontal"); axis != 0) drive = axis;
  float torque = maxMotorTorque * drive;

  // The boost needs the particle system as well: without one the torque is not raised. The
  // throttle must be exactly 1, so 0.99 gives no boost.
  if (nitroUsed && nitroParticle) {
    // The nitro test reads the throttle, even while the keyboard drives.
    if (inputMotor == 1.f) {
      SetNitroEmission(true);
      torque *= nitroModifier;
    } else {
      SetNitroEmission(false);
    }
  }
  currentTorque_ = torque;

  for (auto& w : wheels) {
    if (w.detached) continue;
    auto* wc = w.wheelCollider.get();
    if (!wc) continue;
    // Each driven wheel gets the full torque, not a share of it: at a maximum of 1000, half
    // throttle puts 500 on each.
    if (w.useMotor) wc->SetMotorTorque(torque);
    ApplyLocalPositionToVisuals(*wc);
  }
}

void VehicleController::ApplyLocalPositionToVisuals(eng::WheelCollider& wheelCollider) const {
  eng::Transform& t = wheelCollider.transform();
  if (t.childCount() == 0) return;
  Vec3 p;
  Quat q;
  wheelCollider.GetWorldPose(p, q);
  // Multiplying on the right applies the fixed visual turn in the wheel's own frame, so it spins
  // and steers along with the pose.
  t.GetChild(0)->SetPositionAndRotation(p, q * Quat::Euler(visualWheelRotation));
}

bool VehicleController::VisualWheelPose(const WheelJoint& wheel, Vec3& position, Quat& rotation) const {
  const eng::WheelCollider* wc = wheel.wheelCollider.get();
  if (wheel.detached || !wc) return false;
  wc->GetWorldPose(position, rotation);
  rotation = rotation * Quat::Euler(visualWheelRotation);
  return true;
}

void VehicleController::ResolveWheelsCollision() {
  for (size_t i = 0; i < wheels.size() && i < wheelsVelocities.size(); ++i) {
    WheelJoint& w = wheels[i];
    if (w.detached) continue;
    auto* wc = w.wheelCollider.get();
    if (!wc) continue;
    WheelVelocityInfo& info = wheelsVelocities[i];
    Vec3 p = WheelPosePosition(*wc);
    // This is distance per fixed step, not per second, so breakVelocityDelta is in that unit too
    // and depends on the step length. A fall from 0.30 to 0.10 is a change of -0.20, which breaks
    // a wheel whose limit is 0.15.
    float d = (p - info.lastPosition).magnitude();
    float change = d - info.velocityMagnitude;
    info.velocityMagnitude = d;
    info.lastPosition = p;
    if (std::fabs(change) > info.maxVelocityDiff) info.maxVelocityDiff = std::fabs(change);
    // Only slowing down breaks a wheel; the peak kept above records changes in both directions.
    if (change < 0 && std::fabs(change) > w.breakVelocityDelta) {
      DetachWheel(static_cast<int>(i));
      // Raised after the detaching, so listeners find the wheel already marked as detached.
      wheelBroken().Invoke(*this, static_cast<int>(i));
    }
  }
}

void VehicleController::DetachWheel(int wheelID) {
  if (wheelID < 0 || wheelID >= static_cast<int>(wheels.size())) {
    eng::LogError("VehicleController: no wheel ", wheelID, " on ", name());
    return;
  }
  WheelJoint& w = wheels[static_cast<size_t>(wheelID)];
  // A second call for the same wheel ends here, so the effect and the loose body come only once.
  if (w.detached) return;
  auto* wc = w.wheelCollider.get();
  WheelVelocityInfo& info = wheelsVelocities[static_cast<size_t>(wheelID)];
  eng::GameObject* loose = w.wheelCollision.get();

  if (loose) {
    EffectsManager::instance().SummonParticle<GearParticle>(loose->transform().position(), Quat::Euler(0, 45, 0));

    loose->transform().SetParent(nullptr, true);
    auto& rb = loose->AddComponent<eng::Rigidbody>();
    rb.SetInterpolation(eng::RigidbodyInterpolation::Interpolate);
    // The loose wheel can move along x and y and spin about z, which keeps it in the vehicle's
    // plane.
    rb.SetConstraints(eng::RigidbodyConstraints::FreezePositionZ | eng::RigidbodyConstraints::FreezeRotationX |
                      eng::RigidbodyConstraints::FreezeRotationY);
    // Without a collider the wheel keeps the mass its new body came with.
    float mass = wc ? wc->mass() : rb.mass();
    rb.SetMass(mass);

    Vec3 dir{};
    if (wc) {
      Vec3 delta = WheelPosePosition(*wc) - info.lastPosition;
      if (delta.magnitude() > 1e-5f) dir = delta.normalized();
    }
    rb.AddForce(Vec3{dir.x, 0, dir.z} * info.velocityMagnitude * mass * 3000.f);
    rb.AddTorque(Vec3{0, 0, (dir.x >= 0 ? 1000.f : -1000.f) * mass});
  }

  if (wc) {
    // Off the simulation at once; the component itself goes at the end of the frame.
    wc->SetEnabled(false);
    eng::Destroy(wc);
  }
  // Set even when the wheel had neither a loose object nor a collider, so later steps skip it.
  w.detached = true;
}

// Wheels taken off this way raise no wheelBroken event; that comes from ResolveWheelsCollision.
void VehicleController::DetachAllWheels() {
  for (size_t i = 0; i < wheels.size(); ++i)
    if (!wheels[i].detached) DetachWheel(static_cast<int>(i));
}

void VehicleController::SetNitroEmission(bool on) {
  if (nitroParticle) nitroParticle->emissionEnabled = on;
}

void VehicleController::UpdateEngineSound() {
  auto* src = audioSource.get();
  if (!src) return;
  if (!useSound) {
    src->SetVolume(0);
    return;
  }
  float speed = velocityTrackObject ? velocityTrackObject->velocity().magnitude() : 0.f;
  float span = maxSoundVelocity - minSoundVelocity;
  // With limits of 2 and 12, a speed of 7 gives 0.5. Equal limits would divide by zero, so the
  // value then jumps from 0 to 1 at the maximum.
  float v = span != 0 ? eng::mathf::Clamp01((speed - minSoundVelocity) / span) : (speed >= maxSoundVelocity ? 1.f : 0.f);
  float curve = pitchCurve.Evaluate(v);
  src->SetPitch(curve);
  // The curve sets pitch and volume together: a value of 0.8 with a modifier of 1 gives a volume
  // of 0.4.
  src->SetVolume(volumeModifier * 0.5f * curve);
}

}  // namespace sh
