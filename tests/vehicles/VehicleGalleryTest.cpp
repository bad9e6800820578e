// A picture of every vehicle with its riders, as the pre-play screen shows it, saved to the build
// folder's vehicle-gallery/ for a look. The check is that the vehicle's own colours are on screen
// and that the wheels' spokes turn with the wheel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "content/vehicles/VehiclePrefabs.h"
#include "content/vehicles/VehicleSeats.h"
#include "content/vehicles/VehicleTuning.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/vehicles/VehicleTestSupport.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleManager.h"
#include "tests/support/Pixels.h"

using namespace eng;

namespace {

// Pixels whose colour is strongly saturated (the vehicles' paint; sky, ground and stickman are not).
int SaturatedPixels(SDL_Surface* s) {
  return testsupport::CountPixels(s, [](int r, int g, int b) {
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    return hi > 120 && hi - lo > 90;
  });
}

class Gallery : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(Gallery, EveryVehicleWithItsRiders) {
  vehicles_test::TestEngine env;
  Preferences::SetInt("use-nitro", 1);  // show the flame where there is one
  Preferences::SetInt("composition-id", GetParam());
  vehicles_test::BuildRunUp(0);
  GameObject& groundLook = CreateObject("GroundLook");
  auto& ground = groundLook.AddComponent<SpriteRenderer>();
  ground.shape = SpriteShape::Rectangle;
  ground.size = {60, 4};
  ground.pivot = {0.5f, 1};
  ground.color = Color::Hex(0x3E4A3D);
  ground.sortingOrder = -100;

  GameObject& managerObject = CreateObject("VehicleManager");
  auto& manager = managerObject.AddComponent<sh::VehicleManager>();
  manager.presets = content::vehicles::VehiclePresets();
  manager.stickmanPlayerTemplate = content::vehicles::RiderPrefab();

  GameObject& camObject = CreateObject("Camera");
  auto& cam = camObject.AddComponent<Camera>();
  cam.backgroundColor = Color::Hex(0xCFE8F7);
  ASSERT_NE(RenderDevice::Get(), nullptr);

  Engine::Get().Frame();
  ASSERT_TRUE(manager.currentVehicle);
  const float height = GetParam() == 4 ? 3.4f : 2.0f;
  cam.orthographicSize = height * 0.75f;
  camObject.transform().SetPosition({0.3f, height * 0.6f, -10});
  // Roll forward a little so the wheels turn and the riders settle.
  const auto& wheel = manager.currentVehicle->wheels.front();
  ASSERT_TRUE(wheel.wheelCollision);
  float spokeAngle = 0, spokeTurn = 0;
  for (int i = 0; i < 40; ++i) {
    manager.currentVehicle->VehicleInput({1});
    Engine::Get().Frame();
    float a = Z(wheel.wheelCollision->transform().rotation());
    if (i > 0) spokeTurn += std::fabs(mathf::DeltaAngle(spokeAngle, a));
    spokeAngle = a;
  }
  Vec3 at = manager.currentVehicle->transform().position();
  camObject.transform().SetPosition({at.x + 0.2f, at.y + height * 0.6f, -10});
  Engine::Get().Frame();

  const std::filesystem::path dir = SH_GALLERY_DIR;
  std::filesystem::create_directories(dir);
  const std::string file = (dir / (std::string(content::vehicles::kVehicleTuning[GetParam()].name) + ".png")).string();
  ASSERT_TRUE(RenderDevice::Get()->SaveScreenshot(file));
  SDL_Surface* frame = RenderDevice::Get()->CaptureFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_GT(SaturatedPixels(frame), 2000) << "the vehicle's paint shows";
  SDL_FreeSurface(frame);
  EXPECT_GT(spokeTurn, 90.f) << "the drawn wheel turns with the simulated one";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, Gallery, ::testing::Range(0, content::vehicles::kVehicleCount),
                         [](const auto& info) { return content::vehicles::VehiclePrefab(info.param).name; });
