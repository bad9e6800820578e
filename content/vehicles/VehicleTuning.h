#pragma once
// The tuned numbers of the five vehicles, in shop order. Masses in kg, lengths in metres,
// torques in N m, springs in N/m and N s/m.
//
// A wheel breaks off when its travel per physics step drops by more than 0.3 m. At the wall that
// drop is shared between the step that reaches the wall and the one after, so it is only sure
// above 30 m/s (0.6 m per 0.02 s step); the vehicles are tuned to be above that at the barrier of
// a level (about 70 m of flat run-up and the slope). The torques leave the tyres some grip to
// spare, so that nitro's extra torque really pulls harder. A light brake on every wheel (a
// twentieth of the motor's torque) is the drivetrain's rolling resistance: without throttle a
// vehicle keeps still while its riders settle.
#include <array>

#include "engine/core/Math.h"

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
  float grip;                // tyre friction coefficient: full-throttle acceleration is about grip x g
  float drag;                // air drag of the chassis
  float angularDrag;
  bool allWheelDrive;
  bool hasNitro;
  float engineMinPitch, engineMaxPitch;
  float maxSoundVelocity;    // speed (m/s) at which the engine reaches its top pitch
  eng::Vec2 centerOfMass;    // low and forward enough that full throttle lifts no wheel
};

inline constexpr std::array<VehicleTuning, 5> kVehicleTuning{{
    // name, display, mass, torque, radius, wheel mass, travel, spring, damper, target, grip, drag, angDrag,
    // awd, nitro, pitch lo/hi, top sound speed
    {"Bicycle", "Bicycle", 18, 60, 0.34f, 3, 0.1f, 6000, 500, 0.5f, 1.5f, 0.02f, 0.5f, true, false, 0.8f, 1.5f, 30, {0.3f, 0.15f}},
    {"ShoppingCart", "Shopping cart", 40, 40, 0.13f, 1.5f, 0.07f, 16000, 700, 0.5f, 1.2f, 0.02f, 0.5f, true, false,
     0.9f, 1.8f, 30, {0.35f, 0.05f}},
    {"Motorbike", "Motorbike", 110, 218, 0.36f, 10, 0.15f, 22000, 1800, 0.5f, 1.2f, 0.02f, 0.5f, true, true, 0.7f,
     2.0f, 40, {0.1f, 0.35f}},
    {"GoKart", "Go-kart", 80, 91, 0.21f, 6, 0.05f, 40000, 2400, 0.5f, 1.2f, 0.02f, 0.5f, true, true, 0.8f, 2.1f, 38,
     {0.1f, 0.15f}},
    {"MonsterTruck", "Monster truck", 380, 1150, 0.66f, 40, 0.35f, 30000, 3600, 0.5f, 1.2f, 0.02f, 0.5f, true, true,
     0.5f, 1.3f, 35, {0.2f, 0.7f}},
}};

}  // namespace content::vehicles
