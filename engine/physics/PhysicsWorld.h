#pragma once
// The engine module that owns the one Box2D world of the play plane. It attaches itself to the
// running engine the first time any physics component or query needs it. Each fixed step it:
//  1. builds pending bodies, colliders and joints, and moves bodies whose nodes game code moved;
//  2. drives joint springs and motors, simulates wheels;
//  3. steps Box2D;
//  4. writes the new poses into the nodes, breaks overloaded joints, then delivers contact and
//     trigger calls (never from inside Box2D).
// After the frame's fixed steps it writes the interpolated pose of interpolating bodies into their
// nodes (what Update, LateUpdate and rendering see), and puts the simulated pose back at the
// start of the next frame, so that physics-step code always reads the simulated pose.
#include <memory>
#include <span>

#include "engine/core/Engine.h"

class b2World;
class b2Body;

namespace eng {

class Rigidbody;
class Collider;
class Joint;
class WheelCollider;

class PhysicsWorld : public EngineModule {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The running engine's world, attached on first use.
  static PhysicsWorld& Get();
  // The world when one exists (never attaches one).
  static PhysicsWorld* TryGet();

  int order() const override { return -100; }  // before rendering modules
  void FrameBegin() override;
  void PhysicsStep(float fixedDeltaTime) override;
  void FixedStepsDone() override;
  // A world left with nothing in it by the unloaded scene is made again, so that the next scene
  // is stepped exactly as in a world that was never used (the broad phase hands out its proxies
  // by its history, and the order of new contacts, hence of the solve, follows them).
  void SceneUnloaded(Scene& scene) override;

  b2World& world();
  // A static body at the origin: the "world" end of joints.
  b2Body* groundBody();

  // The bodies in the world now, in the order they are stepped: read-only, and valid until a body
  // comes or goes (no allocation; cheaper than searching the scene for rigid bodies).
  std::span<Rigidbody* const> bodies() const;

  // Bookkeeping used by the components.
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void MarkCollider(Collider& c);   // (re)attach before the next step or query
  void RemoveCollider(Collider& c);
  void MarkJoint(Joint& j);
  void RemoveJoint(Joint& j);
  void AddWheel(WheelCollider& w);
  void RemoveWheel(WheelCollider& w);
  // Builds what is pending and pushes moved nodes onto their bodies.
  void Flush();
  void SyncTransforms();
  // Colliders under a node that now belong to another body (a body came or went).
  void ReattachUnder(Transform& node);
  // Applies the layer matrix / ignore pairs to existing contacts.
  void RefilterAll();

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
