#pragma once
// The physics room: global settings, scene queries and collision filtering of the one world.
// The world is the XY plane; z of every query point is ignored.
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;    // valid for the frame of the query only
  Rigidbody* rigidbody = nullptr;  // the collider's body, null for static colliders
  Transform* transform = nullptr;  // the collider's node
};

namespace Physics {

// Every layer except "Ignore Raycast".
constexpr LayerMask DefaultRaycastLayers = ~(1u << 2);
constexpr LayerMask AllLayers = kAllLayers;

// Global settings. Solver iterations feed Box2D's velocity iterations (where contacts and joints
// are solved together); velocity iterations feed its position-correction iterations.
Vec3 gravity();
void SetGravity(Vec3 g);
int defaultSolverIterations();
void SetDefaultSolverIterations(int iterations);
int defaultSolverVelocityIterations();
void SetDefaultSolverVelocityIterations(int iterations);
// Relative normal speed below which contacts do not bounce.
float bounceThreshold();
void SetBounceThreshold(float speed);
// Kept for the settings table; Box2D's contact skin is fixed at build time.
float defaultContactOffset();
void SetDefaultContactOffset(float offset);
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool hit);

// Nearest hit along the ray within maxDistance, or false. A ray that starts inside a collider
// does not hit that collider.
bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
             LayerMask mask = DefaultRaycastLayers,
             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = INFINITY, LayerMask mask = DefaultRaycastLayers,
             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// Every hit along the ray, nearest first.
std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                                   LayerMask mask = DefaultRaycastLayers,
                                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

// Colliders touching the circle (sphere cut by the play plane) / the rotated rectangle. Each
// collider is listed once, in no particular order. Pointers are valid for this frame only.
std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask = AllLayers,
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation = Quat::identity(),
                                  LayerMask mask = AllLayers,
                                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

// Contacts between this pair stop (or resume); the pair is remembered until undone.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
bool GetIgnoreCollision(const Collider& a, const Collider& b);
// The layer collision matrix (symmetric; every pair collides by default).
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

// Pushes transforms that game code moved onto their bodies now (otherwise done before each step).
void SyncTransforms();

// Draws the body at a pose without moving it (a replay showing recorded poses): its node shows the
// pose, while the body keeps its simulated pose and takes no teleport from this move; bodies under
// the node go along on screen only too. The next step writes the simulated poses back.
void ShowPose(Rigidbody& body, Vec3 position, Quat rotation);

}  // namespace Physics
}  // namespace eng
