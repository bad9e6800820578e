#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "camera_fx/EffectsManager.h"
#include "content/effects/EffectPrefabs.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/SoundEffects.h"
#include "tests/support/TempDir.h"

using namespace sh;

namespace {
class EffectsManagerTest : public ::testing::Test {
 protected:
  static eng::EngineConfig Config() { return testsupport::FreshDataDirConfig("fx-test"); }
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
  EXPECT_NE(fx->PlaySoundOnce("click", {0.05f, 1}), nullptr);
  // The gap counts from the last play, and the first "play" is at 1 s: 1.1 < 1 + 0.5.
  EXPECT_EQ(fx->PlaySoundOnce("bone-crack", {0.15f, 1}, 0.5f), nullptr);
  engine.RunGameSeconds(0.5);
  EXPECT_NE(fx->PlaySoundOnce("bone-crack", {0.15f, 1}, 0.5f), nullptr);
  // Two requests 0.3 s apart: only the first plays; after the gap the next one does.
  engine.RunGameSeconds(0.3);
  EXPECT_EQ(fx->PlaySoundOnce("bone-crack", {0.15f, 1}, 0.5f), nullptr);
  engine.RunGameSeconds(0.3);
  EXPECT_NE(fx->PlaySoundOnce("bone-crack", {0.15f, 1}, 0.5f), nullptr);
  // Each name keeps its own time: a click right after is not held back by the crack.
  EXPECT_NE(fx->PlaySoundOnce("click", {0.05f, 1}), nullptr);
  EXPECT_EQ(fx->PlaySoundOnce("no-such-sound", {}), nullptr);
}

TEST_F(EffectsManagerTest, MenuAndSoundSwitch) {
  Load("Menu");
  engine.RunGameSeconds(1.1);
  EXPECT_EQ(fx->PlaySoundOnce("click", {0.05f, 1}), nullptr);
  EXPECT_NE(fx->PlaySoundOnce("purchase", {0.035f, 1}), nullptr);
  EXPECT_NE(fx->PlaySoundOnce("no-money", {0.05f, 1}), nullptr);
  for (int off : {0, 2}) {
    eng::Preferences::SetInt("sound-on", off);
    engine.RunGameSeconds(0.1);
    EXPECT_EQ(fx->PlaySoundOnce("purchase", {0.035f, 1}), nullptr) << off;
    EXPECT_EQ(fx->PlaySoundLoop("background-music", {0.04f, 1}), nullptr) << off;
    fx->PlayMusic();
    EXPECT_FALSE(fx->musicPlayer) << off;
  }
  eng::Preferences::SetInt("sound-on", 1);
  EXPECT_NE(fx->PlaySoundOnce("purchase", {0.035f, 1}), nullptr);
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

// ---- Pooled sound players and particles, with the content's templates ----

namespace {
class PooledEffectsTest : public EffectsManagerTest {
 protected:
  void SetUp() override {
    content::RegisterEffectPrefabs();
    Load("Level");
    // One second of silence at 8 kHz.
    fx->RegisterSound("tone", eng::AudioClip::FromSamples("tone", 8000, 1, std::vector<int16_t>(8000, 0)));
    engine.RunGameSeconds(1.1);
  }
  template <class T>
  int CountOf(bool includeInactive = true) {
    return static_cast<int>(eng::Engine::Get().FindObjectsOfType<T>(includeInactive).size());
  }
};
}  // namespace

TEST_F(PooledEffectsTest, OnceSoundsGiveTheirPlayerBackAfterLengthOverPitchAndHalfASecond) {
  // A 1 s clip at pitch 2 takes 0.5 s, plus 0.5 s: the player is free again after 1 s.
  SoundPlayerInstance* player = fx->PlaySoundOnce("tone", {0.5f, 2.f});
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(player->free());
  EXPECT_TRUE(player->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(player->audioSource->pitch(), 2.f);
  EXPECT_FLOAT_EQ(player->audioSource->volume(), 0.5f);
  EXPECT_FALSE(player->audioSource->loop());
  engine.RunGameSeconds(0.9);
  EXPECT_FALSE(player->free());
  // Meanwhile a second play needs a second player.
  SoundPlayerInstance* other = fx->PlaySoundOnce("click", {0.05f, 1});
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, player);
  engine.RunGameSeconds(0.2);
  EXPECT_TRUE(player->free());
  EXPECT_FALSE(player->gameObject().activeSelf());
  // The next play reuses a pooled player instead of making a third.
  SoundPlayerInstance* again = fx->PlaySoundOnce("tone", {0.5f, 1.f});
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again, player);
  EXPECT_EQ(CountOf<SoundPlayerInstance>(), 2);
}

TEST_F(PooledEffectsTest, LoopsAndMusicStayOutOfThePoolUntilPushed) {
  SoundPlayerInstance* loop = fx->PlaySoundLoop("tone", {0.3f, 1});
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(loop->audioSource->loop());
  EXPECT_EQ(loop->audioSource->clip(), fx->sounds["tone"]);
  engine.RunGameSeconds(3);
  EXPECT_FALSE(loop->free());
  loop->Push();
  EXPECT_TRUE(loop->free());

  fx->PlayMusic();
  ASSERT_TRUE(fx->musicPlayer);
  SoundPlayerInstance* music = fx->musicPlayer.get();
  EXPECT_FLOAT_EQ(music->audioSource->volume(), 0.04f);
  fx->PlayMusic();  // started once only
  EXPECT_EQ(fx->musicPlayer.get(), music);
  EXPECT_EQ(std::count_if(fx->playedSounds().begin(), fx->playedSounds().end(),
                          [](const auto& p) { return p.name == "background-music"; }),
            1);
}

TEST_F(PooledEffectsTest, TheDustPoolIsWarmedWithTenParticlesThatReturnAfterTheirLifetime) {
  // Ten summons 0.11 s apart since the start: all ten alive, each its own object.
  EXPECT_EQ(CountOf<DustParticle>(), 10);
  engine.RunGameSeconds(5);
  EXPECT_EQ(CountOf<DustParticle>(false), 0);  // every one back in the pool, inactive
  EXPECT_EQ(CountOf<DustParticle>(), 10);
  // Summoning now reuses one of them.
  fx->SummonParticle<DustParticle>({1, 2, 0}, eng::Quat::identity());
  EXPECT_EQ(CountOf<DustParticle>(), 10);
  EXPECT_EQ(CountOf<DustParticle>(false), 1);
}

// Every particle kind: summoned from its template, placed, running, and back in the pool
// (inactive) after destroyDelay; the next summon reuses the same object.
template <class T>
void CheckParticleCycle(EffectsManager& fx, eng::Engine& engine) {
  SCOPED_TRACE(typeid(T).name());
  T* first = nullptr;
  fx.SummonParticle<T>({3, 4, 0}, eng::Quat::identity(), [&](T& p) { first = &p; });
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->inUse());
  EXPECT_TRUE(first->gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(first->transform().position().x, 3);
  engine.RunGameSeconds(first->destroyDelay - 0.2);
  EXPECT_TRUE(first->inUse());
  engine.RunGameSeconds(0.3);
  EXPECT_FALSE(first->inUse());
  EXPECT_FALSE(first->gameObject().activeSelf());
  T* second = nullptr;
  fx.SummonParticle<T>({-2, 1, 0}, eng::Quat::identity(), [&](T& p) { second = &p; });
  EXPECT_EQ(second, first);
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(first->transform().position().x, -2);
  // The reuse schedules its own return.
  engine.RunGameSeconds(first->destroyDelay + 0.1);
  EXPECT_FALSE(first->gameObject().activeSelf());
}

TEST_F(PooledEffectsTest, EveryParticleKindReturnsToItsPoolAndIsReused) {
  CheckParticleCycle<BloodParticle>(*fx, engine);
  CheckParticleCycle<GearParticle>(*fx, engine);
  CheckParticleCycle<BulletImpactParticle>(*fx, engine);
  CheckParticleCycle<ExplosionParticle>(*fx, engine);
}

TEST_F(PooledEffectsTest, ParticleSystemsPlayOnEveryHandOutAndScaleBySetup) {
  BloodParticle* blood = nullptr;
  fx->SummonParticle<BloodParticle>({}, eng::Quat::identity(), [&](BloodParticle& p) { blood = &p; });
  ASSERT_NE(blood, nullptr);
  ASSERT_TRUE(blood->ps);
  engine.Frame();
  EXPECT_GT(blood->ps->particleCount(), 0);
  const eng::MinMax size = blood->originalSize;
  blood->SetupParticle({1, 1, 0}, eng::Quat::identity(), 0.8f);  // x 0.8 x 2.5 = x 2
  EXPECT_FLOAT_EQ(blood->ps->startSize.max, size.max * 2);
  EXPECT_FLOAT_EQ(blood->ps->startSpeed.min, blood->originalSpeed.min * 2);
  engine.RunGameSeconds(5.1);
  EXPECT_EQ(blood->ps->particleCount(), 0);
  // Handed out again it bursts anew, at the template's size.
  BloodParticle* again = nullptr;
  fx->SummonParticle<BloodParticle>({}, eng::Quat::identity(), [&](BloodParticle& p) { again = &p; });
  ASSERT_EQ(again, blood);
  EXPECT_FLOAT_EQ(blood->ps->startSize.max, size.max);
  engine.Frame();
  EXPECT_GT(blood->ps->particleCount(), 0);
}

TEST_F(PooledEffectsTest, ExplosionsPlayTheirStateWhileActive) {
  ExplosionParticle* boom = nullptr;
  fx->SummonParticle<ExplosionParticle>({}, eng::Quat::identity(), [&](ExplosionParticle& p) { boom = &p; });
  ASSERT_NE(boom, nullptr);
  ASSERT_TRUE(boom->animator);
  EXPECT_TRUE(boom->isActive);
  engine.Frame();
  EXPECT_TRUE(boom->animator->GetCurrentAnimatorStateInfo().IsName("explode"));
  EXPECT_FLOAT_EQ(boom->animator->GetFloat("speed"), 1.f / eng::Time::deltaTime());
  engine.RunGameSeconds(5.1);
  EXPECT_FALSE(boom->isActive);
  EXPECT_FALSE(boom->gameObject().activeSelf());
}

namespace {
// Summons an explosion from its fixed-step call, as a barrel hit during a physics step does.
struct StepSummoner : eng::Component {
  bool armed = false;
  ExplosionParticle* summoned = nullptr;
  void FixedUpdate() override {
    if (!armed) return;
    armed = false;
    EffectsManager::instance().SummonParticle<ExplosionParticle>({3, 0, 0}, eng::Quat::identity(),
                                                                 [&](ExplosionParticle& p) { summoned = &p; });
  }
};
// The animated values of an explosion: each part's scale and colour's alpha.
std::vector<float> PoseOf(ExplosionParticle& boom) {
  std::vector<float> pose;
  for (const char* part : {"Flash", "Core"}) {
    eng::Transform* t = boom.transform().Find(part);
    if (!t) continue;
    pose.push_back(t->localScale().x);
    pose.push_back(t->localScale().y);
    if (auto* sprite = t->gameObject().GetComponent<eng::SpriteRenderer>()) pose.push_back(sprite->color.a);
  }
  return pose;
}
}  // namespace

TEST_F(PooledEffectsTest, AnExplosionSetOffInAPhysicsStepIsDrawnInTheSamePose) {
  // One played out before, so that the pooled one handed out again starts from its last pose.
  ExplosionParticle* before = nullptr;
  fx->SummonParticle<ExplosionParticle>({}, eng::Quat::identity(), [&](ExplosionParticle& p) { before = &p; });
  engine.RunGameSeconds(5.1);
  ASSERT_NE(before, nullptr);
  ASSERT_FALSE(before->isActive);
  auto& summoner = eng::CreateObject("summoner").AddComponent<StepSummoner>();
  ExplosionParticle* outside = nullptr;
  fx->SummonParticle<ExplosionParticle>({}, eng::Quat::identity(), [&](ExplosionParticle& p) { outside = &p; });
  summoner.armed = true;
  engine.Frame(eng::Time::fixedDeltaTime());  // a frame with a physics step in it
  ASSERT_NE(outside, nullptr);
  ASSERT_NE(summoner.summoned, nullptr);
  ASSERT_NE(summoner.summoned, outside);
  const std::vector<float> pose = PoseOf(*outside);
  ASSERT_FALSE(pose.empty());
  EXPECT_EQ(PoseOf(*summoner.summoned), pose);
}

TEST_F(PooledEffectsTest, SummonsOfAKindWaitItsInterval) {
  // Explosions have no interval; bullet impacts 0.01 s; gears 0.1 s.
  const int explosions = fx->summonCount(typeid(ExplosionParticle));
  fx->SummonParticle<ExplosionParticle>({}, eng::Quat::identity());
  fx->SummonParticle<ExplosionParticle>({}, eng::Quat::identity());
  EXPECT_EQ(fx->summonCount(typeid(ExplosionParticle)), explosions + 2);
  EXPECT_EQ(CountOf<ExplosionParticle>(false), 2);
  const int gears = fx->summonCount(typeid(GearParticle));
  fx->SummonParticle<GearParticle>({}, eng::Quat::identity());
  engine.RunGameSeconds(0.05);
  fx->SummonParticle<GearParticle>({}, eng::Quat::identity());
  EXPECT_EQ(fx->summonCount(typeid(GearParticle)), gears + 1);
  engine.RunGameSeconds(0.06);
  fx->SummonParticle<GearParticle>({}, eng::Quat::identity());
  EXPECT_EQ(fx->summonCount(typeid(GearParticle)), gears + 2);
}

TEST_F(PooledEffectsTest, FoundationSoundRequestsReachTheManager) {
  SoundEffects::Play({"click", 0.15f, 1.2f, 0});
  ASSERT_FALSE(fx->playedSounds().empty());
  EXPECT_EQ(fx->playedSounds().back().name, "click");
  EXPECT_FLOAT_EQ(fx->playedSounds().back().settings.pitch, 1.2f);
}
