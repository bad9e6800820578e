// Hazards, boosters and water with real stickmen: barrels (impact, bullets, shields, chains,
// damage fall-off), fire spreading, the piston, the speed-up zone, floating, flames going out and
// the splashing surface.
#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "content/objects/ObjectArt.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "levels/Buoyancy.h"
#include "levels/ExplosiveBarrel.h"
#include "levels/FireSpreadable.h"
#include "levels/Level10Water.h"
#include "levels/Piston.h"
#include "levels/SpeedUp.h"
#include "levels/WaterDeformator2D.h"
#include "tests/objects/ObjectScene.h"

using namespace objects_test;

namespace {

class HazardsTest : public ObjectScene {
 protected:
  // Explosion damage each limb of `p` received.
  std::vector<float>* RecordExplosions(sh::StickmanPlayer& p) {
    auto* got = new std::vector<float>;
    recorded_.emplace_back(got);
    p.PhysicsController()->OnLimbOtherDamage.Subscribe([got](const sh::OtherDamageArgs& a, sh::StickmanPhysicsLimb&) {
      if (a.type == typeid(sh::ExplosionDamageArgs)) got->push_back(std::any_cast<sh::ExplosionDamageArgs>(a.argValue).damage);
    });
    return got;
  }
  std::vector<std::unique_ptr<std::vector<float>>> recorded_;
};

}  // namespace

TEST_F(HazardsTest, BarrelSetOffOnlyByAFastEnoughHitOrABullet) {
  struct Case {
    const char* what;
    float speed;
    bool stickmanLayer;
    bool explodes;
  };
  const Case cases[] = {
      {"hit faster than the minimum", 5.01f, true, true},
      {"hit at exactly the minimum", 5.f, true, false},
      {"fast hit from a layer outside the start mask", 20.f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sh::ExplosiveBarrel& barrel = content::objects::BuildExplosiveBarrel({0, 0, 0});
    auto& hitter = eng::CreateObject("Hitter");
    hitter.SetLayer(c.stickmanLayer ? sh::StickmanLayer() : content::objects::ShieldLayer());
    eng::Collision hit;
    hit.gameObject = &hitter;
    hit.relativeVelocity = {c.speed, 0, 0};
    barrel.OnCollisionEnter(hit);
    EXPECT_EQ(barrel.detonated, c.explodes);
    eng::Destroy(&hitter);
    if (!barrel.detonated) eng::Destroy(&barrel.gameObject());
    engine.Frame();
  }
  sh::ExplosiveBarrel& shot = content::objects::BuildExplosiveBarrel({0, 0, 0});
  shot.GetCollisionDamage({});
  shot.GetOtherDamage({});
  EXPECT_FALSE(shot.detonated);
  shot.GetBulletDamage({});
  EXPECT_TRUE(shot.detonated);
}

TEST_F(HazardsTest, DamageFallsLinearlyToTheRadius) {
  sh::ExplosiveBarrel& barrel = content::objects::BuildExplosiveBarrel({0, 0, 0});
  barrel.explosionRadius = 4;
  barrel.explosionDamage = 5;
  const float expected[][2] = {{0, 5}, {1, 3.75f}, {2, 2.5f}, {4, 0}, {6, 0}};
  for (auto [d, dmg] : expected) EXPECT_FLOAT_EQ(barrel.DamageAt(d).damage, dmg) << d;
  EXPECT_FLOAT_EQ(barrel.DamageAt(1).mainDamage, 5);
  EXPECT_FLOAT_EQ(barrel.DamageAt(1).distance, 1);
}

TEST_F(HazardsTest, ShieldedStickmanTakesNothingButTheBarrelBehindTheWallStillGoesOff) {
  Ground();
  // Stickman A in the open, stickman B behind a wall, a barrel behind the same wall within the
  // chain radius and one beyond the chain radius.
  sh::StickmanPlayer& open = Ragdoll({-2.5f, 0, 0});
  sh::StickmanPlayer& hidden = Ragdoll({3, 0, 0});
  content::objects::BuildShieldWall({1.4f, 0, 0}, {0.5f, 4});
  sh::ExplosiveBarrel& first = content::objects::BuildExplosiveBarrel({0, 0, 0});
  sh::ExplosiveBarrel& behind = content::objects::BuildExplosiveBarrel({2.4f, 0, 0});
  sh::ExplosiveBarrel& far = content::objects::BuildExplosiveBarrel({6, 0, 0});
  engine.Frame();
  std::vector<float>* openHits = RecordExplosions(open);
  std::vector<float>* hiddenHits = RecordExplosions(hidden);
  eng::Ref<sh::ExplosiveBarrel> farRef(&far);
  first.Detonate();
  EXPECT_TRUE(behind.detonated) << "the chain ignores shields";
  // `behind` (at 2.4) reaches the far barrel at 3.6 > its chain radius 3: it stays.
  EXPECT_FALSE(far.detonated);
  EXPECT_FALSE(openHits->empty());
  for (float d : *openHits) EXPECT_GT(d, 0.f);
  // The hidden stickman stands beside the second barrel, behind the wall from the first: only the
  // second one's explosion reaches him, one notice per limb at most.
  EXPECT_GT(hiddenHits->size(), 0u);
  EXPECT_LE(hiddenHits->size(), 14u);
  EXPECT_GT(Limb(open, "spine1").rb->velocity().magnitude(), 1.f);
  engine.Frame();
  EXPECT_TRUE(farRef);
  fx->soundsPlayDelays["explosion"] = -100;
  RunSeconds(0.15);
  Screenshot("barrels", {1.5f, 2, 0}, 4);
}

TEST_F(HazardsTest, WallAloneShieldsAStickmanCompletely) {
  Ground();
  sh::StickmanPlayer& hidden = Ragdoll({3, 0, 0});
  content::objects::BuildShieldWall({1.5f, 0, 0}, {0.5f, 4});
  sh::ExplosiveBarrel& barrel = content::objects::BuildExplosiveBarrel({0, 0, 0});
  engine.Frame();
  engine.Frame();
  std::vector<float>* hits = RecordExplosions(hidden);
  std::vector<eng::Vec3> before;
  for (auto* l : hidden.PhysicsController()->GetPhysicsLimbs()) before.push_back(l->rb->velocity());
  barrel.Detonate();
  EXPECT_TRUE(hits->empty());
  auto limbs = hidden.PhysicsController()->GetPhysicsLimbs();
  for (size_t i = 0; i < limbs.size(); ++i) EXPECT_NEAR((limbs[i]->rb->velocity() - before[i]).magnitude(), 0, 1e-4f);
}

TEST_F(HazardsTest, ChainRunsWithinTheChainRadiusAndNoFurther) {
  Ground();
  // Barrels 2.5 apart chain one to the next; the last one stands 3.5 beyond.
  std::vector<sh::ExplosiveBarrel*> row;
  for (float x : {0.f, 2.5f, 5.f, 7.5f, 11.f}) row.push_back(&content::objects::BuildExplosiveBarrel({x, 0, 0}));
  engine.Frame();
  row.front()->Detonate();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(row[static_cast<size_t>(i)]->detonated) << i;
  EXPECT_FALSE(row.back()->detonated);
  EXPECT_EQ(fx->summonCount(typeid(sh::ExplosionParticle)), 4);
}

// A blast throws a stickman beside it as a whole: its light limbs (a forearm weighs a ninth of
// the chest) are not shot off on their own, alone or when several barrels go off around him.
TEST_F(HazardsTest, BlastThrowsAStickmanBesideItWithoutShootingOffItsLimbs) {
  struct Case {
    const char* what;
    std::vector<eng::Vec3> barrels;  // the base of each barrel; the first is set off
  };
  const Case cases[] = {
      {"one barrel beside him", {{0.9f, 0, 0}}},
      {"a barrel either side and one beyond in the chain", {{-0.9f, 0, 0}, {0.9f, 0, 0}, {2.4f, 0, 0}}},
      {"a pile of seven barrels, four below and three on top",
       {{0.9f, 0, 0}, {1.8f, 0, 0}, {2.7f, 0, 0}, {3.6f, 0, 0}, {1.35f, 1.12f, 0}, {2.25f, 1.12f, 0}, {3.15f, 1.12f, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::GameObject& ground = Ground(-30, 30);
    sh::StickmanPlayer& p = Ragdoll({0, 0, 0});
    std::vector<sh::ExplosiveBarrel*> barrels;
    for (eng::Vec3 at : c.barrels) barrels.push_back(&content::objects::BuildExplosiveBarrel(at));
    engine.Frame();
    auto limbs = p.PhysicsController()->GetPhysicsLimbs();
    float fastest = 0;
    std::string fastestLimb;
    auto watch = [&] {
      for (auto* l : limbs)
        if (const float v = l->rb->velocity().magnitude(); v > fastest) {
          fastest = v;
          fastestLimb = l->GetLimbName();
        }
    };
    barrels.front()->Detonate();
    for (auto* b : barrels) EXPECT_TRUE(b->detonated);
    watch();  // as the blast leaves them, before the step's solver holds the joints together
    // The stickman as a whole leaves at the speed of his centre of mass.
    eng::Vec3 momentum{};
    float mass = 0;
    for (auto* l : limbs) {
      momentum = momentum + l->rb->velocity() * l->rb->mass();
      mass += l->rb->mass();
    }
    const float thrown = (momentum / mass).magnitude();
    for (int i = 0; i < 50; ++i) {
      engine.Frame();
      watch();
    }
    EXPECT_LT(fastest, 200.f) << fastestLimb;
    // The blast still throws him, and the more barrels the harder.
    EXPECT_GT(thrown, 10.f);
    eng::Destroy(&p.gameObject());
    eng::Destroy(&ground);
    engine.Frame();
  }
}

TEST_F(HazardsTest, BlastPushIsCutAtTheFastestABlastSendsABodyOff) {
  sh::ExplosiveBarrel& barrel = content::objects::BuildExplosiveBarrel({0, 0, 0});
  eng::GameObject& o = eng::CreateObject("Body");
  auto& rb = o.AddComponent<eng::Rigidbody>();
  rb.SetMass(0.5f);
  rb.SetUseGravity(false);
  struct Case {
    const char* what;
    float limit;
    eng::Vec3 velocity, push;
    float speedAfter;  // -1: the push is kept whole
  };
  const Case cases[] = {
      {"a push below the limit is whole", 40, {0, 0, 0}, {10, 0, 0}, -1},
      {"a push at rest beyond the limit reaches it", 40, {0, 0, 0}, {50, 0, 0}, 40},
      {"a push across the motion reaches the limit", 40, {30, 0, 0}, {0, 30, 0}, 40},
      {"a body faster than the limit gets no faster", 40, {50, 0, 0}, {10, 0, 0}, 50},
      {"a push that slows a fast body is whole", 40, {50, 0, 0}, {-10, 0, 0}, -1},
      {"no limit", 0, {0, 0, 0}, {500, 0, 0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    barrel.maxBlastSpeed = c.limit;
    rb.SetVelocity(c.velocity);
    const eng::Vec3 got = barrel.LimitedPush(rb, c.push);
    if (c.speedAfter < 0) {
      EXPECT_EQ(got, c.push);
    } else {
      EXPECT_NEAR((c.velocity + got / rb.mass()).magnitude(), c.speedAfter, 1e-3f);
      // Cut, never turned.
      if (got.sqrMagnitude() > 0) {
        EXPECT_NEAR(eng::Vec3::Dot(got.normalized(), c.push.normalized()), 1, 1e-5f);
      }
    }
  }
}

TEST_F(HazardsTest, FireSpreadsOnContactFromABurningStickman) {
  Ground();
  sh::StickmanPlayer& burning = ThrowPlayer({-3, 0.5f, 0}, {9, 2, 0});
  ASSERT_EQ(sh::FireSpreadable::Ignite(burning, 3, &content::objects::Flame()), 3);
  sh::StickmanPlayer& bystander = Ragdoll({1, 0, 0});
  sh::FireSpreadable& spread = content::objects::AddFireSpreading(bystander);
  ASSERT_TRUE(RunUntil([&] { return sh::FireSpreadable::AnyLimbIgnited(bystander); }, 3));
  EXPECT_EQ(static_cast<int>(bystander.gameObject().GetComponentsInChildren<sh::FireFX>().size()), 3);
  // Burning already: it catches fire only once.
  spread.OnLimbCollisionDamage({{}, {}, &Limb(burning, "spine1").gameObject()}, Limb(bystander, "head"));
  EXPECT_EQ(static_cast<int>(bystander.gameObject().GetComponentsInChildren<sh::FireFX>().size()), 3);
  RunSeconds(0.3);
  Screenshot("fire-spreading", {0, 1, 0}, 2.5f);
}

TEST_F(HazardsTest, PistonPunchesOnceForTwoQuickHitsAndReturnsAfterThreeSeconds) {
  Ground();
  sh::Piston& piston = content::objects::BuildPiston({6, 1.2f, 0}, 180);
  RunSeconds(1.2);
  const float rest = piston.pistonHead->position().x;
  piston.OnPistonHeadCollision();
  const double punchedAt = eng::Time::time();
  RunSeconds(0.3);
  piston.OnPistonHeadCollision();
  EXPECT_EQ(piston.punches(), 1);
  RunSeconds(0.5);
  EXPECT_LT(piston.pistonHead->position().x, rest - 2.5f) << "punched out toward the run-up";
  // The rod reaches from base to head.
  const float reach = (piston.pistonHeadT->position() - piston.pistonBaseT->position()).magnitude();
  EXPECT_NEAR(piston.pistonRodT->localScale().x, reach, 0.05f);
  // ... and so does its collider, which a body falling on the rod meets.
  ASSERT_TRUE(piston.pistonRodCollider);
  EXPECT_NEAR(piston.pistonRodCollider->bounds().size().x, reach, 0.05f);
  EXPECT_NEAR(piston.pistonRodCollider->bounds().size().y, 0.22f, 0.03f);  // with Box2D's skin
  piston.StopUse();  // ignored while the return is pending
  EXPECT_TRUE(piston.isAutoReturning);
  ASSERT_TRUE(RunUntil([&] { return !piston.isAutoReturning; }, 3));
  EXPECT_NEAR(eng::Time::time() - punchedAt, 3, 0.1);
  RunSeconds(1);
  EXPECT_NEAR(piston.pistonHead->position().x, rest, 0.2f);
}

TEST_F(HazardsTest, PistonPunchesAThrownStickmanBack) {
  Ground();
  sh::Piston& piston = content::objects::BuildPiston({7, 1.2f, 0}, 180);
  RunSeconds(1.1);
  sh::StickmanPlayer& p = ThrowPlayer({2, 0.4f, 0}, {9, 1, 0});
  ASSERT_TRUE(RunUntil([&] { return piston.punches() > 0; }, 2));
  float leftward = 0;
  RunUntil([&] {
    leftward = std::min(leftward, Limb(p, "spine1").rb->velocity().x);
    return false;
  }, 0.4);
  EXPECT_LT(leftward, -2.f) << "the glove sends him back";
  Screenshot("piston", {5, 1.5f, 0}, 3);
}

TEST_F(HazardsTest, SpeedUpZonePushesSlowBodiesOnly) {
  content::objects::SpeedUpOptions options;
  options.force = 40;
  options.maxSpeed = 12;
  sh::SpeedUp& zone = content::objects::BuildSpeedUp({0, 3, 0}, options);
  auto ball = [&](float vx) -> eng::Rigidbody& {
    auto& o = eng::CreateObject("Ball");
    o.SetLayer(content::objects::PropsLayer());
    o.transform().SetPosition({-2.8f, 3, 0});
    auto& rb = o.AddComponent<eng::Rigidbody>();
    rb.SetUseGravity(false);
    o.AddComponent<eng::SphereCollider>().SetRadius(0.2f);
    rb.SetVelocity({vx, 0, 0});
    return rb;
  };
  eng::Rigidbody& slow = ball(4);
  eng::Rigidbody& fast = ball(13);
  RunSeconds(0.3);
  EXPECT_GT(slow.velocity().x, 9.f) << "leaves faster than it came";
  EXPECT_NEAR(fast.velocity().x, 13, 1e-3f);
  (void)zone;
  // A thrown stickman leaves faster too.
  sh::StickmanPlayer& p = ThrowPlayer({-5, 2.2f, 0}, {6, 0, 0});
  p.PhysicsController()->ApplyRbFuncToAllLimbs([](eng::Rigidbody& rb) { rb.SetUseGravity(false); });
  RunSeconds(0.5);
  EXPECT_GT(Limb(p, "spine1").rb->velocity().x, 9.f);
  Screenshot("speed-up", {0, 3, 0}, 3);
}

TEST_F(HazardsTest, SpeedUpSignLightsOneArrowAfterAnother) {
  sh::SpeedUp& zone = content::objects::BuildSpeedUp({0, 0, 0});
  engine.Frame();
  auto lit = [&] {
    int n = -1, count = 0;
    for (size_t i = 0; i < zone.arrows.size(); ++i)
      if (zone.arrows[i]->color == zone.arrowColor2) {
        n = static_cast<int>(i);
        ++count;
      }
    return count == 1 ? n : (count == 0 ? -1 : -2);
  };
  EXPECT_EQ(lit(), 0);
  std::vector<int> seen{0};
  RunUntil([&] {
    int l = lit();
    EXPECT_NE(l, -2) << "two arrows lit";
    if (l != seen.back()) seen.push_back(l);
    return false;
  }, 2.2);
  ASSERT_GE(seen.size(), 6u);
  seen.resize(6);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, -1, 0})) << "one lit arrow runs along, a pause, and again";
}

// ---- Water ----

TEST_F(HazardsTest, LiftBalancesAtTheDepthItsFactorsGive) {
  float sinking = 0.6f;
  EXPECT_EQ(sh::BuoyancyLift(0.7f, sinking, 0.3f, 2, 2, 0), 0.f) << "at the surface no force";
  EXPECT_FLOAT_EQ(sh::BuoyancyLift(0.7f, sinking, 0.3f, 1.4f, 2, 0), 1.7f);
  EXPECT_GT(sh::BuoyancyLift(0.7f, sinking, 0.3f, 1.4f, 2, -3), sh::BuoyancyLift(0.7f, sinking, 0.3f, 1.4f, 2, 0))
      << "sinking fast lifts more";
  float zero = 0;
  {
    eng::LogCapture log;
    sh::BuoyancyLift(0.7f, zero, 0.3f, 1, 2, 0);
    EXPECT_FLOAT_EQ(zero, 0.01f);
    EXPECT_EQ(log.Count("Sinking parameter cannot be 0 or less"), 1);
  }
  // A body of mass 1 floats where 0.7 + depth / 0.6 = 1 (depth 0.18): drop a box in and see.
  content::objects::BuildWater({-5, 2, 0}, {10, 4, false, 20});
  auto& o = eng::CreateObject("Crate");
  o.transform().SetPosition({0, 3, 0});
  auto& rb = o.AddComponent<eng::Rigidbody>();
  rb.SetMass(1);
  o.AddComponent<eng::BoxCollider>().SetSize({0.4f, 0.4f, 1});
  auto& b = o.AddComponent<sh::Buoyancy>();
  RunSeconds(8);
  EXPECT_TRUE(b.triggered);
  EXPECT_NEAR(rb.position().y, 2 - 0.18f, 0.03f);
  EXPECT_NEAR(rb.velocity().y, 0, 0.05f);
}

TEST_F(HazardsTest, StickmanLimbsFloatAndBurningFlamesGoOutInWater) {
  Ground(-20, -4);
  Ground(16, 40);
  content::objects::Water pool = content::objects::BuildWater({-4, 0, 0}, {20, 4, true, 40});
  RunSeconds(1.1);
  sh::StickmanPlayer& p = Ragdoll({2, 2, 0});
  p.PhysicsController()->useBuoyancyPhysics = true;
  p.PhysicsController()->InitializeBuoyancyPhysics();
  gc->player = &p;
  gc->SetGameState(sh::GameState::gameplay);
  engine.Frame();
  ASSERT_EQ(sh::FireSpreadable::Ignite(p, 3, &content::objects::Flame()), 3);
  ASSERT_NE(Limb(p, "head").gameObject().GetComponent<sh::Buoyancy>(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return pool.flames->flamesPutOut() == 3; }, 2));
  EXPECT_GE(fx->summonCount(typeid(sh::DustParticle)), 1);
  int ignited = 0;
  for (auto* l : p.PhysicsController()->GetPhysicsLimbs()) ignited += l->isIgnited ? 1 : 0;
  EXPECT_GE(ignited, 1) << "limbs stay marked";
  EXPECT_GT(pool.surface->runningSplashes(), 0);
  RunSeconds(0.2);
  Screenshot("water-splash", {2, 0, 0}, 3);
  RunSeconds(2);
  EXPECT_EQ(p.gameObject().GetComponentsInChildren<sh::FireFX>().size(), 0u) << "flames gone after 2 s";
  EXPECT_TRUE(p.PhysicsController()->isInBuoyancy || Limb(p, "spine1").isInBuoyancy());
  RunSeconds(4);
  // Floating: the pelvis stays near the surface, not on the bed 4 m down.
  EXPECT_GT(Limb(p, "spine0").rb->position().y, -1.5f);
}

TEST_F(HazardsTest, SplashNearTheEndOfTheSurfaceVisitsOnlyVerticesThatExist) {
  content::objects::Water pool = content::objects::BuildWater({0, 0, 0}, {10, 2, false, 10});
  engine.Frame();
  sh::WaterDeformator2D& surface = *pool.surface;
  const int n = static_cast<int>(surface.vertices.size());
  ASSERT_EQ(n, 22);
  for (int hit : {0, 7, n - 4, n - 2, n - 1}) {
    SCOPED_TRACE(hit);
    surface.Splash(hit);
    EXPECT_TRUE(RunUntil([&] { return surface.runningSplashes() == 0; }, 10));
    for (int i = 0; i < n; ++i)
      EXPECT_NEAR(surface.vertices[static_cast<size_t>(i)].y, surface.originalVertices[static_cast<size_t>(i)].y, 0.02f);
  }
}

TEST_F(HazardsTest, Buoyancy2DLiftsOnlyInsideTheWatersBounds) {
  // A 2D water sprite 2.5 high at scale 1, scaled to 4 deep with its top at y = 0: the body is
  // lifted while inside and rides at the top.
  auto& water = eng::CreateObject("Water");
  water.transform().SetPosition({0, -2, 0});
  water.transform().SetLocalScale({10, 1.6f, 1});
  auto& look = water.AddComponent<eng::SpriteRenderer>();
  look.size = {1, 2.5f};
  look.color = eng::Color::Hex(0x2E86DE, 0.5f);
  auto& trigger = water.AddComponent<eng::BoxCollider>();
  trigger.SetSize({1, 2.5f, 1});
  trigger.SetIsTrigger(true);
  auto& o = eng::CreateObject("Float");
  o.transform().SetPosition({0, 2, 0});
  auto& rb = o.AddComponent<eng::Rigidbody>();
  rb.SetMass(1);
  o.AddComponent<eng::BoxCollider>().SetSize({0.4f, 0.4f, 1});
  auto& b = o.AddComponent<sh::Buoyancy2D>();
  EXPECT_FLOAT_EQ(b.sinking, 0.07f);
  // Dropped in from 2 m above, it dips in and is thrown back up toward the surface.
  ASSERT_TRUE(RunUntil([&] { return b.triggered; }, 2));
  ASSERT_TRUE(RunUntil([&] { return rb.velocity().y > 0; }, 1)) << "lifted";
  float lowest = 1e9f, highest = -1e9f;
  RunSeconds(3);
  RunUntil([&] {
    lowest = std::min(lowest, rb.position().y);
    highest = std::max(highest, rb.position().y);
    return false;
  }, 2);
  // It rides at the surface: never deep, never far above.
  EXPECT_GT(lowest, -0.5f);
  EXPECT_LT(highest, 0.8f);
  // Lifted out of the pool, it is no longer in water.
  o.transform().SetPosition({20, 5, 0});
  rb.SetVelocity({});
  RunSeconds(0.1);
  EXPECT_FALSE(b.triggered);
}

TEST_F(HazardsTest, Buoyancy2DWithRaysTakesTheSurfaceFromTheColliderNamedWaterAbove) {
  // The pool above (drawn from y = -4 to 0), with a thin trigger marker inside it whose underside
  // is at y = -1.1. With rays on, the surface is that underside when the ray may hit the marker and
  // the marker is named "Water"; otherwise the height is 0 and the surface is the pool's centre.
  struct Case {
    const char* markerName;
    bool markerInMask;
    float surface;
  };
  const Case cases[] = {{"Water", true, -1.1f}, {"Water", false, -2.f}, {"Lid", true, -2.f}};
  const int markerLayer = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.markerName) + (c.markerInMask ? " in the mask" : " outside the mask"));
    auto& water = eng::CreateObject("Water");
    water.transform().SetPosition({0, -2, 0});
    water.transform().SetLocalScale({10, 1.6f, 1});
    water.AddComponent<eng::SpriteRenderer>().size = {1, 2.5f};
    auto& trigger = water.AddComponent<eng::BoxCollider>();
    trigger.SetSize({1, 2.5f, 1});
    trigger.SetIsTrigger(true);
    auto& marker = eng::CreateObject(c.markerName);
    marker.SetLayer(markerLayer);
    marker.transform().SetPosition({0, -1, 0});
    auto& lid = marker.AddComponent<eng::BoxCollider>();
    lid.SetSize({20, 0.2f, 1});
    lid.SetIsTrigger(true);
    auto& o = eng::CreateObject("Float");
    // Let go just under its surface (clear of the marker, which is named like water): deeper, the
    // strong lift of a 0.07 sinking would throw it out.
    o.transform().SetPosition({0, c.surface - 0.15f, 0});
    auto& rb = o.AddComponent<eng::Rigidbody>();
    rb.SetMass(1);
    o.AddComponent<eng::BoxCollider>().SetSize({0.2f, 0.2f, 1});
    auto& b = o.AddComponent<sh::Buoyancy2D>();
    b.raycastingDetection = true;
    b.buoyancyDetectionLayers = c.markerInMask ? eng::Layers::Bit(markerLayer) : eng::Layers::Bit(markerLayer + 1);
    ASSERT_TRUE(RunUntil([&] { return b.triggered; }, 1));
    float lowest = 1e9f, highest = -1e9f;
    RunUntil([&] {
      lowest = std::min(lowest, rb.position().y);
      highest = std::max(highest, rb.position().y);
      return false;
    }, 4);
    // It rides at its surface: nothing lifts it above, and below it is lifted back.
    EXPECT_LT(highest, c.surface + 0.3f);
    EXPECT_GT(lowest, c.surface - 0.4f);
    eng::Destroy(&o);
    eng::Destroy(&marker);
    eng::Destroy(&water);
    RunSeconds(0.1);
  }
}
