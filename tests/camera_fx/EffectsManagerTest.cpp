#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "camera_fx/EffectsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"

using namespace sh;

namespace {
class EffectsManagerTest : public ::testing::Test {
 protected:
  static eng::EngineConfig Config() {
    eng::EngineConfig c;
    static int n = 0;
    auto dir = std::filesystem::temp_directory_path() / ("fx-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::create_directories(dir);
    c.dataDir = dir.string();
    return c;
  }
  EffectsManagerTest() : engine(Config()) {}
  void Load(const std::string& scene) {
    engine.scenes().LoadSceneNow(scene, [](eng::Scene&) {});
    fx = &EffectsManager::instance();
    for (const char* n : {"click", "purchase", "no-money", "bone-crack", "background-music"}) fx->RegisterSound(n, nullptr);
  }
  eng::Engine engine;
  EffectsManager* fx = nullptr;
};
}  // namespace

TEST_F(EffectsManagerTest, SoundsWaitTheirGapAndTheFirstSecond) {
  Load("Level");
  EXPECT_EQ(fx->PlaySoundOnce("click", {0.05f, 1}), nullptr);  // every sound is silent for the first second
  engine.RunGameSeconds(1.1);
  EXPECT_NE(fx->PlaySoundOnce("bone-crack", {0.15f, 1}, 0.5f), nullptr);
  engine.RunGameSeconds(0.3);
  EXPECT_EQ(fx->PlaySoundOnce("bone-crack", {0.15f, 1}, 0.5f), nullptr);
  engine.RunGameSeconds(0.3);
  EXPECT_NE(fx->PlaySoundOnce("bone-crack", {0.15f, 1}, 0.5f), nullptr);
  EXPECT_EQ(fx->PlaySoundOnce("no-such-sound", {}), nullptr);
}

TEST_F(EffectsManagerTest, MenuAndSoundSwitch) {
  Load("Menu");
  engine.RunGameSeconds(1.1);
  EXPECT_EQ(fx->PlaySoundOnce("click", {0.05f, 1}), nullptr);
  EXPECT_NE(fx->PlaySoundOnce("purchase", {0.035f, 1}), nullptr);
  EXPECT_NE(fx->PlaySoundOnce("no-money", {0.05f, 1}), nullptr);
  eng::Preferences::SetInt("sound-on", 0);
  engine.RunGameSeconds(0.1);
  EXPECT_EQ(fx->PlaySoundOnce("purchase", {0.035f, 1}), nullptr);
  EXPECT_EQ(fx->PlaySoundLoop("background-music", {0.04f, 1}), nullptr);
}

TEST_F(EffectsManagerTest, ParticleKindsKeepTheirInterval) {
  Load("Level");
  const int warm = fx->summonCount(typeid(BloodParticle));
  fx->SummonParticle<BloodParticle>({}, eng::Quat::identity());
  engine.RunGameSeconds(0.5);
  fx->SummonParticle<BloodParticle>({}, eng::Quat::identity());
  EXPECT_EQ(fx->summonCount(typeid(BloodParticle)), warm + 1);
  engine.RunGameSeconds(0.6);
  fx->SummonParticle<BloodParticle>({}, eng::Quat::identity());
  EXPECT_EQ(fx->summonCount(typeid(BloodParticle)), warm + 2);
  // The dust pool is warmed with ten summons, 0.11 s apart.
  engine.RunGameSeconds(1.5);
  EXPECT_GE(fx->summonCount(typeid(DustParticle)), 10);
}
