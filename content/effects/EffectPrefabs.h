#pragma once
// The effect templates and the level camera, as the scenes set them up.
//
//   Resource                           Root components            Look
//   "SoundsManagement/SoundInstance"   AudioSource, SoundPlayerInstance
//   "Particles/Blood"                  ParticleSystem, BloodParticle         red drops along +x
//   "Particles/Dust-0"                 ParticleSystem, DustParticle          growing grey-brown puffs
//   "Particles/Gears/Gears-0"          ParticleSystem, GearParticle          spinning metal gears
//   "Particles/BulletImpactParticle"   ParticleSystem, BulletImpactParticle  short yellow sparks
//   "Particles/ExplosionParticle"      Animator ("explode"), ExplosionParticle
//                                        Flash (sprite), Fire and Smoke (particle systems)
//
// A scene calls RegisterEffectPrefabs() (or BuildEffectsManager, which does it) before the
// effects manager wakes, so that the manager finds its templates.
#include <vector>

#include "camera_fx/CameraFollow.h"
#include "camera_fx/CameraFollowBindings.h"
#include "camera_fx/EffectsManager.h"
#include "engine/core/GameObject.h"

namespace sh::content {

// Registers every template above as a prefab resource (again on every call: it is cheap).
void RegisterEffectPrefabs();

// Registers the templates and puts the scene's effects manager on a new object "EffectsManager".
EffectsManager& BuildEffectsManager(eng::Transform* parent = nullptr);

struct FollowCameraOptions {
  // Where the camera stands on creation (z is kept by every follow; the camera looks along +z).
  eng::Vec3 position{0, 3, -10};
  // The free-follow target from the first frame (the stickman's pelvis, the vehicle).
  eng::Transform* startTarget = nullptr;
  bool lockX = false, lockY = false;
  // State 0: the map edit overview of the run-up and the ramp.
  CameraState mapEditOverview{{0, 4, 0}, 14, eng::Color::Hex(0x2E86DE)};
  // Transitions into and out of the states.
  float transitionTime = 0.6f;
  // The run's framing (see CameraFollowBindings): when the rider is freed the camera plays these
  // in order on the physical chest; the first landing or crash moves on from the first.
  bool bindToRun = true;
  std::vector<TempFollowSettings> runFollows = RunFollows();
  // Close on the flight (size 6.5, a little ahead of the body) until the first landing or crash,
  // then the close-up (size 5) held until the level is left.
  static std::vector<TempFollowSettings> RunFollows();
  eng::Color background = eng::Color::Hex(0xDDE9F5);
};

// The level's main camera ("Main Camera", tagged "MainCamera") with its CameraFollow: eased
// temporary follows, the map edit overview as state 0 and the default transition. The size comes
// from the saved "camera-size" when the follow wakes.
CameraFollow& BuildFollowCamera(const FollowCameraOptions& options = {});

}  // namespace sh::content
