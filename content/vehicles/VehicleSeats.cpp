#include "content/vehicles/VehicleSeats.h"

#include <cmath>
#include <cstring>
#include <map>

#include "content/stickman/StickmanPrefab.h"
#include "content/stickman/StickmanTuning.h"
#include "content/vehicles/VehiclePrefabs.h"
#include "content/vehicles/VehicleTuning.h"
#include "engine/core/GameObject.h"
#include "stickman/StickmanAnimationController.h"
#include "stickman/StickmanPlayer.h"

namespace content::vehicles {

using eng::Vec2;
using eng::Vec3;
using sh::JointsFrequencyState;
namespace st = sh::stickman_tuning;

namespace {

Vec2 Dir(float degrees) { return {std::cos(degrees * eng::kDeg2Rad), std::sin(degrees * eng::kDeg2Rad)}; }
float AngleOf(Vec2 v) { return std::atan2(v.y, v.x) * eng::kRad2Deg; }

// How far a seated foot may turn from square to its shin: inside the ankle's limits, with room.
constexpr float kAnkleRange = 30;

const st::LimbShape& Shape(const std::string& name) {
  for (const auto& l : st::Limbs())
    if (name == l.name) return l;
  return st::Limbs().front();
}

// Where a limb points (the angle of its shape's direction) in the rest pose.
float RestPointing(const st::LimbShape& l) { return AngleOf(l.direction); }

// A seat, described the way one would pose a doll: the pelvis on the seat, the trunk's lean,
// and where hands and feet go. Arms and legs reach their targets with two-bone reaching.
struct Seat {
  const char* poseName;        // the vehicle pose, and the stickman pose "vehicle_" + poseName
  int vehicle;                 // index into the tuning table
  Vec2 pelvis;                 // the hip joint, vehicle root space
  float spine0, spine1, spine2, head;  // pointing angles of the trunk, degrees (90 upright)
  Vec2 rightHand, leftHand;
  Vec2 rightFoot, leftFoot;    // ankle positions
  float footAngle;             // where the feet point
  bool pinHands;               // hands hold the vehicle (else they hang free)
  float pelvisLimit;           // the pelvis may tilt this many degrees on its seat
};

float Wrap180(float a) {
  while (a > 180) a -= 360;
  while (a <= -180) a += 360;
  return a;
}

// Pointing angles of both bones that reach from `from` to `to`. Of the two ways to bend, the
// middle joint folds the way the body allows: a knee folds backward (the shin turns clockwise
// from the thigh), an elbow forward (counter-clockwise).
enum class Fold { backward, forward };
std::pair<float, float> Reach(Vec2 from, Vec2 to, float a, float b, Fold fold) {
  Vec2 d = to - from;
  float dist = std::clamp(d.magnitude(), std::fabs(a - b) + 1e-3f, a + b - 1e-3f);
  float base = AngleOf(d);
  float alpha = std::acos(std::clamp((a * a + dist * dist - b * b) / (2 * a * dist), -1.f, 1.f)) * eng::kRad2Deg;
  for (float upper : {base + alpha, base - alpha}) {
    const Vec2 mid = from + Dir(upper) * a;
    const float lower = AngleOf(to - mid);
    const float bend = Wrap180(lower - upper);
    if ((fold == Fold::backward) == (bend <= 0)) return {upper, lower};
  }
  return {base, base};  // straight
}

// A foot's pointing angle as near `wanted` as the ankle lets it turn from the shin (at rest the
// foot stands square to the shin; its joint turns `ankleRange` either way).
float FootPointing(float shin, float wanted, float ankleRange) {
  const float square = shin + 90;
  return square + std::clamp(Wrap180(wanted - square), -ankleRange, ankleRange);
}

struct PosedLimb {
  Vec2 joint;
  float pointing;
};

// Every limb's joint position and pointing angle for a seat, from the rest skeleton.
std::map<std::string, PosedLimb> Solve(const Seat& s) {
  std::map<std::string, float> pointing{{"spine0", s.spine0}, {"spine1", s.spine1}, {"spine2", s.spine2},
                                        {"head", s.head}};
  auto length = [](const char* n) { return Shape(n).length; };
  auto restOffset = [](const char* child, const char* parent) { return Shape(child).joint - Shape(parent).joint; };
  std::map<std::string, PosedLimb> out;
  auto place = [&](const char* name, const char* parent) {
    const auto& rest = Shape(name);
    Vec2 joint = s.pelvis;
    if (parent) {
      const PosedLimb& p = out.at(parent);
      // The rest offset from the parent's joint turns with the parent.
      float turn = p.pointing - RestPointing(Shape(parent));
      Vec2 off = restOffset(name, parent);
      float c = std::cos(turn * eng::kDeg2Rad), sn = std::sin(turn * eng::kDeg2Rad);
      joint = p.joint + Vec2{off.x * c - off.y * sn, off.x * sn + off.y * c};
    }
    out[name] = {joint, pointing.count(name) ? pointing[name] : RestPointing(rest)};
  };
  place("spine0", nullptr);
  place("spine1", "spine0");
  place("spine2", "spine1");
  place("head", "spine2");
  place("rarm1", "spine2");
  place("larm1", "spine2");
  place("rleg1", "spine0");
  place("lleg1", "spine0");
  const Vec2 shoulder = out["rarm1"].joint;
  const Vec2 hip = out["rleg1"].joint;
  auto arm = [&](const char* upper, const char* lower, Vec2 hand) {
    auto [u, l] = Reach(shoulder, hand, length(upper), length(lower), Fold::forward);
    out[upper].pointing = u;
    place(lower, upper);
    out[lower].pointing = l;
  };
  auto leg = [&](const char* upper, const char* lower, const char* foot, Vec2 ankle) {
    auto [u, l] = Reach(hip, ankle, length(upper), length(lower), Fold::backward);
    out[upper].pointing = u;
    place(lower, upper);
    out[lower].pointing = l;
    place(foot, lower);
    out[foot].pointing = FootPointing(l, s.footAngle, kAnkleRange);
  };
  arm("rarm1", "rarm2", s.rightHand);
  arm("larm1", "larm2", s.leftHand);
  leg("rleg1", "rleg2", "rleg3", s.rightFoot);
  leg("lleg1", "lleg2", "lleg3", s.leftFoot);
  return out;
}

std::string StickmanPoseName(const Seat& s) { return std::string("vehicle_") + s.poseName; }

// The seat as a stored pose: each limb's turn relative to its parent, over the rest pose.
sh::StickmanSkeletonPose ToStickmanPose(const Seat& s) {
  auto posed = Solve(s);
  auto turnOf = [&](const st::LimbShape& l) { return posed.at(l.name).pointing - RestPointing(l); };
  std::vector<st::LimbTurn> turns;
  for (const auto& l : st::Limbs()) {
    float turn = turnOf(l);
    if (*l.parent) turn -= turnOf(Shape(l.parent));
    turns.push_back({l.name, turn});
  }
  return st::MakePose(StickmanPoseName(s), turns);
}

// A hinge from the limb to the vehicle body at a point of the limb (its local space).
sh::JointConnection Pin(const char* limb, Vec3 anchor, float limit) {
  sh::JointConnection c;
  c.vehiclePartName = kBodyPart;
  c.stickmanLimbName = limb;
  c.jointSettings.anchor = anchor;
  c.jointSettings.autoConfigureConnectedAnchor = true;
  c.jointSettings.axis = {0, 0, 1};
  c.jointSettings.enableCollision = false;
  if (limit >= 0) {
    c.jointSettings.useLimits = true;
    c.jointSettings.limits.min = -limit;
    c.jointSettings.limits.max = limit;
  }
  return c;
}

sh::VehiclePose ToVehiclePose(const Seat& s) {
  sh::VehiclePose pose;
  pose.poseName = s.poseName;
  pose.stickmanPoseName = StickmanPoseName(s);
  // The stickman's root is at its feet; its pelvis stands the rest hip height above it.
  pose.stickmanLocalPosition = Vec3(s.pelvis - Shape("spine0").joint);
  // Limbs of arms and legs run along their node's -X; the hand is at the forearm's far end.
  const float forearm = Shape("rarm2").length;
  pose.jointConnections.push_back(Pin("spine0", {0, 0, 0}, s.pelvisLimit));
  pose.jointConnections.push_back(Pin("rleg3", {0, 0, 0}, -1));
  pose.jointConnections.push_back(Pin("lleg3", {0, 0, 0}, -1));
  if (s.pinHands) {
    pose.jointConnections.push_back(Pin("rarm2", {-forearm, 0, 0}, -1));
    pose.jointConnections.push_back(Pin("larm2", {-forearm, 0, 0}, -1));
  }
  return pose;
}

const std::vector<Seat>& Seats() {
  static const std::vector<Seat> seats = {
      // Bicycle: on the saddle, leaning to the bars, feet on the pedals.
      {"bicycle_driver", 0, {-0.24f, 0.98f}, 62, 52, 44, 60, {0.46f, 1.07f}, {0.44f, 1.06f}, {0.12f, 0.47f},
       {-0.1f, 0.29f}, 0, true, 10},
      // Shopping cart: standing on the raised step holding the handle; a passenger in the basket.
      {"cart_driver", 1, {-1.08f, 1.27f}, 82, 80, 80, 84, {-0.8f, 1.23f}, {-0.82f, 1.22f}, {-0.74f, 0.5f},
       {-0.78f, 0.5f}, 0, true, 10},
      {"cart_passenger", 1, {0.0f, 0.6f}, 104, 98, 92, 88, {0.42f, 0.99f}, {0.4f, 1.0f}, {0.66f, 0.5f},
       {0.62f, 0.48f}, 30, true, 10},
      // Motorbike: tucked over the tank.
      {"motorbike_driver", 2, {-0.34f, 1.04f}, 55, 45, 38, 50, {0.3f, 1.18f}, {0.28f, 1.17f}, {-0.14f, 0.5f},
       {-0.16f, 0.5f}, 0, true, 10},
      // Go-kart: low in the tub, legs forward, hands on the wheel.
      {"kart_driver", 3, {-0.34f, 0.36f}, 96, 90, 84, 85, {0.12f, 0.77f}, {0.1f, 0.75f}, {0.42f, 0.3f},
       {0.4f, 0.28f}, 20, true, 10},
      // Monster truck: the driver at the wheel, a passenger behind the roll bar.
      {"truck_driver", 4, {0.35f, 1.77f}, 94, 92, 90, 88, {0.72f, 2.05f}, {0.7f, 2.03f}, {0.8f, 1.36f},
       {0.78f, 1.34f}, 0, true, 10},
      {"truck_passenger", 4, {-0.55f, 1.77f}, 92, 88, 86, 84, {-0.14f, 2.1f}, {-0.15f, 2.05f}, {-0.12f, 1.4f},
       {-0.16f, 1.38f}, 0, true, 10},
  };
  return seats;
}

}  // namespace

std::vector<sh::StickmanSkeletonPose> SeatPoses() {
  std::vector<sh::StickmanSkeletonPose> out;
  for (const Seat& s : Seats()) out.push_back(ToStickmanPose(s));
  return out;
}

std::vector<sh::VehiclePoseSet> VehiclePoseSets() {
  std::vector<sh::VehiclePoseSet> out;
  for (const auto& t : kVehicleTuning) {
    sh::VehiclePoseSet set;
    set.vehicleName = t.name;
    for (const Seat& s : Seats())
      if (std::strcmp(kVehicleTuning[static_cast<size_t>(s.vehicle)].name, t.name) == 0)
        set.poses.push_back(ToVehiclePose(s));
    out.push_back(std::move(set));
  }
  return out;
}

std::vector<sh::VehiclePreset> VehiclePresets() {
  auto unit = [](bool driver, const char* pose) {
    return sh::VehicleRiderUnit{driver, pose, JointsFrequencyState::default_joint};
  };
  const std::vector<std::vector<sh::VehicleRiderUnit>> units = {
      {unit(true, "bicycle_driver")},
      {unit(true, "cart_driver"), unit(false, "cart_passenger")},
      {unit(true, "motorbike_driver")},
      {unit(true, "kart_driver")},
      {unit(true, "truck_driver"), unit(false, "truck_passenger")},
  };
  std::vector<sh::VehiclePreset> out;
  for (int i = 0; i < kVehicleCount; ++i) {
    sh::VehiclePreset p;
    p.vehicleName = kVehicleTuning[static_cast<size_t>(i)].name;
    p.vehicleTemplate = VehiclePrefab(i);
    p.vehicleCompositions.push_back({"default", units[static_cast<size_t>(i)]});
    out.push_back(std::move(p));
  }
  return out;
}

eng::Prefab RiderPrefab() {
  return eng::Prefab{"StickmanRider", [](eng::GameObject& root) {
                       sh::StickmanPlayer& player = sh::BuildStickman(root);
                       if (auto* anim = player.AnimationController())
                         for (auto& pose : SeatPoses()) anim->posesHolder.poses.push_back(pose);
                       auto& rider = root.AddComponent<sh::VehicleRider>();
                       rider.stickman = &player;
                       rider.vehiclePosesSet = VehiclePoseSets();
                     }};
}

}  // namespace content::vehicles
