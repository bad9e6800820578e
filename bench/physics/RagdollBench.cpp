// Ten ragdolls (14 bodies and 13 spring joints each) falling onto the ground and each other:
// one physics step through the engine's physics layer against the same scene built directly in
// Box2D, stepped side by side so both see the same motion. Prints both times and their ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace eng;

namespace {

constexpr int kRagdolls = 10;
constexpr float kDt = 0.02f;
constexpr float kSpring = 500, kDamper = 20;

// One limb: parent index (-1 for the pelvis), centre, box size (or head radius when size.y == 0),
// joint point, mass. Standing pose, turned later to lie on the side.
struct Limb {
  int parent;
  Vec2 center, size, joint;
  float mass;
};
const Limb kLimbs[14] = {
    {-1, {0, 1.0f}, {0.3f, 0.2f}, {0, 0}, 6},          // spine0 (pelvis)
    {0, {0, 1.2f}, {0.28f, 0.2f}, {0, 1.1f}, 5},       // spine1
    {1, {0, 1.4f}, {0.32f, 0.2f}, {0, 1.3f}, 5},       // spine2
    {2, {0, 1.65f}, {0.12f, 0}, {0, 1.52f}, 3},        // head
    {2, {0.2f, 1.35f}, {0.08f, 0.28f}, {0.2f, 1.5f}, 2},   // rarm1
    {4, {0.2f, 1.07f}, {0.07f, 0.28f}, {0.2f, 1.21f}, 1.5f},  // rarm2
    {2, {-0.2f, 1.35f}, {0.08f, 0.28f}, {-0.2f, 1.5f}, 2},  // larm1
    {6, {-0.2f, 1.07f}, {0.07f, 0.28f}, {-0.2f, 1.21f}, 1.5f},
    {0, {0.1f, 0.7f}, {0.11f, 0.4f}, {0.1f, 0.9f}, 4},     // rleg1
    {8, {0.1f, 0.3f}, {0.09f, 0.4f}, {0.1f, 0.5f}, 3},     // rleg2
    {9, {0.15f, 0.05f}, {0.2f, 0.08f}, {0.1f, 0.1f}, 1},   // rleg3
    {0, {-0.1f, 0.7f}, {0.11f, 0.4f}, {-0.1f, 0.9f}, 4},
    {11, {-0.1f, 0.3f}, {0.09f, 0.4f}, {-0.1f, 0.5f}, 3},
    {12, {-0.05f, 0.05f}, {0.2f, 0.08f}, {-0.1f, 0.1f}, 1},
};

// Where ragdoll r lies: on its side, stacked so that they fall onto each other.
Vec2 Place(int r, Vec2 local, float& angleDeg) {
  angleDeg = 90;
  Vec2 turned{-local.y, local.x};
  return {turned.x + 0.4f * static_cast<float>(r % 3), turned.y + 0.6f + 0.5f * static_cast<float>(r)};
}

float ServoSpeed(float k, float c, float e, float dt) { return e * std::min(k / (c + k * dt), 0.25f / dt); }

// ------------------------------------------------------------------ the scene in raw Box2D

struct RawScene {
  std::unique_ptr<b2World> world;
  std::vector<b2RevoluteJoint*> joints;
  RawScene() {
    world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    b2BodyDef gd;
    b2Body* ground = world->CreateBody(&gd);
    b2PolygonShape gs;
    gs.SetAsBox(50, 0.5f, b2Vec2(0, -0.5f), 0);
    ground->CreateFixture(&gs, 0);
    for (int r = 0; r < kRagdolls; ++r) {
      b2Body* bodies[14];
      for (int i = 0; i < 14; ++i) {
        const Limb& l = kLimbs[i];
        float a;
        Vec2 p = Place(r, l.center, a);
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(p.x, p.y);
        bd.angle = a * kDeg2Rad;
        bd.angularDamping = 0.05f;
        bodies[i] = world->CreateBody(&bd);
        b2FixtureDef fd;
        b2PolygonShape box;
        b2CircleShape circle;
        if (l.size.y == 0) {
          circle.m_radius = l.size.x;
          fd.shape = &circle;
        } else {
          box.SetAsBox(l.size.x / 2, l.size.y / 2);
          fd.shape = &box;
        }
        fd.density = 1;
        fd.friction = 0.6f;
        bodies[i]->CreateFixture(&fd);
        b2MassData md;
        bodies[i]->GetMassData(&md);
        float scale = l.mass / md.mass;
        md.I = (md.I - md.mass * b2Dot(md.center, md.center)) * scale + l.mass * b2Dot(md.center, md.center);
        md.mass = l.mass;
        bodies[i]->SetMassData(&md);
        if (l.parent < 0) continue;
        float ja;
        Vec2 jp = Place(r, l.joint, ja);
        b2RevoluteJointDef jd;
        jd.Initialize(bodies[l.parent], bodies[i], b2Vec2(jp.x, jp.y));
        jd.enableLimit = true;
        jd.lowerAngle = -60 * kDeg2Rad;
        jd.upperAngle = 60 * kDeg2Rad;
        joints.push_back(static_cast<b2RevoluteJoint*>(world->CreateJoint(&jd)));
      }
    }
  }
  void Step() {
    // The same spring servo the layer uses.
    for (b2RevoluteJoint* j : joints) {
      float e = -j->GetJointAngle();
      float w = j->GetJointSpeed();
      float speed = ServoSpeed(kSpring, kDamper, e, kDt);
      j->EnableMotor(true);
      j->SetMotorSpeed(speed);
      j->SetMaxMotorTorque(kSpring * (std::fabs(e) + 0.05f) + kDamper * std::fabs(speed - w));
    }
    world->Step(kDt, 8, 3);
  }
};

// ------------------------------------------------------------------ the scene through the layer

struct LayerScene {
  std::unique_ptr<Engine> engine;
  LayerScene() {
    EngineConfig c;
    c.headlessFrameTime = kDt;
    engine = std::make_unique<Engine>(c);
    Physics::SetGravity({0, -9.81f, 0});
    Physics::SetDefaultSolverIterations(8);
    Physics::SetDefaultSolverVelocityIterations(3);
    GameObject& ground = CreateObject("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({100, 1, 1});
    for (int r = 0; r < kRagdolls; ++r) {
      Rigidbody* bodies[14];
      for (int i = 0; i < 14; ++i) {
        const Limb& l = kLimbs[i];
        float a;
        Vec2 p = Place(r, l.center, a);
        GameObject& o = CreateObject("limb");
        o.transform().SetPosition(Vec3(p));
        o.transform().SetRotation(Rz(a));
        if (l.size.y == 0) o.AddComponent<SphereCollider>().SetRadius(l.size.x);
        else o.AddComponent<BoxCollider>().SetSize({l.size.x, l.size.y, 1});
        bodies[i] = &o.AddComponent<Rigidbody>();
        bodies[i]->SetMass(l.mass);
        bodies[i]->SetMaxAngularVelocity(1000);
        if (l.parent < 0) continue;
        float ja;
        Vec2 jp = Place(r, l.joint, ja);
        auto& hj = o.AddComponent<HingeJoint>();
        hj.SetConnectedBody(bodies[l.parent]);
        hj.SetAnchor(o.transform().InverseTransformPoint(Vec3(jp)));
        hj.SetUseLimits(true);
        hj.SetLimits({-60, 60});
        hj.SetUseSpring(true);
        hj.SetSpring({kSpring, kDamper, 0});
      }
    }
    engine->Frame(0);  // builds the bodies, no step
  }
  void Step() { engine->Frame(); }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Both scenes, step for step; the scenes are rebuilt (untimed) every few seconds of play so that
// the measurement covers falling, piling up and settling rather than a heap at rest.
void BM_RagdollStepLayerVsRaw(benchmark::State& state) {
  auto layer = std::make_unique<LayerScene>();
  auto raw = std::make_unique<RawScene>();
  double layerTime = 0, rawTime = 0;
  int steps = 0;
  for (auto _ : state) {
    if (steps > 0 && steps % 200 == 0) {
      state.PauseTiming();
      layer.reset();
      layer = std::make_unique<LayerScene>();
      raw = std::make_unique<RawScene>();
      state.ResumeTiming();
    }
    auto t0 = std::chrono::steady_clock::now();
    layer->Step();
    auto t1 = std::chrono::steady_clock::now();
    raw->Step();
    auto t2 = std::chrono::steady_clock::now();
    layerTime += Seconds(t1 - t0);
    rawTime += Seconds(t2 - t1);
    ++steps;
  }
  state.counters["layer_us"] = layerTime / steps * 1e6;
  state.counters["raw_box2d_us"] = rawTime / steps * 1e6;
  state.counters["ratio"] = layerTime / rawTime;
  std::printf("ten ragdolls, one step: layer %.1f us, raw Box2D %.1f us, ratio %.2f (goal <= 1.3)\n",
              layerTime / steps * 1e6, rawTime / steps * 1e6, layerTime / rawTime);
}
BENCHMARK(BM_RagdollStepLayerVsRaw)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
