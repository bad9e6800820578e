/*
 * Builds the five playable vehicles out of physics parts, drawn shapes and a VehicleController
 * that ties them together. Each builder starts with MakeChassis, which adds the body and the
 * controller to the root, and then passes the resulting Chassis to the helpers that add colliders,
 * wheels, reference points, sound and flame and record them in the controller. Numbers that affect
 * the driving come mostly from the vehicle's row in kVehicleTuning, while shapes and colours are
 * written out in its builder. Chassis space has y = 0 at the bottom of the fully extended wheels.
 * VehiclePrefab pairs a name with a builder, and RegisterVehiclePrefabs publishes the pairs to
 * Resources.
 */
#include "content/vehicles/VehiclePrefabs.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/vehicles/VehicleArt.h"
#include "content/vehicles/VehicleTuning.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/VehicleController.h"
#include "vehicles/WheelColliderHandler.h"

namespace content::vehicles {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

namespace {

// Drawing orders: the stickman's limbs draw between -9 and 15.
constexpr int kBehindRider = -30;
// Both layers stand well clear of the limbs, which leaves room for small offsets: wheels use one
// step beyond their layer (-31 or 31) and the nitro flame uses 35.
constexpr int kInFrontOfRider = 30;

// Every builder gives the hub a height equal to the wheel radius, so a fully extended tyre just
// reaches y = 0.
struct Wheel {
  const char* name;
  Vec2 hub;  // wheel centre at full extension, chassis space
  bool driven;
  WheelLook look;
};

// Working handles for one builder call. The pointers own nothing: the components belong to the
// root object and the tuning row to the static table.
struct Chassis {
  GameObject* root;
  sh::VehicleController* vc;
  eng::Rigidbody* body;
  const VehicleTuning* tuning;
};

// Has to run before every helper that takes a Chassis, since they write through `vc` and read
// `tuning`. The tuning is kept by address, so the row passed in must outlive the build.
Chassis MakeChassis(GameObject& root, const VehicleTuning& t) {
  auto& rb = root.AddComponent<eng::Rigidbody>();
  rb.SetMass(t.chassisMass);
  rb.SetDrag(t.drag);
  rb.SetAngularDrag(t.angularDrag);
  rb.SetCenterOfMass(Vec3(t.centerOfMass));
  rb.SetInterpolation(eng::RigidbodyInterpolation::Interpolate);
  rb.SetContinuousCollision(true);
  auto& vc = root.AddComponent<sh::VehicleController>();
  vc.maxMotorTorque = t.maxMotorTorque;
  vc.velocityTrackObject = &rb;
  // Lists the root itself as the body part, so that the controller's part list holds the chassis
  // under kBodyPart.
  vc.parts.push_back({kBodyPart, &root});
  return {&root, &vc, &rb, &t};
}

// Each call makes a child object with its own polygon, so one vehicle can be covered by several
// simple shapes, as the cart and the truck are. The points are in chassis space because the child
// stays at the root's origin.
void AddCollider(Chassis& c, const std::vector<Vec2>& points) {
  GameObject& o = eng::CreateObject("collider", &c.root->transform());
  auto& poly = o.AddComponent<eng::PolygonCollider>();
  poly.SetPoints(points);
  poly.SetMaterial({0.4f, 0.4f, 0});
}

void AddWheel(Chassis& c, const Wheel& w, int order) {
  const VehicleTuning& t = *c.tuning;
  // The node sits one suspension travel above the hub, so a fully extended wheel is at the hub.
  GameObject& node = eng::CreateObject(w.name, &c.root->transform());
  node.transform().SetLocalPosition({w.hub.x, w.hub.y + t.suspensionDistance, 0});
  auto& wc = node.AddComponent<eng::WheelCollider>();
  wc.SetRadius(t.wheelRadius);
  wc.SetMass(t.wheelMass);
  wc.SetSuspensionDistance(t.suspensionDistance);
  wc.SetSuspensionSpring({t.spring, t.damper, t.springTarget});
  // The same grip whether the tyre grips or spins: full throttle always pulls at about grip x g.
  wc.SetForwardFriction({0.4f, t.grip, 0.8f, t.grip, 1});
  wc.SetWheelDampingRate(0.01f);
  // Scales with the engine, so strong and weak vehicles get a resistance in the same proportion: a
  // motor torque of 100 gives a brake torque of 5.
  wc.SetBrakeTorque(t.maxMotorTorque * 0.05f);

  // The drawn wheel doubles as the loose wheel. Until it breaks off its collider rides with the
  // chassis where the wheel is at full compression, a little smaller than the tyre: it takes
  // the blow at a wall or a bottomed-out landing, and never touches the road while the
  // suspension carries the load.
  GameObject& visual = eng::CreateObject(std::string(w.name) + "Visual", &node.transform());
  // The visual is placed at the suspension node's own origin, which is the full compression point,
  // so no offset is set here.
  auto& sphere = visual.AddComponent<eng::SphereCollider>();
  // The collider is smaller by a fifth of the radius, but by no more than 0.05: a 0.2 wheel gets
  // 0.16, a 0.5 wheel gets 0.45. The limit takes over from a radius of 0.25.
  sphere.SetRadius(t.wheelRadius - std::min(0.2f * t.wheelRadius, 0.05f));
  sphere.SetMaterial({0.8f, 0.8f, 0.2f});
  // One threshold serves every vehicle; unlike the values above it does not come from the tuning.
  visual.AddComponent<sh::WheelColliderHandler>().wheelCriticalImpactForce = 20;
  // The look is built under the object that carries the collider, so tyre, rim and spokes stay
  // with it when the wheel comes loose.
  BuildWheelLook(visual, t.wheelRadius, w.look, order);

  sh::WheelJoint joint;
  joint.wheelCollider = &wc;
  joint.wheelCollision = &visual;
  // Builders mark only the rear wheel as driven, so `allWheelDrive` in the tuning is what gives
  // the front wheel motor torque.
  joint.useMotor = w.driven || t.allWheelDrive;
  // The list follows the order of the AddWheel calls. Every builder adds the rear wheel first, so
  // index 0 is the rear and index 1 the front.
  c.vc->wheels.push_back(joint);
}

// An empty child without collider or sprite: a point fixed in chassis space that moves and turns
// with the vehicle.
GameObject& Marker(Chassis& c, const char* name, Vec2 at) {
  GameObject& o = eng::CreateObject(name, &c.root->transform());
  o.transform().SetLocalPosition(at);
  return o;
}

// Fills the controller's three position references. The root position is the chassis origin for
// every vehicle; the other two are chosen per vehicle, higher for a taller one.
void AddReferencePoints(Chassis& c, Vec2 follow, Vec2 camera) {
  c.vc->rootPositionHolder = &Marker(c, "RootPosition", {0, 0});
  c.vc->followRoot = &Marker(c, "FollowRoot", follow);
  c.vc->cameraFollowTarget = &Marker(c, "CameraTarget", camera);
}

void AddEngineSound(Chassis& c, const std::string& clipName) {
  auto& src = c.root->AddComponent<eng::AudioSource>();
  // The clip is found by name, so "engine_2" is loaded as "Sounds/engine_2".
  src.SetClip(eng::Resources::Load<eng::AudioClip>("Sounds/" + clipName));
  src.SetLoop(true);
  // The loop starts with the object but at zero volume, so the engine is heard only once the
  // volume is raised.
  src.SetVolume(0);
  src.playOnAwake = true;
  c.vc->audioSource = &src;
  c.vc->minSoundVelocity = 0.5f;
  c.vc->maxSoundVelocity = c.tuning->maxSoundVelocity;
  // Maps an input from 0 to 1 onto the pitch range. With pitches 0.8 and 1.8, an input of 0.5
  // gives 1.3.
  c.vc->pitchCurve = eng::AnimationCurve::Linear(0, c.tuning->engineMinPitch, 1, c.tuning->engineMaxPitch);
}

// A flame out of the exhaust, pointing backwards; shown only when nitro is bought.
void AddNitroFlame(Chassis& c, Vec2 exhaust, float scale) {
  GameObject& o = eng::CreateObject("NitroFlame", &c.root->transform());
  o.transform().SetLocalPosition(exhaust);
  // Half a turn makes the flame leave towards -x, the rear of the vehicle. The truck replaces this
  // rotation after the call.
  o.transform().SetLocalRotation(eng::Rz(180));
  auto& ps = o.AddComponent<eng::ParticleSystem>();
  ps.sortingOrder = kInFrontOfRider + 5;
  ps.rateOverTime = 90;
  ps.startLifetime = {0.12f, 0.22f};
  // Speed, size and radius grow with `scale` but the lifetime does not, so the flame's length
  // grows in step: the fastest, longest-lived particle travels 7 x 0.22 = 1.54 units at scale 1
  // and about 1.23 at 0.8.
  ps.startSpeed = {4 * scale, 7 * scale};
  ps.startSize = {0.14f * scale, 0.24f * scale};
  ps.angle = 8;
  ps.radius = 0.04f * scale;
  // Particles move in the exhaust's own space, so the flame stays attached at speed instead of
  // trailing behind as separate puffs.
  ps.worldSpace = false;
  ps.startColor = Color::Hex(0xFFEB3B);
  ps.startColor2 = Color::Hex(0xFF6D00);
  ps.randomBetweenColors = true;
  // Alpha reaches zero exactly at the end of life, so particles fade out instead of vanishing at
  // full strength.
  ps.colorOverLifetime = {{{0, Color::white()}, {0.6f, Color(1, 0.55f, 0.2f, 0.9f)}, {1, Color(1, 0.2f, 0.1f, 0)}}};
  ps.sizeOverLifetime = eng::AnimationCurve::Linear(0, 1, 1, 0.3f);
  ps.emissionEnabled = false;
  c.vc->nitroParticle = &ps;
  // The flame is off twice over: its emission is disabled and its object is inactive. Both have to
  // be switched on before anything shows.
  o.SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// 0: Bicycle. Red diamond frame, wire-spoked wheels, one rider.

void BuildBicycle(GameObject& root) {
  Chassis c = MakeChassis(root, kVehicleTuning[0]);
  const float r = c.tuning->wheelRadius;
  const Palette frame{Color::Hex(0xE53935), Color::Hex(0x7F1212)};
  const Palette dark{Color::Hex(0x37474F), Color::Hex(0x12181B)};
  // The joints are named once and reused by the tubes, so moving the crank, seat or head keeps the
  // frame connected. The wheel hubs follow the tuned radius.
  const Vec2 rear{-0.55f, r}, front{0.55f, r}, crank{0.0f, r + 0.02f}, seat{-0.2f, 0.88f}, head{0.42f, 0.86f};

  // The lower edge runs from hub to hub, so the tyres reach a full radius below the frame's
  // collider and meet level ground first.
  AddCollider(c, {{-0.55f, r}, {0.55f, r}, {0.42f, 0.9f}, {-0.2f, 0.9f}});
  AddTube(root, "chainstay", {rear, crank}, 0.05f, frame, kBehindRider);
  AddTube(root, "seatstay", {rear, {seat.x + 0.02f, seat.y - 0.06f}}, 0.05f, frame, kBehindRider);
  AddTube(root, "seattube", {crank, seat}, 0.06f, frame, kBehindRider);
  AddTube(root, "toptube", {{seat.x + 0.02f, seat.y - 0.06f}, head}, 0.06f, frame, kBehindRider);
  AddTube(root, "downtube", {crank, {head.x - 0.02f, head.y - 0.1f}}, 0.07f, frame, kBehindRider);
  AddTube(root, "fork", {{head.x - 0.02f, head.y + 0.04f}, front}, 0.05f, {Color::Hex(0xB0BEC5), Color::Hex(0x37474F)},
          kBehindRider);
  AddTube(root, "stem", {{head.x - 0.02f, head.y}, {head.x - 0.05f, 1.04f}, {head.x + 0.06f, 1.06f}}, 0.045f, dark,
          kBehindRider);
  AddRoundedBox(root, "saddle", {seat.x - 0.02f, seat.y + 0.03f}, {0.26f, 0.07f}, 0.035f, dark, kBehindRider);
  AddCircle(root, "chainring", crank, 0.1f, {Color::Hex(0x90A4AE), Color::Hex(0x37474F)}, kBehindRider, 0.03f);
  AddTube(root, "crank", {{crank.x - 0.1f, crank.y - 0.08f}, {crank.x + 0.1f, crank.y + 0.08f}}, 0.035f, dark,
          kBehindRider);

  WheelLook wheel;
  wheel.wireSpokes = true;
  wheel.spokes = 12;
  wheel.rimFraction = 0.86f;
  wheel.rim = Color::Hex(0xECEFF1);
  wheel.hub = Color::Hex(0xE53935);
  // One step behind the frame's layer, so that the tubes pass in front of both wheels.
  AddWheel(c, {"WheelRear", rear, true, wheel}, kBehindRider - 1);
  AddWheel(c, {"WheelFront", front, false, wheel}, kBehindRider - 1);
  AddReferencePoints(c, {0, 1.3f}, {0.5f, 1.0f});
  // Neither the bicycle nor the cart calls AddNitroFlame, so their controllers get no
  // `nitroParticle` from here.
  AddEngineSound(c, "engine_0");
}

// 1: Shopping cart. A blue wire basket on small castors; the driver rides the back rail, a
// passenger sits in the basket.

void BuildShoppingCart(GameObject& root) {
  Chassis c = MakeChassis(root, kVehicleTuning[1]);
  const float r = c.tuning->wheelRadius;
  const Palette wire{Color::Hex(0x1E88E5), Color::Hex(0x0D3C78)};
  const Palette chrome{Color::Hex(0xB0BEC5), Color::Hex(0x455A64)};
  // Used for both the collider and the drawn basket, so what the rider sees and what he hits stay
  // the same shape.
  const std::vector<Vec2> basket{{-0.52f, 0.42f}, {0.5f, 0.42f}, {0.62f, 1.02f}, {-0.6f, 1.02f}};

  // The undercarriage shape reaches up to 0.5 and the basket starts at 0.42, so the two overlap
  // and leave no gap between them.
  AddCollider(c, {{-0.5f, r + 0.02f}, {0.5f, r + 0.02f}, {0.55f, 0.5f}, {-0.55f, 0.5f}});
  AddCollider(c, basket);
  GameObject& body = AddPolygon(root, "basket", basket, {wire.fill.WithAlpha(0.35f), wire.outline}, kBehindRider, 0.05f);
  for (int i = 1; i < 6; ++i) {
    float f = static_cast<float>(i) / 6.f;
    // Each bar takes the same fraction along the bottom edge (1.02 long) and the top edge (1.22
    // long), so the bars fan out with the walls. The third of five has f = 0.5 and runs from x =
    // -0.01 to x = 0.01. Fractions 0 and 1 are left out because the basket's outline is already
    // there.
    float xb = -0.52f + 1.02f * f, xt = -0.6f + 1.22f * f;
    AddTube(body, "bar" + std::to_string(i), {{xb, 0.44f}, {xt, 1.0f}}, 0.025f, wire, kBehindRider);
  }
  for (int i = 1; i < 3; ++i) {
    float y = 0.42f + 0.6f * static_cast<float>(i) / 3.f;
    // The rear wall leans out by 0.08 and the front wall by 0.12 over the basket's height of 0.6,
    // and each rail is cut to fit between them. The first rail, at y = 0.62, is a third of the way
    // up and runs from about -0.547 to 0.54.
    float x0 = -0.52f - 0.08f * (y - 0.42f) / 0.6f, x1 = 0.5f + 0.12f * (y - 0.42f) / 0.6f;
    AddTube(body, "rail" + std::to_string(i), {{x0, y}, {x1, y}}, 0.025f, wire, kBehindRider);
  }
  AddTube(root, "chassis", {{-0.55f, r + 0.1f}, {0.5f, r + 0.1f}, {0.52f, 0.42f}}, 0.05f, chrome, kBehindRider);
  AddTube(root, "strut", {{-0.5f, r + 0.1f}, {-0.56f, 0.42f}}, 0.05f, chrome, kBehindRider);
  // The driver's step, raised behind the basket: standing high, a rider thrown at the barrier
  // clears it with his feet.
  AddTube(root, "backrail", {{-0.55f, r + 0.1f}, {-0.62f, r + 0.3f}, {-0.84f, r + 0.3f}}, 0.06f, chrome, kBehindRider);
  AddTube(root, "handle", {{-0.6f, 1.02f}, {-0.78f, 1.22f}}, 0.05f, chrome, kBehindRider);
  AddCircle(root, "grip", {-0.8f, 1.23f}, 0.055f, {Color::Hex(0xE53935), Color::Hex(0x7F1212)}, kBehindRider);

  WheelLook wheel;
  wheel.spokes = 4;
  wheel.rimFraction = 0.6f;
  wheel.hub = Color::Hex(0x1E88E5);
  AddWheel(c, {"WheelRear", {-0.45f, r}, true, wheel}, kBehindRider - 1);
  // The front castor stands out ahead of the basket, so that it is the castor that meets a wall
  // first and breaks off at once (a basket meeting it first brakes the cart over several steps,
  // and its riders with it, before a wheel gives).
  AddTube(root, "castorArm", {{0.48f, r + 0.1f}, {0.64f, r + 0.06f}}, 0.045f, chrome, kBehindRider);
  AddWheel(c, {"WheelFront", {0.64f, r}, false, wheel}, kBehindRider - 1);
  AddReferencePoints(c, {0, 1.4f}, {0.4f, 1.0f});
  AddEngineSound(c, "engine_1");
}

// 2: Motorbike. Orange tank and fairing, black seat, chrome exhaust with the nitro flame.

void BuildMotorbike(GameObject& root) {
  Chassis c = MakeChassis(root, kVehicleTuning[2]);
  const float r = c.tuning->wheelRadius;
  const Palette paint{Color::Hex(0xFF6F00), Color::Hex(0x8A3A00)};
  const Palette dark{Color::Hex(0x263238), Color::Hex(0x0B0F11)};
  const Palette chrome{Color::Hex(0xCFD8DC), Color::Hex(0x455A64)};
  const Vec2 rear{-0.72f, r}, front{0.72f, r};

  // Covers only the middle of the bike. The tail, the end of the exhaust and the windscreen reach
  // past it and are drawn without a collider of their own.
  AddCollider(c, {{-0.62f, 0.32f}, {0.55f, 0.32f}, {0.62f, 0.95f}, {-0.62f, 0.82f}});
  AddTube(root, "swingarm", {rear, {-0.1f, 0.45f}}, 0.08f, dark, kBehindRider);
  AddTube(root, "fork", {front, {0.5f, 1.05f}}, 0.07f, chrome, kBehindRider);
  AddPolygon(root, "engine", {{-0.3f, 0.3f}, {0.25f, 0.3f}, {0.32f, 0.62f}, {-0.32f, 0.62f}}, dark, kBehindRider);
  AddTube(root, "exhaust", {{0.1f, 0.36f}, {-0.5f, 0.4f}, {-0.95f, 0.52f}}, 0.09f, chrome, kBehindRider);
  AddPolygon(root, "body", {{-0.85f, 0.78f}, {-0.55f, 0.62f}, {0.2f, 0.6f}, {0.62f, 0.78f}, {0.58f, 1.02f},
                            {0.3f, 1.02f}, {0.05f, 0.9f}, {-0.45f, 0.88f}},
             paint, kBehindRider);
  AddPolygon(root, "stripe", {{-0.4f, 0.74f}, {0.3f, 0.72f}, {0.36f, 0.8f}, {-0.36f, 0.82f}},
             {Color::Hex(0xFFFFFF), paint.outline}, kBehindRider, 0.02f);
  AddRoundedBox(root, "seat", {-0.3f, 0.92f}, {0.55f, 0.1f}, 0.05f, dark, kBehindRider);
  AddTube(root, "handlebar", {{0.5f, 1.05f}, {0.42f, 1.16f}, {0.3f, 1.18f}}, 0.05f, dark, kBehindRider);
  AddPolygon(root, "windscreen", {{0.55f, 1.02f}, {0.66f, 1.02f}, {0.6f, 1.28f}, {0.5f, 1.25f}},
             {Color::Hex(0x81D4FA).WithAlpha(0.7f), Color::Hex(0x0277BD)}, kBehindRider, 0.025f);

  WheelLook wheel;
  wheel.spokes = 5;
  wheel.rimFraction = 0.68f;
  wheel.rim = Color::Hex(0x90A4AE);
  wheel.hub = Color::Hex(0xFF6F00);
  AddWheel(c, {"WheelRear", rear, true, wheel}, kBehindRider - 1);
  AddWheel(c, {"WheelFront", front, false, wheel}, kBehindRider - 1);
  AddReferencePoints(c, {0, 1.5f}, {0.6f, 1.0f});
  AddEngineSound(c, "engine_2");
  // Just behind the last point of the exhaust tube at (-0.95, 0.52); moving the pipe means moving
  // the flame too.
  AddNitroFlame(c, {-0.98f, 0.53f}, 1.0f);
}

// 3: Go-kart. Low green tub, the rider's legs inside it, fat wheels.

void BuildGoKart(GameObject& root) {
  Chassis c = MakeChassis(root, kVehicleTuning[3]);
  const float r = c.tuning->wheelRadius;
  const Palette paint{Color::Hex(0x43A047), Color::Hex(0x1B5E20)};
  const Palette dark{Color::Hex(0x263238), Color::Hex(0x0B0F11)};
  const Palette yellow{Color::Hex(0xFFD600), Color::Hex(0x8D6E00)};

  // One outline for both the collider and the painted tub, so a change here alters the handling as
  // well as the look.
  const std::vector<Vec2> tub{{-0.8f, 0.16f}, {0.85f, 0.16f}, {1.0f, 0.3f}, {0.55f, 0.46f}, {-0.35f, 0.46f},
                              {-0.92f, 0.32f}};
  AddCollider(c, tub);
  AddRoundedBox(root, "seatback", {-0.5f, 0.62f}, {0.14f, 0.5f}, 0.06f, dark, kBehindRider);
  AddTube(root, "column", {{0.5f, 0.44f}, {0.14f, 0.74f}}, 0.045f, dark, kBehindRider);
  AddTube(root, "steeringwheel", {{0.06f, 0.66f}, {0.16f, 0.86f}}, 0.07f, dark, kBehindRider);
  AddTube(root, "exhaust", {{-0.7f, 0.3f}, {-1.02f, 0.34f}}, 0.07f, {Color::Hex(0xCFD8DC), Color::Hex(0x455A64)},
          kBehindRider);
  // From here on the parts go in front of the rider, so the tub hides his legs, while the seat
  // back, column and steering wheel above stay behind him.
  AddPolygon(root, "tub", tub, paint, kInFrontOfRider);
  AddPolygon(root, "nose", {{0.55f, 0.46f}, {1.0f, 0.3f}, {1.05f, 0.4f}, {0.7f, 0.5f}}, yellow, kInFrontOfRider, 0.03f);
  AddCircle(root, "number", {0.0f, 0.3f}, 0.11f, {Color::Hex(0xFFFFFF), paint.outline}, kInFrontOfRider, 0.025f);
  AddTube(root, "bumper", {{-0.95f, 0.2f}, {-0.95f, 0.36f}}, 0.06f, yellow, kInFrontOfRider);

  WheelLook wheel;
  wheel.spokes = 3;
  wheel.rimFraction = 0.58f;
  wheel.rim = Color::Hex(0xFFD600);
  wheel.spoke = Color::Hex(0x8D6E00);
  wheel.hub = Color::Hex(0x43A047);
  // One step in front of the tub's layer, since the wheels overlap its sides and would otherwise
  // be covered.
  AddWheel(c, {"WheelRear", {-0.6f, r}, true, wheel}, kInFrontOfRider + 1);
  AddWheel(c, {"WheelFront", {0.62f, r}, false, wheel}, kInFrontOfRider + 1);
  AddReferencePoints(c, {0, 1.2f}, {0.6f, 0.8f});
  AddEngineSound(c, "engine_3");
  AddNitroFlame(c, {-1.04f, 0.34f}, 0.8f);
}

// 4: Monster truck. Purple pickup on huge tyres, an open cab for the driver and a bed for the
// passenger.

void BuildMonsterTruck(GameObject& root) {
  Chassis c = MakeChassis(root, kVehicleTuning[4]);
  const float r = c.tuning->wheelRadius;
  const Palette paint{Color::Hex(0x8E24AA), Color::Hex(0x3E0A52)};
  const Palette dark{Color::Hex(0x263238), Color::Hex(0x0B0F11)};
  const Palette flame{Color::Hex(0xFFC400), Color::Hex(0xB23C00)};
  const Palette chrome{Color::Hex(0xCFD8DC), Color::Hex(0x455A64)};
  // Most heights of the body and cab are measured from this value. The axle, the low end of the
  // belly collider and the reference points are not, so they need their own change if the body is
  // raised.
  const float y0 = 1.15f;  // bottom of the body

  AddCollider(c, {{-1.7f, y0}, {1.75f, y0}, {1.8f, y0 + 0.55f}, {-1.7f, y0 + 0.55f}});
  // A belly that hangs between the wheels down to 0.55. A crest passing between the axles meets it
  // before the flat underside at 1.15.
  AddCollider(c, {{-0.5f, 0.55f}, {0.5f, 0.55f}, {0.7f, y0}, {-0.7f, y0}});
  AddTube(root, "axle", {{-1.2f, r}, {-0.3f, 0.75f}, {0.3f, 0.75f}, {1.2f, r}}, 0.12f, dark, kBehindRider);
  AddTube(root, "shockRear", {{-1.2f, r}, {-0.95f, y0 + 0.05f}}, 0.09f, flame, kBehindRider);
  AddTube(root, "shockFront", {{1.2f, r}, {0.95f, y0 + 0.05f}}, 0.09f, flame, kBehindRider);
  AddTube(root, "rollbar", {{-0.15f, y0 + 0.5f}, {-0.1f, y0 + 1.35f}, {0.75f, y0 + 1.35f}, {1.05f, y0 + 0.55f}},
          0.07f, chrome, kBehindRider);
  AddRoundedBox(root, "seat", {0.05f, y0 + 0.75f}, {0.14f, 0.55f}, 0.05f, dark, kBehindRider);
  AddTube(root, "steering", {{1.0f, y0 + 0.55f}, {0.72f, y0 + 0.9f}}, 0.05f, dark, kBehindRider);
  AddTube(root, "steeringwheel", {{0.66f, y0 + 0.8f}, {0.78f, y0 + 1.0f}}, 0.07f, dark, kBehindRider);
  AddPolygon(root, "body", {{-1.75f, y0}, {1.8f, y0}, {1.85f, y0 + 0.5f}, {1.05f, y0 + 0.62f}, {0.8f, y0 + 0.62f},
                            {0.75f, y0 + 0.5f}, {-0.2f, y0 + 0.5f}, {-1.75f, y0 + 0.62f}},
             paint, kInFrontOfRider);
  AddPolygon(root, "flames", {{0.9f, y0 + 0.15f}, {1.7f, y0 + 0.12f}, {1.3f, y0 + 0.22f}, {1.6f, y0 + 0.32f},
                              {1.15f, y0 + 0.33f}, {1.35f, y0 + 0.44f}, {0.85f, y0 + 0.38f}},
             flame, kInFrontOfRider, 0.02f);
  AddTube(root, "bumper", {{1.85f, y0 + 0.05f}, {1.95f, y0 + 0.05f}, {1.95f, y0 + 0.4f}}, 0.08f, chrome,
          kInFrontOfRider);
  AddTube(root, "exhaust", {{-1.2f, y0 + 0.55f}, {-1.3f, y0 + 1.05f}}, 0.1f, chrome, kInFrontOfRider);

  WheelLook wheel;
  wheel.spokes = 6;
  wheel.rimFraction = 0.55f;
  wheel.rim = Color::Hex(0xB0BEC5);
  wheel.hub = Color::Hex(0xFFC400);
  // The huge tyres draw over the painted body, which is itself in front of the driver.
  AddWheel(c, {"WheelRear", {-1.2f, r}, true, wheel}, kInFrontOfRider + 1);
  AddWheel(c, {"WheelFront", {1.2f, r}, false, wheel}, kInFrontOfRider + 1);
  AddReferencePoints(c, {0, 3.0f}, {0.8f, 1.8f});
  AddEngineSound(c, "engine_4");
  AddNitroFlame(c, {-1.3f, y0 + 1.1f}, 1.3f);
  // The nitro flame of the truck points up out of its stack.
  c.vc->nitroParticle->transform().SetLocalRotation(eng::Rz(100));
}

using Builder = void (*)(GameObject&);
// The index is the vehicle id and must match the row of kVehicleTuning that each builder reads.
// Too many entries do not compile, but a missing one would leave a null pointer, so raising
// kVehicleCount needs a new builder here.
constexpr Builder kBuilders[kVehicleCount] = {BuildBicycle, BuildShoppingCart, BuildMotorbike, BuildGoKart,
                                              BuildMonsterTruck};

}  // namespace

// An id outside 0 to kVehicleCount - 1 gives an empty prefab instead of reading past the tables.
// Nothing is built here: the prefab only carries the name and the function that fills a root
// object.
eng::Prefab VehiclePrefab(int id) {
  if (id < 0 || id >= kVehicleCount) return {};
  return eng::Prefab{kVehicleTuning[static_cast<size_t>(id)].name, kBuilders[id]};
}

void RegisterVehiclePrefabs() {
  for (int i = 0; i < kVehicleCount; ++i) {
    eng::Prefab p = VehiclePrefab(i);
    // The path comes from the tuning's name, so renaming a vehicle there changes what it must be
    // loaded by, and two vehicles must not share a name. Loading a vehicle by path needs this to
    // have run first.
    eng::Resources::RegisterPrefab("Vehicles/" + p.name, p);
  }
}

}  // namespace content::vehicles
