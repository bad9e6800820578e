#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "tests/render/RenderFixture.h"

namespace eng::test {
namespace {

ParticleSystem& MakeSystem(Vec3 at = {}) {
  GameObject& o = CreateObject("fx");
  o.transform().SetPosition(at);
  return o.AddComponent<ParticleSystem>();
}

using Particles = RenderFixture;

TEST_F(Particles, RateAndBurstsEmitOverGameTime) {
  auto& ps = MakeSystem();
  ps.rateOverTime = 20;
  ps.startLifetime = 10;
  ps.bursts = {{0.5f, 7}, {0.f, 3}};
  ps.duration = 2;
  ps.looping = false;
  engine_->RunGameSeconds(1.0);
  // 20 a second for one second, plus both bursts.
  EXPECT_NEAR(ps.particleCount(), 20 + 10, 1);
  // Slow motion stretches emission: half a second of real time at scale 0.5 adds about 5.
  Time::SetTimeScale(0.5f);
  int before = ps.particleCount();
  engine_->RunFrames(30);
  EXPECT_NEAR(ps.particleCount() - before, 5, 1);
  Time::SetTimeScale(1);
  // A non-looping cycle ends: no more births, the particles live on.
  engine_->RunGameSeconds(2.0);
  EXPECT_FALSE(ps.isPlaying());
  int after = ps.particleCount();
  engine_->RunGameSeconds(0.5);
  EXPECT_EQ(ps.particleCount(), after);
  EXPECT_TRUE(ps.isAlive());
}

TEST_F(Particles, LifetimeMaximumAndSwitches) {
  auto& ps = MakeSystem();
  ps.rateOverTime = 1000;
  ps.maxParticles = 50;
  ps.startLifetime = 0.25f;
  engine_->RunGameSeconds(0.2);
  EXPECT_EQ(ps.particleCount(), 50);  // capped
  ps.emissionEnabled = false;
  EXPECT_FALSE(ps.isEmitting());
  engine_->RunGameSeconds(0.3);
  EXPECT_EQ(ps.particleCount(), 0);  // all died of age, none born
  ps.emissionEnabled = true;
  engine_->RunGameSeconds(0.1);
  EXPECT_GT(ps.particleCount(), 0);
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
  engine_->RunGameSeconds(0.1);
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Emit(5);
  EXPECT_EQ(ps.particleCount(), 5);
  // Deactivating clears; activating again plays anew (pooled effects).
  ps.gameObject().SetActive(false);
  EXPECT_EQ(ps.particleCount(), 0);
  ps.gameObject().SetActive(true);
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(Particles, ShapeSpeedGravityAndSpace) {
  // A cone of zero width along the object's local +x, turned 90 degrees: straight up.
  auto& ps = MakeSystem({1, 2, 0});
  ps.transform().SetRotation(Rz(90));
  ps.emitShape = ParticleEmitShape::Cone;
  ps.angle = 0;
  ps.radius = 0;
  ps.rateOverTime = 0;
  ps.startSpeed = 4;
  ps.startLifetime = 5;
  ps.Emit(1);
  ps.Simulate(0.5f);
  ASSERT_EQ(ps.particleCount(), 1);
  Vec2 p = ps.particles()[0].position;
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 4, 1e-4);
  // Gravity bends it down; world-space particles stay put when the emitter moves.
  ps.gravityModifier = 1;
  ps.Simulate(1.f);
  EXPECT_LT(ps.particles()[0].velocity.y, 4 - 9);
  Vec2 before = ps.particles()[0].position;
  ps.transform().SetPosition({50, 50, 0});
  ps.Simulate(0.f);
  EXPECT_EQ(ps.particles()[0].position, before);
  // Circle shape: births within the radius around the emitter.
  auto& ring = MakeSystem({-3, 0, 0});
  ring.emitShape = ParticleEmitShape::Circle;
  ring.radius = 0.5f;
  ring.startSpeed = 0;
  ring.rateOverTime = 0;
  ring.Emit(100);
  for (auto& q : ring.particles()) EXPECT_LE(Vec2::Distance(q.position, {-3, 0}), 0.5f + 1e-4f);
}

TEST_F(Particles, ColourAndSizeOverLifeShowOnScreen) {
  auto& ps = MakeSystem();
  ps.rateOverTime = 0;
  ps.startSpeed = 0;
  ps.startSize = 2;
  ps.startLifetime = 1;
  ps.startColor = Color::red();
  ps.colorOverLifetime = Gradient::FadeOut(Color::white());
  ps.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0.5f);
  ps.simulationSpeed = 0;  // frames draw; only Simulate() ages
  ps.Emit(1);
  Shoot("particle_young");
  EXPECT_TRUE(Near(At(640, 360), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(At(640 + 68, 360), {255, 0, 0, 255}));  // 72 px radius at birth
  ps.Simulate(0.5f);
  Shoot("particle_old");
  // Half way: half the alpha, three quarters of the size.
  EXPECT_NEAR(At(640, 360).r, 128, 8);
  EXPECT_NEAR(At(640 + 68, 360).r, 0, 2);
  EXPECT_GT(At(640 + 50, 360).r, 100);
}

TEST_F(Particles, BirthsDrawTheGameStreamInItsFixedOrder) {
  // Gameplay draws from the same random stream after an effect goes off, so a burst must take
  // the same numbers in the same order whatever is made of them: the shape's numbers, then
  // speed, lifetime, size, rotation, spin and colour, each only where its range is not one value.
  struct Case {
    const char* name;
    ParticleEmitShape shape;
    float angle, radius;
    MinMax rotation, spin;
    bool twoColours;
  };
  const Case cases[] = {
      {"circle, two colours", ParticleEmitShape::Circle, 0, 0.4f, {0}, {0}, true},
      {"cone, spinning", ParticleEmitShape::Cone, 35, 0.05f, {0, 360}, {-720, 720}, false},
      {"flat cone", ParticleEmitShape::Cone, 0, 0, {0}, {0}, true},
      {"point", ParticleEmitShape::Point, 0, 0, {10}, {-5, 5}, false},
  };
  for (const Case& c : cases) {
    auto& ps = MakeSystem({2, 1, 0});
    ps.transform().SetRotation(Rz(30));
    ps.rateOverTime = 0;
    ps.emitShape = c.shape;
    ps.angle = c.angle;
    ps.radius = c.radius;
    ps.startSpeed = {1, 6};
    ps.startLifetime = {0.5f, 2};
    ps.startSize = {0.2f, 0.3f};
    ps.startRotation = c.rotation;
    ps.angularVelocity = c.spin;
    ps.startColor = Color(1, 0.8f, 0.2f, 1);
    ps.startColor2 = Color(0.6f, 0.1f, 0, 0.5f);
    ps.randomBetweenColors = c.twoColours;
    Random::InitState(77);
    ps.Emit(40);
    const float next = Random::value();
    ASSERT_EQ(ps.particleCount(), 40) << c.name;

    // The same numbers drawn by hand.
    Random::InitState(77);
    auto pick = [](MinMax m) { return m.min == m.max ? m.min : Random::Range(m.min, m.max); };
    for (const ParticleSystem::Particle& p : ps.particles()) {
      if (c.shape == ParticleEmitShape::Circle) {
        Random::Range(0.f, 2 * kPi);
        const float r = c.radius * std::sqrt(Random::value());
        EXPECT_LE(Vec2::Distance(p.position, {2, 1}), r + 1e-4f) << c.name;
      } else if (c.shape == ParticleEmitShape::Cone) {
        Random::Range(-c.angle, c.angle);
        Random::Range(-c.radius, c.radius);
      }
      EXPECT_NEAR(p.velocity.magnitude(), pick(ps.startSpeed), 1e-4f) << c.name;
      EXPECT_EQ(p.lifetime, pick(ps.startLifetime)) << c.name;
      EXPECT_EQ(p.size, pick(ps.startSize)) << c.name;
      EXPECT_EQ(p.rotation, pick(c.rotation)) << c.name;
      EXPECT_EQ(p.angularVelocity, pick(c.spin)) << c.name;
      const Color expected = c.twoColours ? Color::Lerp(ps.startColor, ps.startColor2, Random::value()) : ps.startColor;
      EXPECT_EQ(p.color, expected) << c.name;
    }
    EXPECT_EQ(Random::value(), next) << c.name << ": the burst took another count of numbers";
    // A burst past the maximum draws nothing for the particles it does not make.
    ps.maxParticles = 40;
    Random::InitState(5);
    ps.Emit(10);
    const float untouched = Random::value();
    Random::InitState(5);
    EXPECT_EQ(Random::value(), untouched) << c.name;
    Destroy(&ps.gameObject());
  }
}

TEST_F(Particles, ConeDirectionsFollowTheEmitterAxis) {
  // Directions come from a table: within a hair of the exact angle, around the whole turn and
  // for negative angles.
  for (float axis : {-170.f, -45.f, 0.f, 30.f, 90.f, 181.f, 359.5f}) {
    auto& ps = MakeSystem();
    ps.transform().SetRotation(Rz(axis));
    ps.emitShape = ParticleEmitShape::Cone;
    ps.angle = 60;
    ps.radius = 0;
    ps.rateOverTime = 0;
    ps.startSpeed = 1;
    ps.Emit(200);
    const Vec2 forward{std::cos(axis * kDeg2Rad), std::sin(axis * kDeg2Rad)};
    for (const ParticleSystem::Particle& p : ps.particles()) {
      EXPECT_NEAR(p.velocity.magnitude(), 1, 1e-4f);
      EXPECT_GE(Vec2::Dot(p.velocity, forward), std::cos(60 * kDeg2Rad) - 1e-4f) << "axis " << axis;
    }
    Destroy(&ps.gameObject());
  }
}

}  // namespace
}  // namespace eng::test
