// The vehicle controller on a small hand-built car: wheel breaking, nitro, engine sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "tests/vehicles/VehicleTestSupport.h"
#include "vehicles/VehicleController.h"

using namespace eng;
using sh::VehicleController;

namespace {

// A two-wheeled car hanging in the air on a kinematic body: the test moves it by hand, so the
// wheels' travel per physics step is exactly what the test says.
struct HandMovedCar {
  GameObject* root = nullptr;
  VehicleController* vc = nullptr;
  Rigidbody* body = nullptr;
  WheelCollider* wheel[2] = {nullptr, nullptr};
  GameObject* loose[2] = {nullptr, nullptr};

  explicit HandMovedCar(float breakDelta, bool withParticle = true) {
    Engine::BuildScope scope;
    root = &CreateObject("Car");
    body = &root->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    vc = &root->AddComponent<VehicleController>();
    vc->maxMotorTorque = 100;
    for (int i = 0; i < 2; ++i) {
      GameObject& w = CreateObject("Wheel" + std::to_string(i), &root->transform());
      w.transform().SetLocalPosition({i == 0 ? -1.f : 1.f, 0, 0});
      wheel[i] = &w.AddComponent<WheelCollider>();
      wheel[i]->SetRadius(0.3f);
      wheel[i]->SetMass(20);
      GameObject& visual = CreateObject("Visual", &w.transform());
      visual.AddComponent<SphereCollider>().SetRadius(0.25f);
      loose[i] = &visual;
      sh::WheelJoint joint;
      joint.wheelCollider = wheel[i];
      joint.wheelCollision = &visual;
      joint.breakVelocityDelta = breakDelta;
      joint.useMotor = i == 0;
      vc->wheels.push_back(joint);
    }
    if (withParticle) {
      GameObject& flame = CreateObject("Nitro", &root->transform());
      auto& ps = flame.AddComponent<ParticleSystem>();
      ps.emissionEnabled = false;  // the flame template starts quiet
      vc->nitroParticle = &ps;
    }
  }

  // One frame of exactly one physics step, with the car moved by `dx` first.
  void Step(float dx) {
    root->transform().Translate({dx, 0, 0});
    Engine::Get().Frame(0.02);
  }
};

struct BreakCounter {
  int count = 0;
  SubscriptionId id;
  BreakCounter() { id = VehicleController::wheelBroken().Subscribe([this](VehicleController&, int) { ++count; }); }
  ~BreakCounter() { VehicleController::wheelBroken().Unsubscribe(id); }
};

}  // namespace

// The travel per step drops from 0.5 to 0.5 - drop; only a drop strictly above the threshold
// breaks the wheels off.
TEST(VehicleController, WheelBreaksOnlyWhenTravelDropsStrictlyMoreThanThreshold) {
  struct Case {
    float drop;
    bool breaks;
  };
  // Binary-exact values so that "exactly the threshold" is exact.
  const Case cases[] = {{0.25f, false}, {0.125f, false}, {0.375f, true}, {0.5f, true}, {-0.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    vehicles_test::TestEngine env;
    HandMovedCar car(0.25f);
    BreakCounter breaks;
    for (int i = 0; i < 5; ++i) car.Step(0.5f);
    ASSERT_EQ(breaks.count, 0) << "steady motion never breaks a wheel";
    car.Step(0.5f - c.drop);
    car.Step(0.5f - c.drop);  // the same travel again: no further drop
    EXPECT_EQ(car.vc->wheels[0].detached, c.breaks);
    EXPECT_EQ(car.vc->wheels[1].detached, c.breaks);
    EXPECT_EQ(breaks.count, c.breaks ? 2 : 0) << "one notice per broken wheel";
  }
}

TEST(VehicleController, ABrokenWheelBecomesAFreeBodyAndIsNeverCheckedAgain) {
  vehicles_test::TestEngine env;
  HandMovedCar car(0.25f);
  BreakCounter breaks;
  for (int i = 0; i < 5; ++i) car.Step(0.5f);
  car.Step(0.f);  // a hard stop
  ASSERT_TRUE(car.vc->wheels[0].detached);
  EXPECT_EQ(breaks.count, 2);

  GameObject* loose = car.loose[0];
  EXPECT_EQ(loose->transform().parent(), nullptr);
  auto* rb = loose->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FLOAT_EQ(rb->mass(), 20.f);
  EXPECT_TRUE(HasFlag(rb->constraints(), RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                                               RigidbodyConstraints::FreezeRotationY));

  // Start and stop again: the detached wheels get no more checks, no torque and no notices.
  car.vc->VehicleInput({1});
  for (int i = 0; i < 5; ++i) car.Step(0.5f);
  car.Step(0.f);
  EXPECT_EQ(breaks.count, 2);
  EXPECT_FALSE(car.vc->wheels[0].wheelCollider) << "the wheel collider is gone";

  car.vc->DetachAllWheels();  // nothing left to detach
  EXPECT_EQ(breaks.count, 2);
}

TEST(VehicleController, DetachAllWheelsFreesEveryWheelOnceWithoutNotice) {
  vehicles_test::TestEngine env;
  HandMovedCar car(0.25f);
  BreakCounter breaks;
  for (int i = 0; i < 3; ++i) car.Step(0.5f);
  // Between physics steps (a dismount): the wheels moved on since their last check.
  car.root->transform().Translate({0.5f, 0, 0});
  car.vc->DetachAllWheels();
  EXPECT_TRUE(car.vc->wheels[0].detached);
  EXPECT_TRUE(car.vc->wheels[1].detached);
  Rigidbody* first = car.loose[0]->GetComponent<Rigidbody>();
  ASSERT_NE(first, nullptr);
  car.vc->DetachAllWheels();
  EXPECT_EQ(car.loose[0]->GetComponents<Rigidbody>().size(), 1u) << "a second call does nothing";
  EXPECT_EQ(breaks.count, 0) << "only an impact tells the dismount arrow";
  Engine::Get().Frame(0.02);
  // Pushed along its last motion (to the right) and spinning.
  EXPECT_GT(first->velocity().x, 1.f);
  EXPECT_GT(first->angularVelocity().z, 0.f);
}

// Nitro fires only at full throttle and only with a flame to show.
TEST(VehicleController, NitroBoostsOnlyAtThrottleExactlyOne) {
  struct Case {
    float throttle;
    bool nitroUsed;
    bool withParticle;
    float torque;
    bool emitting;
  };
  const Case cases[] = {
      {1.f, true, true, 120.f, true},       // boost 1.2
      {0.5f, true, true, 50.f, false},      // half throttle: no boost, flame off
      {0.999f, true, true, 99.9f, false},   // almost full is not full
      {1.f, false, true, 100.f, false},     // nitro not bought
      {1.f, true, false, 100.f, false},     // no flame: no nitro at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.throttle);
    vehicles_test::TestEngine env;
    HandMovedCar car(0.25f, c.withParticle);
    car.vc->nitroUsed = c.nitroUsed;
    car.vc->VehicleInput({c.throttle});
    car.Step(0);
    EXPECT_NEAR(car.vc->currentMotorTorque(), c.torque, 1e-3f);
    EXPECT_NEAR(car.wheel[0]->motorTorque(), c.torque, 1e-3f) << "driven wheel";
    EXPECT_EQ(car.wheel[1]->motorTorque(), 0.f) << "free wheel";
    if (c.withParticle) {
      EXPECT_EQ(car.vc->nitroParticle->isEmitting(), c.emitting);
    }
    EXPECT_TRUE(car.vc->inputWasApplied);
  }
}

TEST(VehicleController, EnableNitroShowsTheFlameWithoutTouchingNitroUsed) {
  vehicles_test::TestEngine env;
  HandMovedCar car(0.25f);
  car.vc->EnableNitro(false);
  EXPECT_FALSE(car.vc->nitroParticle->gameObject().activeSelf());
  car.vc->EnableNitro(true);
  EXPECT_TRUE(car.vc->nitroParticle->gameObject().activeSelf());
  EXPECT_FALSE(car.vc->nitroUsed);
  // A zero throttle never marks the input as applied.
  car.vc->VehicleInput({0});
  EXPECT_FALSE(car.vc->inputWasApplied);
}

// Engine loop: speed mapped through the pitch curve; the "sound-on" switch silences it.
TEST(VehicleController, EngineSoundFollowsSpeedAndHonoursTheSoundSwitch) {
  struct Case {
    int soundOn;
    float speed;
    float curveInput;  // expected argument of the pitch curve; < 0 for silence
  };
  const Case cases[] = {{1, 0.05f, 0.f}, {1, 0.1f, 0.f}, {1, 0.55f, 0.5f}, {1, 1.f, 1.f}, {1, 30.f, 1.f},
                        {0, 30.f, -1.f}};
  const AnimationCurve curve = AnimationCurve::Linear(0, 0.6f, 1, 1.8f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    vehicles_test::TestEngine env;
    Preferences::SetInt("sound-on", c.soundOn);
    GameObject* root;
    VehicleController* vc;
    Rigidbody* rb;
    AudioSource* src;
    {
      Engine::BuildScope scope;
      root = &CreateObject("Car");
      rb = &root->AddComponent<Rigidbody>();
      rb->SetUseGravity(false);
      src = &root->AddComponent<AudioSource>();
      src->SetVolume(1);
      vc = &root->AddComponent<VehicleController>();
      vc->audioSource = src;
      vc->velocityTrackObject = rb;
      vc->pitchCurve = curve;
    }
    EXPECT_EQ(vc->useSound, c.soundOn == 1);
    rb->SetVelocity({c.speed, 0, 0});
    Engine::Get().Frame(0.02);
    if (c.curveInput < 0) {
      EXPECT_EQ(src->volume(), 0.f);
    } else {
      float expected = curve.Evaluate(c.curveInput);
      EXPECT_NEAR(src->pitch(), expected, 1e-4f);
      EXPECT_NEAR(src->volume(), 0.09f * 0.5f * expected, 1e-5f);
    }
  }
}
