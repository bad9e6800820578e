// The five vehicle templates on their own: how they are put together. How they drive, with their
// riders, is in VehicleDriveTest.
#include <gtest/gtest.h>

#include <set>

#include "content/vehicles/VehiclePrefabs.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "tests/vehicles/VehicleTestSupport.h"
#include "vehicles/VehicleController.h"

using namespace eng;
using sh::VehicleController;

namespace {

// Checks how each vehicle template is assembled, without driving it. The suite at the end runs the
// one test for every id from 0 to kVehicleCount - 1. Each run first creates a TestEngine, then has
// Spawn place a copy of the template in it, and reads the parts off the copy's VehicleController.
class Template : public ::testing::TestWithParam<int> {};

// The template must carry a VehicleController on its root object, because the result is
// dereferenced at once.
VehicleController& Spawn(int id) {
  GameObject& o = Instantiate(content::vehicles::VehiclePrefab(id), {0, 0.05f, 0});
  return *o.GetComponent<VehicleController>();
}

}  // namespace

TEST_P(Template, IsAVehicleRidersCanSitOn) {
  vehicles_test::TestEngine env;
  VehicleController& v = Spawn(GetParam());
  ASSERT_EQ(v.wheels.size(), 2u);
  // A set, so two wheels sharing one loose object would leave a single entry and fail the size
  // check after the loop.
  std::set<GameObject*> loose;
  bool driven = false;
  for (const auto& w : v.wheels) {
    // Fatal checks, since the lines below dereference both pointers.
    ASSERT_TRUE(w.wheelCollider);
    ASSERT_TRUE(w.wheelCollision);
    EXPECT_EQ(w.wheelCollider->transform().GetChild(0), &w.wheelCollision->transform()) << "the visual is the loose wheel";
    EXPECT_FLOAT_EQ(w.breakVelocityDelta, 0.3f);
    loose.insert(w.wheelCollision.get());
    // One driven wheel is enough, whether front or rear.
    driven = driven || w.useMotor;
  }
  EXPECT_EQ(loose.size(), 2u);
  EXPECT_TRUE(driven);
  EXPECT_GT(v.maxMotorTorque, 0);
  ASSERT_NE(v.GetPart(content::vehicles::kBodyPart), nullptr);
  EXPECT_NE(v.GetPart(content::vehicles::kBodyPart)->partObject->GetComponent<Rigidbody>(), nullptr);
  EXPECT_TRUE(v.followRoot && v.rootPositionHolder && v.cameraFollowTarget && v.audioSource && v.velocityTrackObject);
  // Nitro where the shop sells it: the motorbike, the go-kart and the truck.
  EXPECT_EQ(static_cast<bool>(v.nitroParticle), GetParam() >= 2);
  if (v.nitroParticle) {
    EXPECT_FALSE(v.nitroParticle->gameObject().activeSelf()) << "hidden until bought";
  }
}

// The lambda names each case after its template, so those names must be unique and valid as test
// names.
INSTANTIATE_TEST_SUITE_P(Vehicles, Template, ::testing::Range(0, content::vehicles::kVehicleCount),
                         [](const auto& info) { return content::vehicles::VehiclePrefab(info.param).name; });
