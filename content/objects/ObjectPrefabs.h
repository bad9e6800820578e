#pragma once
// The level objects, one builder per object: each takes its placement and its tunables and builds
// the object (look, colliders, components) at the root of the scene being built, ready for a level
// to place. Levels call them from their scene builders:
//
//   auto& pyramid = content::objects::BuildStickmanPyramid({30, 0, 0}, {});
//   auto& barrel = content::objects::BuildExplosiveBarrel({45, 0, 0}, {});
//
// Every object's look follows the art direction: flat saturated shapes with a darker outline.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace sh {
class StickmanPlayer;
class StickmanPyramidUnit;
class PyramidLevelController;
class CrashController;
class BowTarget;
class SoccerBall;
class SoccerGoals;
class BasketballRing;
class SimpleRing;
class FiredRing;
class GiantCage;
class ExplosiveBarrel;
class FireSpreadable;
class Piston;
class SpeedUp;
class Level10Water;
class WaterDeformator2D;
}  // namespace sh

namespace content::objects {

// ---- Secondary stickmen ----

struct PyramidUnitOptions {
  // The layers whose contact wakes the unit; 0 means the stickman layer (any contact with a body
  // that moves, since a frozen unit only touches moving bodies).
  eng::LayerMask activateMask = 0;
};

// A stickman standing with its feet at `feet` that freezes one frame after the start.
sh::StickmanPyramidUnit& BuildPyramidStickman(eng::Vec3 feet, const PyramidUnitOptions& options = {});

struct PyramidOptions {
  int baseCount = 4;         // stickmen in the bottom row; each row above holds one fewer
  float spacing = 0.75f;     // between the stickmen of a row
  float rowHeight = 1.75f;   // from one row's feet to the next row's
  PyramidUnitOptions unit;
};

// A human pyramid whose bottom row stands on y = base.y centred on base.x, with its
// PyramidLevelController (object "PyramidLevelController") holding every stickman as a target.
sh::PyramidLevelController& BuildStickmanPyramid(eng::Vec3 base, const PyramidOptions& options = {});

// A crash follow on `stickman`; `trigger` (a collider's object) calls DoCrashFollow on every
// contact of a layer in `mask`.
sh::CrashController& BuildCrashFollow(sh::StickmanPlayer& stickman, eng::GameObject& trigger, eng::LayerMask mask);

// ---- Targets and balls ----

struct BowTargetOptions {
  float radius = 2.f;                      // half the board's height
  float connectionVelocityThreshold = 30;  // impact speed needed to stick
  // Bands from the centre out: 10 (bullseye), 5, 3, 1, as fractions of the radius.
  std::vector<float> bandFractions{0.12f, 0.35f, 0.65f, 1.f};
  std::vector<int> bandScores{10, 5, 3, 1};
};
// A target board standing edge-on with its face to the left at `centre` (the board's centre),
// on a post down to y = 0, with its result label.
sh::BowTarget& BuildBowTarget(eng::Vec3 centre, const BowTargetOptions& options = {});

struct SoccerOptions {
  float ballRadius = 0.45f;
  float activationDelay = 0;
  bool focusCameraAfterActivate = true;
};
// The ball ("SoccerBall") resting on a plinth whose top is at `plinthTop`; the plinth stands on y = 0.
sh::SoccerBall& BuildSoccerBall(eng::Vec3 plinthTop, const SoccerOptions& options = {});
// A goal with its mouth to the left, its left post at `mouth` on the ground, `width` deep and
// `height` high, with its result label.
sh::SoccerGoals& BuildSoccerGoals(eng::Vec3 mouth, float width = 3.f, float height = 2.4f);

// A basketball hoop on a pole with a backboard on the right: the rim's centre is at `rim`,
// `rimWidth` wide. The pole stands on y = 0.
sh::BasketballRing& BuildBasketballRing(eng::Vec3 rim, float rimWidth = 1.4f);

struct RingOptions {
  float height = 3.2f;  // the ring's opening, top to bottom
  eng::Color color = eng::Color::Hex(0x2E86DE);
  eng::Color activatedColor = eng::Color::Hex(0x3DDC84);
};
// A ring seen slightly from the side, standing upright with its centre at `centre`.
sh::SimpleRing& BuildSimpleRing(eng::Vec3 centre, const RingOptions& options = {});
struct FiredRingOptions {
  RingOptions ring{3.2f, eng::Color::Hex(0xFF8C1A), eng::Color::Hex(0xFFD23F)};
  int fireParticlesCount = 3;
};
// A ring rimmed with flames that sets the stickman flying through on fire.
sh::FiredRing& BuildFiredRing(eng::Vec3 centre, const FiredRingOptions& options = {});

struct GiantCageOptions {
  float giantHeight = 12.f;  // the giant's standing height
  float cageSize = 3.f;      // the cage's width and height
  float swingDegrees = 35;   // how far the arm swings either way
  float swingSeconds = 2.4f; // one swing there and back
};
// A giant standing with its feet at `feet`, holding a cage on a rope out toward the run-up (the
// left) and swinging it, with the cage's door open on the left until a stickman is caught.
sh::GiantCage& BuildGiantCage(eng::Vec3 feet, const GiantCageOptions& options = {});

// ---- Hazards and boosters ----

struct BarrelOptions {
  float explosionForce = 18;        // impulse at the centre
  float explosionRadius = 4.5f;
  float explosionChainRadius = 3;
  float explosionUpwardsModifier = 0.8f;
  float explosionDamage = 5;
  float minRelativeVelocity = 5;
};
// A red barrel (layer "Barrel") standing on y = base.y. Explosions reach stickmen, props and
// barrels, are shielded by "Shield" walls, and stickmen, props and barrels set it off by impact.
sh::ExplosiveBarrel& BuildExplosiveBarrel(eng::Vec3 base, const BarrelOptions& options = {});
// A wall (layer "Shield") standing on y = 0 with its centre at x, that shields from explosions.
eng::GameObject& BuildShieldWall(eng::Vec3 base, eng::Vec2 size = {0.6f, 3});

// Lets `stickman` catch fire from a burning stickman it touches (three flames by default).
sh::FireSpreadable& AddFireSpreading(sh::StickmanPlayer& stickman, int fireParticlesCount = 3);

struct PistonOptions {
  float targetExtensionLength = 3;
  float autoReturnDelay = 3;
  float extensionUseDelay = 0.5f;
};
// A piston whose base stands at `base` and whose boxing glove punches along `direction` (degrees
// about z; 0 punches to the right, 180 toward the run-up) when it is hit.
sh::Piston& BuildPiston(eng::Vec3 base, float direction = 180, const PistonOptions& options = {});

struct SpeedUpOptions {
  eng::Vec2 size{6, 3};
  float direction = 0;   // degrees about z of the push
  float force = 40;      // acceleration along the push
  float maxSpeed = 30;   // bodies at this speed or faster are not pushed
};
// A speed-up zone centred at `centre` with its sign of running arrows.
sh::SpeedUp& BuildSpeedUp(eng::Vec3 centre, const SpeedUpOptions& options = {});

// ---- Water ----

struct WaterOptions {
  float width = 20, depth = 4;  // the pool's size below its surface
  bool putsOutFlames = false;   // level 10's pool (Level10Water)
  int columns = 40;             // surface vertices across
};
struct Water {
  eng::GameObject* volume = nullptr;         // the trigger named "Water"
  sh::WaterDeformator2D* surface = nullptr;  // the splashing surface mesh
  sh::Level10Water* flames = nullptr;        // when it puts out flames
};
// A pool whose surface is at `surface` (its left end at surface.x), with a dark bed below.
Water BuildWater(eng::Vec3 surface, const WaterOptions& options = {});

// Registers the object templates ("Prefabs/Flame") and lets stickmen float in water. The content
// registry calls it at start-up.
void RegisterObjectPrefabs();

}  // namespace content::objects
