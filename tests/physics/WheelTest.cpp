// A two-wheel car on raycast wheels: resting on its springs, climbing a slope under motor torque.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/WheelCollider.h"

using namespace eng;
using physics_test::PhysicsTest;

// Puts a car of one rigid body and two wheel children into the physics scene. The wheels are
// components on child objects with no Rigidbody added, so the suspension forces show up as motion
// of the chassis body.
class CarTest : public PhysicsTest {
 protected:
  struct Car {
    Rigidbody* body;
    WheelCollider* rear;
    WheelCollider* front;
  };
  // zDegrees tilts the chassis. The wheels are placed in its local space, so they tilt with it and
  // stay 0.2 below its centre along its own down axis.
  Car MakeCar(Vec3 at, float zDegrees) {
    GameObject& chassis = CreateObject("car");
    chassis.transform().SetPosition(at);
    chassis.transform().SetRotation(Rz(zDegrees));
    chassis.AddComponent<BoxCollider>().SetSize({2.4f, 0.4f, 1});
    auto& rb = chassis.AddComponent<Rigidbody>();
    rb.SetMass(100);
    Car car{&rb, nullptr, nullptr};
    for (float x : {-0.8f, 0.8f}) {
      GameObject& w = CreateObject(x < 0 ? "rear" : "front", &chassis.transform());
      w.transform().SetLocalPosition({x, -0.2f, 0});
      auto& wheel = w.AddComponent<WheelCollider>();
      wheel.SetRadius(0.3f);
      wheel.SetSuspensionDistance(0.3f);
      // The resting test counts on these values: 20000 is the stiffness it divides the load by,
      // and 0.5 puts the rest point halfway along the 0.3 travel, at 0.15.
      wheel.SetSuspensionSpring({20000, 2000, 0.5f});
      wheel.SetMass(10);
      (x < 0 ? car.rear : car.front) = &wheel;
    }
    return car;
  }
};

TEST_F(CarTest, RestsOnItsSuspensionCarryingItsWeight) {
  Ground(0);
  // Chassis bottom at 0.2 + 0.3 + 0.15 (half the travel) + 0.3 above the ground.
  Car car = MakeCar({0, 0.95f, 0}, 0);
  Steps(150);
  EXPECT_TRUE(car.rear->isGrounded());
  EXPECT_TRUE(car.front->isGrounded());
  EXPECT_NEAR(car.body->velocity().magnitude(), 0, 0.01f);
  EXPECT_NEAR(car.body->position().x, 0, 0.01f) << "does not creep";
  WheelHit rear, front;
  ASSERT_TRUE(car.rear->GetGroundHit(rear));
  ASSERT_TRUE(car.front->GetGroundHit(front));
  // Together the wheels must carry 981 N, give or take 5 percent (49 N). How they share it is left
  // open.
  EXPECT_NEAR(rear.force + front.force, 100 * 9.81f, 0.05f * 100 * 9.81f);
  EXPECT_NEAR(rear.point.y, 0, 1e-3f);
  EXPECT_EQ(rear.collider->name(), "ground");
  // Spring sags by weight / stiffness below the rest point at half travel.
  float sag = 100 * 9.81f / 2 / 20000;
  // Each wheel takes 490.5 N, so the sag is about 0.0245 and the body centre settles near 0.3 +
  // 0.1255 + 0.2 = 0.6255, well below its start at 0.95.
  EXPECT_NEAR(car.body->position().y, 0.3f + (0.15f - sag) + 0.2f, 0.01f);
  Vec3 pose;
  Quat turn;
  car.front->GetWorldPose(pose, turn);
  EXPECT_NEAR(pose.y, 0.3f, 0.01f) << "the wheel stands on the ground";
  EXPECT_NEAR(pose.x, 0.8f, 0.01f);
}

TEST_F(CarTest, MotorTorqueDrivesItUpATwentyDegreeSlopeAndItRollsBackWithout) {
  struct Case {
    float torque;
    bool climbs;
  } cases[] = {{150, true}, {0, false}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.torque);
    GameObject& slope = CreateObject("slope");
    // The first slope stays in the scene during the second case. Centres at 100 and 200 keep the
    // 60 long boxes apart.
    slope.transform().SetPosition({x += 100, 0, 0});
    slope.transform().SetRotation(Rz(20));
    slope.AddComponent<BoxCollider>().SetSize({60, 1, 1});
    Vec3 along = Rz(20) * Vec3::right(), up = Rz(20) * Vec3::up();
    // Half the slope's thickness plus the flat test's starting height, measured along the slope's
    // normal so that both wheels start equally far from it.
    Car car = MakeCar(slope.transform().position() + up * (0.5f + 0.95f), 20);
    // Without brakes the car would roll while its springs settle, and the start point would be
    // taken from a moving car.
    car.rear->SetBrakeTorque(1e4f);
    car.front->SetBrakeTorque(1e4f);
    Steps(100);  // settle on the brakes
    EXPECT_NEAR(car.body->velocity().magnitude(), 0, 0.05f) << "brakes hold it on the slope";
    Vec3 start = car.body->position();
    for (WheelCollider* w : {car.rear, car.front}) {
      w->SetBrakeTorque(0);
      w->SetMotorTorque(c.torque);
    }
    Steps(150);
    // Signed distance along the slope: positive is uphill, so one number tells climbing from
    // rolling back.
    float travelled = Vec3::Dot(car.body->position() - start, along);
    if (c.climbs) {
      EXPECT_GT(travelled, 1.5f);
      EXPECT_GT(Vec3::Dot(car.body->velocity(), along), 0.5f);
      EXPECT_GT(car.rear->rpm(), 0);
    } else {
      EXPECT_LT(travelled, -1.5f);
      EXPECT_LT(car.front->rpm(), 0);
    }
    EXPECT_TRUE(car.rear->isGrounded() && car.front->isGrounded());
    EXPECT_NEAR(mathf::DeltaAngle(Z(car.body->rotation()), 20), 0, 3) << "stays on its wheels";
  }
}

TEST_F(CarTest, RemovingAWheelLeavesTheBodyAsItIs) {
  // With no gravity and no ground near, a change in velocity could only come from the wheel's
  // removal, which allows the exact comparison with zero.
  Physics::SetGravity({0, 0, 0});
  Car car = MakeCar({0, 10, 0}, 0);
  float mass = car.body->mass();
  Vec3 com = car.body->worldCenterOfMass();
  // car.front dangles from here on, so only the body is read afterwards.
  engine.DestroyImmediate(car.front);
  Steps(1);
  EXPECT_FLOAT_EQ(car.body->mass(), mass);
  EXPECT_EQ(car.body->worldCenterOfMass(), com);
  EXPECT_EQ(car.body->velocity(), Vec3());
}
