// A picture of every particle kind shortly after it was summoned, saved to the build folder's
// effects-gallery/ for a look. The check is that each kind puts its own colours on screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "camera_fx/EffectsManager.h"
#include "content/effects/EffectPrefabs.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Pixels.h"

using namespace sh;

namespace {

using testsupport::CountPixels;
using testsupport::PixelTest;

// Runs one parameterised test per table row, where a row holds the summoning call, the moment and
// zoom of the picture, and a colour test with its least pixel count. The test builds a new engine,
// effects manager and camera, lets the scene settle, summons the effect and steps frames until the
// moment is reached. It then saves a screenshot and counts the matching pixels in a captured
// frame.
struct Shot {
  const char* name;
  std::function<void(EffectsManager&)> summon;
  float at;         // seconds after the summon
  float viewSize;   // camera half-height
  PixelTest looks;  // a pixel of the kind's own colour
  int minPixels;
};

class EffectsGallery : public ::testing::TestWithParam<Shot> {};

// A quarter turn about z, taking the x axis to the y axis.
const eng::Quat kUp = eng::Quat::Euler(0, 0, 90);

// Each pixel count belongs to its row's view size: doubling viewSize leaves a shape about a
// quarter of its pixels, so the two change together.
const Shot kShots[] = {
    {"blood", [](EffectsManager& fx) { fx.SummonParticle<BloodParticle>({0, -1, 0}, kUp); }, 0.25f, 1.5f,
     [](int r, int g, int b) { return r > 100 && g < 50 && b < 50; }, 150},
    {"dust", [](EffectsManager& fx) { fx.SummonParticle<DustParticle>({0, -1, 0}, kUp); }, 0.3f, 1.5f,
     [](int r, int g, int b) { return r > 140 && r < 200 && std::abs(r - g) < 20 && b < r - 8 && b > 100; }, 1500},
    {"gears", [](EffectsManager& fx) { fx.SummonParticle<GearParticle>({0, 0, 0}, eng::Quat::Euler(0, 45, 0)); },
     0.15f, 1.5f, [](int r, int g, int b) { return r < 100 && std::abs(r - g) < 20 && b < 130 && b >= r; }, 150},
    {"bullet-impact", [](EffectsManager& fx) { fx.SummonParticle<BulletImpactParticle>({-1, 0, 0}, eng::Quat::identity()); },
     0.08f, 1.0f, [](int r, int g, int b) { return r > 220 && g > 120 && b < 140; }, 60},
    {"explosion", [](EffectsManager& fx) { fx.SummonParticle<ExplosionParticle>({0, 0, 0}, eng::Quat::identity()); },
     0.2f, 3.0f, [](int r, int g, int b) { return r > 200 && g > 60 && g < 200 && b < 90; }, 1500},
    // Later the fire is out and the smoke rises.
    {"explosion-smoke", [](EffectsManager& fx) { fx.SummonParticle<ExplosionParticle>({0, -1, 0}, eng::Quat::identity()); },
     1.0f, 3.0f, [](int r, int g, int b) { return r < 150 && std::abs(r - g) < 12 && std::abs(g - b) < 12; }, 3000},
};

}  // namespace

TEST_P(EffectsGallery, EachKindShowsItsLook) {
  const Shot& shot = GetParam();
  eng::EngineConfig config;
  // The process id keeps test processes running at the same time out of each other's data folder.
  auto data = std::filesystem::temp_directory_path() / ("fx-gallery-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  config.dataDir = data.string();
  eng::Engine engine(config);
  content::RegisterEffectPrefabs();
  EffectsManager& fx = content::BuildEffectsManager();

  eng::GameObject& camObj = eng::CreateObject("Camera");
  camObj.transform().SetPosition({0, 0, -10});
  auto& cam = camObj.AddComponent<eng::Camera>();
  cam.orthographicSize = shot.viewSize;
  // This sky, (221, 233, 245), fails every colour test in the table, so bare background adds
  // nothing to a count. A new colour here or a new row has to keep that.
  cam.backgroundColor = eng::Color::Hex(0xDDE9F5);
  // A strip of ground below, as in a level.
  auto& ground = eng::CreateObject("Ground").AddComponent<eng::SpriteRenderer>();
  // Position and height both scale with viewSize, so the strip takes the same share of the picture
  // at every zoom.
  ground.transform().SetPosition({0, -shot.viewSize, 0});
  ground.size = {40, shot.viewSize * 0.5f};
  ground.color = eng::Color::Hex(0x3B3F46);
  ground.sortingOrder = -10;

  eng::RenderDevice* device = eng::RenderDevice::Get();
  ASSERT_NE(device, nullptr);
  engine.RunGameSeconds(1.2);  // past the warm-up's first summons and the first second
  shot.summon(fx);
  // Measured in game time from the summon, the wait ends on the first frame at or past shot.at, so
  // the picture can be up to a frame late.
  const double start = eng::Time::time();
  while (eng::Time::time() - start < shot.at) engine.Frame();

  std::filesystem::path dir = SH_FX_GALLERY_DIR;
  std::filesystem::create_directories(dir);
  // A failed save is reported but does not stop the test, so the colours are still checked.
  EXPECT_TRUE(device->SaveScreenshot((dir / (std::string(shot.name) + ".png")).string()));
  SDL_Surface* frame = device->CaptureFrame();
  ASSERT_NE(frame, nullptr);
  // EXPECT rather than ASSERT, since a failed ASSERT would return before the surface is freed.
  EXPECT_GE(CountPixels(frame, shot.looks), shot.minPixels) << shot.name;
  SDL_FreeSurface(frame);
}

INSTANTIATE_TEST_SUITE_P(Particles, EffectsGallery, ::testing::ValuesIn(kShots),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "bullet-impact" becomes "bullet_impact"; the PNG keeps the
                           // hyphen.
                           std::string n = info.param.name;
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });
