#include <gtest/gtest.h>

#include <vector>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "StickmanFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameController.h"
#include "game/RaceStatsManager.h"
#include "tests/support/Pixels.h"

using namespace sh;
using sh::test::StickmanScene;

namespace {

// A stickman dropped from 5 m onto flat ground, as the player would see it.
class DropTest : public StickmanScene {
 protected:
  void SetUp() override {
    AddGameFlow();
    eng::GameObject& ground = test::MakeGround();
    auto& groundSprite = eng::CreateObject("GroundSprite", &ground.transform()).AddComponent<eng::SpriteRenderer>();
    groundSprite.transform().SetLocalPosition({0, -0.5f, 0});
    groundSprite.size = {100, 1};
    groundSprite.color = eng::Color::Hex(0x3B3F46);
    StartGameplay(Spawn({0, 5, 0}, true));
    stats->Initialize();
    engine.Frame();
    // In the air the body follows the stretched stunt pose.
    player->PhysicsAnimation()->PlayNonPhysicsAnimation("stunt_stretch_0", 0.15f);
  }
  eng::Rigidbody& Pelvis() { return *Limb(*player, "spine0").rb; }
  float LowestLimbY() {
    float low = 1e9f;
    for (auto* l : player->PhysicsController()->GetPhysicsLimbs()) low = std::min(low, l->transform().position().y);
    return low;
  }
};

}  // namespace

TEST_F(DropTest, LandsFlashesAndEndsTheRunOnceAfterTwoStillSeconds) {
  bool flashed = false;
  float maxSpeed = 0, lowest = 1e9f;
  StickmanPhysicsController& pc = *player->PhysicsController();
  bool tensedInAir = false, limpOnGround = false;
  for (int frame = 0; frame < 60 * 8 && gc->finishedRuns() == 0; ++frame) {
    engine.Frame();
    for (auto* l : pc.GetPhysicsLimbs()) {
      flashed = flashed || l->flashing();
      maxSpeed = std::max(maxSpeed, l->rb->velocity().magnitude());
    }
    lowest = std::min(lowest, LowestLimbY());
    if (!pc.isGrounded && eng::Time::time() > 0.7) tensedInAir = tensedInAir || pc.jointsFrequencyState() >= JointsFrequencyState::strong_0_joint;
    if (pc.isGrounded) limpOnGround = limpOnGround || pc.jointsFrequencyState() <= JointsFrequencyState::weak_2_joint;
  }
  EXPECT_TRUE(flashed);
  EXPECT_TRUE(tensedInAir);
  EXPECT_TRUE(limpOnGround);
  // Free fall from 5 m is about 10 m/s; nothing may fly off faster than that by much.
  EXPECT_LT(maxSpeed, 16.f);
  // The limbs never sink into the ground by more than a stroke's width.
  EXPECT_GT(lowest, -0.08f);
  ASSERT_EQ(gc->finishedRuns(), 1);
  EXPECT_EQ(gc->gameState(), GameState::after_gameplay);
  EXPECT_GT(player->PhysicsAnimation()->airTime, 0.8f);
  EXPECT_GT(player->PhysicsAnimation()->maxYPos, 5.5f);

  // Sounds came within their rate limits; dust rose where the body hit.
  const auto& played = fx->playedSounds();
  EXPECT_FALSE(played.empty());
  for (size_t i = 0; i < played.size(); ++i)
    for (size_t j = i + 1; j < played.size(); ++j)
      if (played[i].name == played[j].name) {
        EXPECT_GT(played[j].time - played[i].time, 0.5f) << played[i].name;
      }
  EXPECT_GT(fx->summonCount(typeid(DustParticle)), 10);  // the ten warm-up summons and at least one landing

  // At rest: no jitter, and the run is not ended again.
  engine.RunGameSeconds(1.0);
  float rest = 0;
  for (int i = 0; i < 30; ++i) {
    engine.Frame();
    for (auto* l : pc.GetPhysicsLimbs()) rest = std::max(rest, l->rb->velocity().magnitude());
  }
  EXPECT_LT(rest, 0.3f);
  EXPECT_EQ(gc->finishedRuns(), 1);
}

// The drop as a player sees it at 0 s, 0.5 s and 2 s: the black figure is on screen each time
// and falls down the frame, then lies at the bottom. The frames are also saved as PNG to look at
// (SH_SCREENSHOT_DIR, else the temporary folder).
TEST_F(DropTest, FallsDownTheScreenAndIsSeenThroughout) {
  eng::GameObject& camObj = eng::CreateObject("Camera");
  auto& cam = camObj.AddComponent<eng::Camera>();
  camObj.transform().SetPosition({0, 3.5f, -10});
  cam.orthographicSize = 3.9f;
  cam.backgroundColor = eng::Color::Hex(0xDDE9F5);
  eng::RenderDevice* device = eng::RenderDevice::Get();
  ASSERT_NE(device, nullptr);
  const char* env = std::getenv("SH_SCREENSHOT_DIR");
  std::filesystem::path dir = env ? env : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  const double start = eng::Time::time();
  const testsupport::PixelTest limbInk = [](int r, int g, int b) { return r < 60 && g < 60 && b < 60; };
  std::vector<double> rows;
  for (double at : {0.0, 0.5, 2.0}) {
    while (eng::Time::time() - start < at) engine.Frame();
    engine.Frame();
    char name[64];
    std::snprintf(name, sizeof name, "stickman-drop-%.1fs.png", at);
    EXPECT_TRUE(device->SaveScreenshot((dir / name).string()));
    testsupport::Frame frame = testsupport::OwnFrame(device->CaptureFrame());
    ASSERT_TRUE(frame);
    EXPECT_GT(testsupport::CountPixels(frame.get(), limbInk), 400) << "the stickman is drawn at " << at << " s";
    rows.push_back(testsupport::MeanRow(frame.get(), limbInk));
  }
  EXPECT_GT(rows[1], rows[0] + 5) << "he falls down the screen";
  EXPECT_GE(rows[2], rows[1]) << "and ends lower still, on the ground";
}
