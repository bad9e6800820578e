/*
 * Gives each test its own Engine with a frame of 0.02 s, so 50 steps make one second of simulated
 * time. A test places objects with the helpers, changes them through the returned component, and
 * then advances everything with Steps. Physics settings are global calls, so the constructor sets
 * them again before each test body runs.
 */
#pragma once
// A world stepped one physics step per frame, with helpers that build the usual bodies.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {
using namespace eng;

inline EngineConfig OneStepPerFrame() {
  EngineConfig c;
  c.headlessFrameTime = 0.02;
  return c;
}

class PhysicsTest : public ::testing::Test {
 protected:
  // The engine is built in the initializer list, before these settings are written. Gravity or
  // layer filters changed by an earlier test are overwritten here, so tests need not run in a
  // fixed order.
  PhysicsTest() : engine(OneStepPerFrame()) {
    Physics::SetGravity({0, -9.81f, 0});
    Physics::SetDefaultSolverIterations(8);
    Physics::SetDefaultSolverVelocityIterations(3);
    Physics::SetBounceThreshold(2);
    Physics::SetQueriesHitTriggers(true);
    for (int i = 0; i < 32; ++i)
      for (int j = 0; j < 32; ++j) Physics::IgnoreLayerCollision(i, j, false);
  }

  void Steps(int n) { engine.RunFrames(n); }

  // A static box whose top face is at `top` (wide and thick).
  BoxCollider& Ground(float top = 0, float width = 200) {
    GameObject& g = CreateObject("ground");
    // The box is 1 high, so its centre lies half a unit below the requested top. With no Rigidbody
    // added, it stays static.
    g.transform().SetPosition({0, top - 0.5f, 0});
    auto& box = g.AddComponent<BoxCollider>();
    box.SetSize({width, 1, 1});
    return box;
  }

  Rigidbody& Ball(Vec3 at, float radius = 0.5f, float mass = 1, float bounciness = 0) {
    GameObject& o = CreateObject("ball");
    o.transform().SetPosition(at);
    auto& s = o.AddComponent<SphereCollider>();
    s.SetRadius(radius);
    s.SetMaterial({0.6f, 0.6f, bounciness});
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    return rb;
  }

  Rigidbody& Box(Vec3 at, Vec3 size, float mass = 1, float zDegrees = 0) {
    GameObject& o = CreateObject("box");
    o.transform().SetPosition(at);
    o.transform().SetRotation(Rz(zDegrees));
    o.AddComponent<BoxCollider>().SetSize(size);
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    return rb;
  }

  Engine engine;
};

}  // namespace physics_test
