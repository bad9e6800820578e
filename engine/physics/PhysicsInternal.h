#pragma once
// Shared insides of the physics layer (not for game code): conversions between nodes and Box2D
// frames, shape lists, the global settings and the world's bookkeeping.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

class Rigidbody;
class Joint;
class WheelCollider;

namespace physics_detail {

inline b2Vec2 B2(Vec3 v) { return {v.x, v.y}; }
inline b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
inline Vec3 V3(b2Vec2 v, float z = 0) { return {v.x, v.y, z}; }

// Sum of the pose versions along the node's chain: changes whenever anything moves the node.
inline uint64_t PoseStamp(const Transform& t) {
  uint64_t s = 0;
  for (const Transform* p = &t; p; p = p->parent()) s = s * 1000003u + p->version();
  return s;
}

// The part of a rotation that is not about Z.
inline Quat TiltOf(Quat q) { return Rz(-Z(q)) * q; }
inline float PlaneAngle(Quat q, Quat tilt) {  // radians, in (-pi, pi]
  float a = Z(q * Quat::Inverse(tilt)) * kDeg2Rad;
  return a > kPi ? a - 2 * kPi : a;
}

// A 2D frame (the pose of a Box2D body) taken from a node.
struct Frame2 {
  b2Transform xf;
  static Frame2 Of(const Transform& node, Quat tilt) {
    Frame2 f;
    f.xf.Set(B2(node.position()), PlaneAngle(node.rotation(), tilt));
    return f;
  }
  b2Vec2 ToLocal(Vec3 world) const { return b2MulT(xf, B2(world)); }
  b2Vec2 DirToLocal(Vec3 world) const { return b2MulT(xf.q, B2(world)); }
};

// Shapes of one collider in its body's frame.
struct ShapeList {
  std::vector<b2PolygonShape> polygons;
  std::vector<b2CircleShape> circles;
  std::vector<b2EdgeShape> edges;
};

struct Settings {
  b2Vec2 gravity{0, -9.81f};
  int solverIterations = 8, velocityIterations = 3;  // Box2D's recommended counts
  float bounceThreshold = 2, contactOffset = 0.01f;
  bool queriesHitTriggers = true;
  uint32_t layerIgnore[32] = {};  // bit j of entry i: layers i and j do not collide
};
Settings& GlobalSettings();

inline uint64_t PairKey(uint64_t a, uint64_t b) {
  if (a > b) std::swap(a, b);
  return (a << 32) ^ b ^ (a >> 32) * 0x9E3779B97F4A7C15ull;
}

// Which colliders a query accepts.
bool QueryAccepts(const Collider* c, LayerMask mask, bool hitTriggers);
bool ResolveTriggers(int q);  // QueryTriggerInteraction as int

}  // namespace physics_detail

struct ContactPair {
  Ref<Collider> a, b;  // a is the older collider (the smaller instance id)
  uint64_t order = 0;  // when the pair first touched: the pairs are delivered in this order
  int touching = 0;    // Box2D contacts of the pair that touch now
  bool entered = false, trigger = false;
  bool listeners = false;
  size_t listenerSig = ~size_t{0};  // unknown until the first delivery
  b2Vec2 impulseOnB{0, 0};          // summed over every solve of the step (TOI included)
  // Contact points of the step (normals from a to b), kept with the pair so that gathering them
  // allocates nothing once the pair has touched; they belong to the step whose number is
  // `gatheredStep`.
  uint64_t gatheredStep = 0;
  std::vector<std::pair<b2Vec2, b2Vec2>> points;  // point, normal
  std::vector<float> separations;
};

struct PairHash {
  size_t operator()(const std::pair<const Collider*, const Collider*>& p) const {
    return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
  }
};

struct PhysicsWorld::Impl : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
  explicit Impl(PhysicsWorld& owner);
  ~Impl() override;

  // b2 callbacks (bookkeeping only)
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

  void Deliver(float dt);
  bool RefreshListeners();
  void GatherContacts();
  void DeliverPairs();
  void DeliverJointBreaks();
  static Vec3 PreStepVelocity(const Rigidbody& body);
  void WritePoses();
  // Writes a simulated pose into the body's node, unless the node already shows exactly that pose.
  template <class Pose> static void ShowBodyPose(Rigidbody& rb, const Pose& pose);
  void UpdateStamps();
  template <class PoseOf> bool WriteDrawnPoses(PoseOf&& pose);
  static void ShowPose(Rigidbody& body, Vec3 position, Quat rotation);
  void SortBodies();

  PhysicsWorld& owner;
  std::unique_ptr<b2World> world;
  b2Body* ground = nullptr;
  std::vector<Rigidbody*> bodies;  // registered; each unregisters itself before it goes
  bool bodiesSorted = false;
  std::vector<Collider*> pendingColliders;
  std::vector<Collider*> staticColliders;
  std::vector<Joint*> joints;
  std::vector<Joint*> pendingJoints;
  std::vector<WheelCollider*> wheels;
  std::unordered_set<uint64_t> ignoredPairs;  // instance id pairs
  // By collider pair; delivered in the order the pairs first touched (never by where the
  // colliders lie in memory, so that a run calls its components in the same order every time).
  using PairMap = std::unordered_map<std::pair<const Collider*, const Collider*>, ContactPair, PairHash>;
  PairMap pairs;
  uint64_t nextPairOrder = 0;
  std::vector<PairMap::value_type*> deliveryOrder;  // scratch of DeliverPairs
  uint64_t deliveryStep = 0;                        // counts the steps whose contacts went out
  Collision collision;                              // scratch of DeliverPairs: the call's record
  struct Break {
    Ref<Joint> joint;
    float force;
  };
  std::vector<Break> breaks;
  bool interpolatedWritten = false;
  // Transform::followedPoseEpoch() when SyncTransforms last compared every node (0: never).
  uint64_t syncedEpoch = 0;
  // Some body's colliders changed since the last flush: its mass waits to be recomputed.
  bool massPending = false;
  std::vector<char> inStep;  // scratch of WriteDrawnPoses, one entry per body
  bool flushing = false;
};

}  // namespace eng
