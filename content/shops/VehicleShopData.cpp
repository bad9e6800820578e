/*
 * Turns the vehicles' tuning into the rows the shop shows, pairing each preset with the offer at
 * the same index.
 */
#include "content/shops/VehicleShopData.h"

#include <algorithm>
#include <cmath>

#include "content/vehicles/VehicleTuning.h"

namespace sh::content {
namespace {

struct Offer {
  int price;
  int nitroPrice;  // 0: no nitro
};
// Prices of the five vehicles and their nitro, in shop order.
constexpr Offer kOffers[] = {{0, 0}, {1500, 0}, {4000, 1500}, {7500, 2000}, {12000, 3000}};
constexpr int kWheels = 2;  // every vehicle stands on two wheels
constexpr float kGravity = 9.81f;

}  // namespace

std::vector<VehicleStats> VehicleShopStats() {
  std::vector<VehicleStats> out;
  size_t i = 0;
  for (const auto& t : ::content::vehicles::kVehicleTuning) {
    VehicleStats s;
    s.vehicleName = t.name;
    s.vehicleDisplayName = t.displayName;
    // A preset beyond the offer table gets price 0 and no nitro instead of reading past its end.
    const Offer offer = i < std::size(kOffers) ? kOffers[i] : Offer{0, 0};
    s.price = offer.price;
    s.canUseNitro = t.hasNitro && offer.nitroPrice > 0;
    s.nitroPrice = offer.nitroPrice;
    const int driven = t.allWheelDrive ? kWheels : 1;
    const float mass = t.chassisMass + kWheels * t.wheelMass;
    const float force = static_cast<float>(driven) * t.maxMotorTorque / t.wheelRadius;
    // Grip caps the speed figure only; power keeps the full drive force. At 5 m/s² over 70 m,
    // sqrt(2 * 5 * 70) is 26.5 m/s, shown as 95 km/h.
    const float acceleration = std::min(force / mass, t.grip * kGravity);
    s.speed = std::sqrt(2.f * acceleration * kShopRunUpLength) * 3.6f;
    s.mass = mass;
    s.suspension = t.suspensionDistance * 100.f;
    s.power = force;
    out.push_back(s);
    ++i;
  }
  return out;
}

}  // namespace sh::content
