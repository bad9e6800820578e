#pragma once
// The tuned numbers of the five vehicles, in shop order. Masses in kg, lengths in metres,
// torques in N m, springs in N/m and N s/m. Tuned so that on a flat run-up every vehicle is well
// above 15 m/s when it reaches the barrier (a wheel breaks off when its travel per physics step
// drops by more than `breakVelocityDelta`, 0.3 m per 0.02 s step), and stays put without throttle.
#include <array>

#include "engine/physics/WheelCollider.h"

namespace content::vehicles {

struct VehicleTuning {
  const char* name;          // preset key, also the prefab's name under "Vehicles/"
  const char* displayName;
  float chassisMass;
  float maxMotorTorque;      // per driven wheel at full throttle
  float wheelRadius;
  float wheelMass;
  float suspensionDistance;
  float spring, damper, springTarget;
  float grip;                // forward friction stiffness
  float drag;                // air drag of the chassis
  float angularDrag;
  bool allWheelDrive;
  bool hasNitro;
  float engineMinPitch, engineMaxPitch;
  float maxSoundVelocity;    // speed (m/s) at which the engine reaches its top pitch
};

inline constexpr std::array<VehicleTuning, 5> kVehicleTuning{{
    // name, display, mass, torque, radius, wheel mass, travel, spring, damper, target, grip, drag, angDrag,
    // awd, nitro, pitch lo/hi, top sound speed
    {"Bicycle", "Bicycle", 18, 60, 0.34f, 3, 0.1f, 6000, 500, 0.5f, 1.3f, 0.02f, 0.5f, true, false, 0.8f, 1.5f, 18},
    {"ShoppingCart", "Shopping cart", 14, 28, 0.13f, 1.5f, 0.07f, 3500, 160, 0.5f, 1.3f, 0.02f, 0.5f, true, false,
     0.9f, 1.8f, 18},
    {"Motorbike", "Motorbike", 110, 260, 0.36f, 10, 0.15f, 22000, 1800, 0.5f, 1.4f, 0.02f, 0.5f, false, true, 0.7f,
     2.0f, 25},
    {"GoKart", "Go-kart", 80, 100, 0.21f, 6, 0.05f, 40000, 2400, 0.5f, 1.4f, 0.02f, 0.5f, true, true, 0.8f, 2.1f,
     25},
    {"MonsterTruck", "Monster truck", 380, 900, 0.66f, 40, 0.35f, 30000, 3600, 0.5f, 1.4f, 0.02f, 0.5f, true, true,
     0.5f, 1.3f, 25},
}};

}  // namespace content::vehicles
