/*
 * Drives a stickman player with hand-made collision and bullet arguments and reads the results
 * from recorded sounds, summoned particles, race statistics, health and torn joints. The fixture
 * puts one initialized player into a running game, and its helper delivers pelvis contacts of a
 * chosen strength straight to the player's handler, with no physics contact needed. Sound and
 * particle records grow through a test, so the checks compare against counts taken beforehand.
 * Game time must pass between some hits, because recent ones can silence later ones.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "StickmanFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/HingeJoint.h"
#include "game/GameController.h"
#include "game/RaceStatsManager.h"

using namespace sh;
using sh::test::StickmanScene;

namespace {
class PlayerTest : public StickmanScene {
 protected:
  void SetUp() override {
    // Must come first: it fills gc, which StartGameplay dereferences, and fx, which Played reads.
    AddGameFlow();
    StickmanPlayer& p = Spawn({0, 0, 0}, false);
    p.PhysicsAnimation()->Initialize();
    p.HandleEvents();
    p.PhysicsController()->collisionDamageParameters.minCollisionDamageThreshold = 100;
    StartGameplay(p);
    engine.RunGameSeconds(1.6);  // past the start-up silence plus the 0.5 s gap
  }
  // A contact of raw measure `raw` on the player's pelvis.
  void Hit(float raw, StickmanPlayer* who = nullptr) {
    // Without an explicit target the hit goes to the player given to StartGameplay.
    StickmanPlayer& p = who ? *who : *player;
    CollisionDamageArgs a;
    // The damage measure is speed times impulse times 5, so with a unit impulse a speed of raw / 5
    // gives back raw: 20 becomes 4 * 1 * 5 = 20.
    a.collision.relativeVelocity = {raw / 5, 0, 0};
    a.collision.impulse = {0, 1, 0};
    a.collision.contacts.push_back({{1, 0, 0}, {0, 1, 0}});
    p.OnLimbCollisionDamage(a, *p.PhysicsController()->GetLimb("spine0"));
  }
  // Counts plays since the engine started whose name begins with the prefix, so "scream" covers
  // scream_0, scream_2 and scream_3.
  int Played(const std::string& prefix) const {
    return static_cast<int>(std::count_if(fx->playedSounds().begin(), fx->playedSounds().end(),
                                          [&](auto& s) { return s.name.rfind(prefix, 0) == 0; }));
  }
};
}  // namespace

TEST_F(PlayerTest, CollisionSoundsByStrength) {
  struct Case {
    float raw;
    bool impact1, scream;
  };
  // With min 100: a = 3 * raw. 11 -> only the random impact; 20 -> "impact_1" too; 40 -> a scream.
  for (const Case& c : {Case{11, false, false}, Case{20, true, false}, Case{40, true, true}}) {
    // The three strengths give a = 33, 60 and 120.
    const size_t before = fx->playedSounds().size();
    const int screams = Played("scream");
    Hit(c.raw);
    std::vector<std::string> names;
    for (size_t i = before; i < fx->playedSounds().size(); ++i) names.push_back(fx->playedSounds()[i].name);
    const bool hasImpact1 = std::count(names.begin(), names.end(), "impact_1") > 0;
    EXPECT_FALSE(names.empty()) << c.raw;
    // The random impact may itself be "impact_1"; the explicit one adds a second sound only otherwise.
    if (c.impact1) EXPECT_TRUE(hasImpact1) << c.raw;
    else EXPECT_EQ(names.size(), 1u) << c.raw;
    EXPECT_EQ(Played("scream") > screams, c.scream) << c.raw;
    // Longer than the 0.5 s gap, so the next case is not silenced by this one.
    engine.RunGameSeconds(0.6);
  }
  EXPECT_EQ(fx->summonCount(typeid(DustParticle)) > 0, true);
}

TEST_F(PlayerTest, HardHitsCloseTogetherScreamOnce) {
  const int screams = Played("scream");
  Hit(100);
  // Still inside the 0.5 s gap, so the second hit is as hard as the first but adds no scream.
  engine.RunGameSeconds(0.3);
  Hit(100);
  EXPECT_EQ(Played("scream") - screams, 1);
}

TEST_F(PlayerTest, FracturesCountOnlyForTheGamesPlayer) {
  // The two strengths bracket the fracture limit: 501 counts and 499 does not.
  Hit(501);
  EXPECT_EQ(stats->currentRaceStats.fracturesCount, 1);
  Hit(499);
  EXPECT_EQ(stats->currentRaceStats.fracturesCount, 1);
  // This one is never made the controller's player, so even a hit of 800 leaves the statistics
  // alone.
  StickmanPlayer& other = Spawn({5, 0, 0}, false);
  other.PhysicsAnimation()->Initialize();
  Hit(800, &other);
  EXPECT_EQ(stats->currentRaceStats.fracturesCount, 1);
  // Before the run starts contacts do nothing at all.
  gc->SetGameState(GameState::before_gameplay);
  const size_t played = fx->playedSounds().size();
  // Waits out the sound gap, so that the silence checked below comes from the game state and not
  // from earlier hits.
  engine.RunGameSeconds(0.6);
  Hit(900);
  EXPECT_EQ(stats->currentRaceStats.fracturesCount, 1);
  EXPECT_EQ(fx->playedSounds().size(), played);
}

TEST_F(PlayerTest, BloodOnlyWhenEnabled) {
  const int blood = fx->summonCount(typeid(BloodParticle));
  Hit(450);
  EXPECT_EQ(fx->summonCount(typeid(BloodParticle)), blood);
  eng::Preferences::SetInt("blood-enabled", 1);
  engine.RunGameSeconds(1.1);
  Hit(300);
  EXPECT_EQ(fx->summonCount(typeid(BloodParticle)), blood);
  // Follows the 300 hit with no wait: a contact too weak for blood does not hold back the next
  // one.
  Hit(450);
  EXPECT_EQ(fx->summonCount(typeid(BloodParticle)), blood + 1);
}

TEST_F(PlayerTest, BulletDamageAndDeathOnce) {
  player->SetHealth(100);
  BulletDamageArgs b;
  b.damage = 1;
  // A protection of 1 leaves the damage undivided: the head shot takes 75 of the 100.
  player->abilityProtectionPercent = 1;
  player->OnLimbBulletDamage(b, *player->PhysicsController()->GetLimb("head"));
  EXPECT_FLOAT_EQ(player->health(), 25);
  // With the outfit protection at 1 the same shot takes 15, a fifth of 75, leaving 10.
  player->bulletDamageOutfitProtectionPercent = 1;
  player->OnLimbBulletDamage(b, *player->PhysicsController()->GetLimb("head"));
  EXPECT_FLOAT_EQ(player->health(), 10);

  // Every death tears limbs loose here, so a second death would tear more.
  player->chanceToSplitLimbs = 1;
  auto jointsLeft = [&] {
    int n = 0;
    for (auto* l : player->PhysicsController()->GetPhysicsLimbs()) n += l->hj ? 1 : 0;
    return n;
  };
  int deaths = 0;
  for (int blow = 0; blow < 3; ++blow) {
    const int before = jointsLeft();
    player->SetHealth(-5);
    engine.Frame();  // torn joints go at the end of the frame
    // Adds 1 only for a blow that removed joints, however many went.
    deaths += jointsLeft() < before;
    EXPECT_EQ(player->playerState, StickmanPlayerState::dead) << blow;
  }
  EXPECT_EQ(deaths, 1);
}

TEST_F(PlayerTest, NonPositiveProtectionIsReportedAndTreatedAsOne) {
  // Has to exist before the prefab is instantiated, since the report is made during that call.
  eng::LogCapture log;
  eng::Prefab p{"Stickman", [](eng::GameObject& root) {
                  BuildStickman(root).abilityProtectionPercent = 0;
                }};
  StickmanPlayer& s = *eng::Instantiate(p, {8, 0, 0}).GetComponent<StickmanPlayer>();
  EXPECT_EQ(log.Count("abilityProtectionPercent"), 1);
  s.PhysicsAnimation()->Initialize();
  s.SetHealth(100);
  BulletDamageArgs b;
  b.damage = 1;
  s.OnLimbBulletDamage(b, *s.PhysicsController()->GetLimb("head"));
  // The same 75 is lost as with a protection of 1.
  EXPECT_FLOAT_EQ(s.health(), 25);
  EXPECT_EQ(log.Count("abilityProtectionPercent"), 1);
}

TEST_F(PlayerTest, DeathTearsFourLimbsLoose) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    // Seeding before each spawn makes the choice of torn limbs repeatable.
    eng::Random::InitState(seed);
    StickmanPlayer& s = Spawn({10, 0, 0}, false);
    s.PhysicsAnimation()->Initialize();
    s.SetHealth(0);
    // The root limb has no joint of its own, so when it is among the four chosen only three joints
    // tear.
    const bool rootLoose = s.tornJoints() == 3;
    EXPECT_TRUE(s.tornJoints() == 4 || rootLoose) << seed;
    engine.Frame();
    int joints = 0;
    for (auto* l : s.PhysicsController()->GetPhysicsLimbs()) joints += l->hj ? 1 : 0;
    // 14 limbs less the root make 13 joints, so four torn leave 9 and three leave 10.
    EXPECT_EQ(joints, 13 - s.tornJoints()) << seed;
  }
}

TEST_F(PlayerTest, ZeroMaxHealthDiesAtSetUp) {
  eng::Prefab p{"Stickman", [](eng::GameObject& root) {
                  StickmanPlayer& s = BuildStickman(root, {true});
                  // Set while the prefab is being built, so set-up already sees it; the test
                  // itself never calls SetHealth.
                  s.maxHealth = 0;
                }};
  StickmanPlayer& s = *eng::Instantiate(p, {12, 3, 0}).GetComponent<StickmanPlayer>();
  engine.Frame();
  EXPECT_EQ(s.playerState, StickmanPlayerState::dead);
  EXPECT_GT(s.tornJoints(), 0);
}
