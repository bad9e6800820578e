// The goal objects with a real stickman thrown into them: the bow target's bands and sticking, the
// soccer ball and goal, the basketball hoop, the rings (simple and fired) and the giant's cage; the
// ring and pin goal managers.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "levels/BasketballRing.h"
#include "levels/BowTarget.h"
#include "levels/FireSpreadable.h"
#include "levels/GiantCage.h"
#include "levels/LevelGoalManager.h"
#include "levels/SimpleRing.h"
#include "levels/SoccerBall.h"
#include "tests/objects/ObjectScene.h"

using namespace objects_test;

namespace {

// Places or throws a ragdoll at the level's goal objects and checks both what happens to its limbs
// and what the level goal records. Full-flight tests build the goal manager before the object,
// throw a stickman and step until the object reports a hit or a time limit runs out. Table tests
// skip the flight and call the object's own method with exact inputs, then destroy the case's
// objects and run a frame before the next case. Goal progress is set to none at the start, so a
// later completed value comes from the object under test.
class TargetsTest : public ObjectScene {
 protected:
  sh::LevelGoalManager& Goal() {
    auto& g = eng::CreateObject("Goal").AddComponent<sh::LevelGoalManager>();
    g.goal.progress = sh::GoalProgress::none;
    return g;
  }
  // Counts flame components in the player's whole hierarchy, while Ignited counts burning limbs.
  // The two differ when flames share a limb: three flames on one limb give Flames 3 and Ignited 1.
  static int Flames(sh::StickmanPlayer& p) {
    return static_cast<int>(p.gameObject().GetComponentsInChildren<sh::FireFX>().size());
  }
  static int Ignited(sh::StickmanPlayer& p) {
    int n = 0;
    for (auto* l : p.PhysicsController()->GetPhysicsLimbs()) n += l->isIgnited ? 1 : 0;
    return n;
  }
};

}  // namespace

// ---- Bow target ----

TEST_F(TargetsTest, BowTargetBullseyeSticksTheTorsoAndCompletesTheGoal) {
  Ground();
  sh::LevelGoalManager& goal = Goal();
  content::objects::BowTargetOptions options;
  // The throw below flies at 22, which would not pass the default threshold: the table test
  // further down shows that 30 is still refused and 31 sticks. Lowering it to 10 leaves a wide
  // margin.
  options.connectionVelocityThreshold = 10;
  sh::BowTarget& target = content::objects::BuildBowTarget({8, 3, 0}, options);
  // The player hangs weightless until the target has made its limbs but the torso pass through it
  // (half a second), then flies flat with its chest at the centre's height into the board.
  sh::StickmanPlayer& p = ThrowPlayer({2, 2, 0}, {});
  p.PhysicsController()->ApplyRbFuncToAllLimbs([](eng::Rigidbody& rb) { rb.SetUseGravity(false); });
  RunSeconds(0.6);
  // The target's centre is at y = 3, so this is the height the chest still lacks; a chest at 2.4
  // would give 0.6. The same shift goes to every limb, which keeps the pose intact.
  const float lift = 3 - Limb(p, "spine1").rb->position().y;
  p.PhysicsController()->ApplyRbFuncToAllLimbs([lift](eng::Rigidbody& rb) { rb.SetPosition(rb.position() + eng::Vec3{0, lift, 0}); });
  Throw(p, {22, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(target.connectionLimb); }, 2));
  const std::string name = target.connectionLimb->gameObject().name();
  // Which piece of the trunk touches first depends on the pose in flight, so all three are
  // accepted.
  EXPECT_TRUE(name == "spine0" || name == "spine1" || name == "spine2") << name;
  EXPECT_TRUE(target.connectionLimb->rb->isKinematic());
  // The stuck limb is drawn five orders beneath the overlay part, so that part of the board covers
  // it.
  EXPECT_EQ(target.connectionLimb->spriteRenderer->sortingOrder, target.overlayBowTargetPart->sortingOrder - 5);
  EXPECT_EQ(target.lastScore(), 10);
  EXPECT_EQ(target.scoreText->text, "+10");
  EXPECT_EQ(goal.goal.progress, sh::GoalProgress::completed);
  EXPECT_EQ(target.connectedLimbController.get(), p.PhysicsController());
  RunSeconds(0.3);
  Screenshot("bow-target", {7, 3, 0}, 3.5f);
  EXPECT_GT(target.scoreText->transform().localScale().x, 0.5f) << "the score pops up";
  // It stays stuck.
  const eng::Vec3 at = target.connectionLimb->transform().position();
  // A limb that was merely slowed would drift or drop during this second; a kinematic one must
  // keep its position to within a millimetre.
  RunSeconds(1);
  EXPECT_NEAR((target.connectionLimb->transform().position() - at).magnitude(), 0, 1e-3f);
}

TEST_F(TargetsTest, BowTargetBandsThresholdAndOneConnectionPerRagdoll) {
  struct Case {
    const char* what;
    float height;  // of the contact above the centre
    float speed;
    bool sticks;
    int score;
    sh::GoalProgress progress;
  };
  // Heights are measured from the centre at y = 3, so -1.9 puts the contact at y = 1.1. Only the
  // bullseye completes the goal; the lower bands give points and leave progress at none, and a hit
  // outside them sticks with a score of 0.
  const Case cases[] = {
      {"bullseye", 0.1f, 31, true, 10, sh::GoalProgress::completed},
      {"second band (list order picks the innermost)", 0.5f, 31, true, 5, sh::GoalProgress::none},
      {"outer band", -1.9f, 31, true, 1, sh::GoalProgress::none},
      {"beyond every band: stuck, no score", 2.5f, 31, true, 0, sh::GoalProgress::none},
      {"exactly the threshold does not stick", 0.f, 30, false, 0, sh::GoalProgress::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sh::LevelGoalManager& goal = Goal();
    sh::BowTarget& target = content::objects::BuildBowTarget({8, 3, 0}, {});
    sh::StickmanPlayer& p = Ragdoll({0, 1, 0});
    engine.Frame();
    sh::StickmanPhysicsLimb& spine = Limb(p, "spine1");
    // Calling ConnectLimb directly gives it an exact contact point and speed, which a simulated
    // impact could not do for the 30 against 31 comparison.
    EXPECT_EQ(target.ConnectLimb(spine, {7.75f, 3 + c.height, 0}, c.speed), c.sticks);
    EXPECT_EQ(target.lastScore(), c.score);
    EXPECT_EQ(goal.goal.progress, c.progress);
    if (c.sticks) {
      EXPECT_TRUE(spine.rb->isKinematic());
      // A second limb of the same ragdoll does not connect again.
      EXPECT_FALSE(target.ConnectLimb(Limb(p, "spine2"), {7.75f, 3, 0}, 40));
    }
    eng::Destroy(&p.gameObject());
    eng::Destroy(&target.gameObject());
    eng::Destroy(&goal.gameObject());
    engine.Frame();
  }
}

TEST_F(TargetsTest, BowTargetLetsOnlyTheTorsoOfThePlayerStickAfterHalfASecond) {
  sh::BowTarget& target = content::objects::BuildBowTarget({8, 3, 0}, {});
  sh::StickmanPlayer& p = ThrowPlayer({0, 1, 0}, {});
  // The target switches off the other limbs' collisions half a second in, so 0.6 seconds is just
  // late enough to look.
  RunSeconds(0.6);
  auto collider = [&](const char* limb) { return Limb(p, limb).gameObject().GetComponent<eng::Collider>(); };
  // Ignoring is set per pair of colliders: head, arm and leg pass through the board's check
  // collider, while the spine pieces below must still hit it.
  for (const char* l : {"head", "rarm2", "lleg3"}) EXPECT_TRUE(eng::Physics::GetIgnoreCollision(*collider(l), *target.checkCollider));
  for (const char* l : {"spine0", "spine1", "spine2"}) EXPECT_FALSE(eng::Physics::GetIgnoreCollision(*collider(l), *target.checkCollider));
}

// ---- Soccer ----

TEST_F(TargetsTest, SoccerBallWakesWhenHitAndScoresInTheGoal) {
  Ground();
  sh::LevelGoalManager& goal = Goal();
  sh::SoccerBall& ball = content::objects::BuildSoccerBall({5, 1.2f, 0});
  sh::SoccerGoals& goals = content::objects::BuildSoccerGoals({11, 0, 0});
  // Half a second without support would drop a dynamic ball. The kinematic one keeps y = 1.65,
  // which is 0.45 above the height passed to the builder.
  RunSeconds(0.5);
  EXPECT_TRUE(ball.ballRB->isKinematic());
  EXPECT_NEAR(ball.transform().position().y, 1.65f, 1e-3f);  // still on the plinth
  // The stickman flies into the ball from the left and kicks it toward the goal.
  sh::StickmanPlayer& p = ThrowPlayer({1, 1.4f, 0}, {16, 3, 0});
  ASSERT_TRUE(RunUntil([&] { return ball.activated; }, 2));
  // The checks below wait one more frame after the flag flips, so that the changes made on waking
  // have taken effect.
  engine.Frame();
  EXPECT_FALSE(ball.ballRB->isKinematic());
  EXPECT_FALSE(ball.triggerCollider);  // the wake trigger is gone
  EXPECT_EQ(camera->target(), &ball.transform());
  // The ball needs time to travel from x = 5 to the goal at 11, hence the longer limit. On a
  // timeout the message shows how far it got.
  ASSERT_TRUE(RunUntil([&] { return goals.goalsScored > 0; }, 6)) << "ball at " << ball.transform().position().x;
  EXPECT_EQ(goal.goal.progress, sh::GoalProgress::completed);
  Screenshot("soccer-goal", {9, 2, 0}, 4);
  (void)p;
}

TEST_F(TargetsTest, SoccerBallIgnoresOtherLayersAndDeactivates) {
  sh::SoccerBall& ball = content::objects::BuildSoccerBall({0, 1, 0});
  // A hand-made collision with just the other object filled in is enough here, since the ball is
  // expected to judge the hit by that object's layer.
  eng::Collision fromProp;
  auto& crate = eng::CreateObject("Crate");
  crate.SetLayer(content::objects::PropsLayer());
  fromProp.gameObject = &crate;
  ball.OnCollisionEnter(fromProp);
  EXPECT_FALSE(ball.activated);
  // The same crate collision that was refused above now wakes the ball, which shows that the layer
  // filter belongs to OnCollisionEnter and not to Activate.
  ball.Activate(fromProp);
  engine.Frame();
  EXPECT_TRUE(ball.activated);
  EXPECT_FALSE(ball.ballRB->isKinematic());
  EXPECT_TRUE(ball.triggerCollider);  // Activate keeps the trigger
  ball.Deactivate();
  EXPECT_FALSE(ball.activated);
  EXPECT_TRUE(ball.ballRB->isKinematic());
}

// ---- Basketball ----

TEST_F(TargetsTest, StickmanDroppedThroughTheHoopDunks) {
  Ground();
  sh::LevelGoalManager& goal = Goal();
  sh::BasketballRing& ring = content::objects::BuildBasketballRing({6, 4, 0});
  // Starts 2.5 above the hoop's position and already moving down, so the body passes through from
  // above.
  ThrowPlayer({6, 6.5f, 0}, {0, -2, 0});
  ASSERT_TRUE(RunUntil([&] { return ring.dunks > 0; }, 2));
  EXPECT_EQ(goal.goal.progress, sh::GoalProgress::completed);
  EXPECT_TRUE(ring.goalCanvasAnimator->GetCurrentAnimatorStateInfo().IsName("showResult"));
  RunSeconds(0.25);
  Screenshot("basketball", {6, 3.5f, 0}, 3.5f);
}

// ---- Rings ----

TEST_F(TargetsTest, RingActivatesOnceColoursAndCountsForTheRingsGoal) {
  auto& managerObject = eng::CreateObject("Level5GoalManager");
  auto& manager = managerObject.AddComponent<sh::Level5GoalManager>();
  sh::SimpleRing& first = content::objects::BuildSimpleRing({6, 3, 0});
  sh::SimpleRing& second = content::objects::BuildSimpleRing({30, 3, 0});
  // The manager was added before either ring existed, so it has to find them later; one frame is
  // enough for both to be listed.
  engine.Frame();
  ASSERT_EQ(manager.rings.size(), 2u);
  sh::StickmanPlayer& p = ThrowPlayer({2, 3, 0}, {16, 0, 0});
  p.PhysicsController()->ApplyRbFuncToAllLimbs([](eng::Rigidbody& rb) { rb.SetUseGravity(false); });
  int slowmotions = 0;
  sh::SlowmotionState last = sh::SlowmotionState::none;
  ASSERT_TRUE(RunUntil(
      [&] {
        const auto s = sh::SlowmotionManager::instance().state;
        // Counts entries into transitionIn and not the polls spent in it: the previous state is
        // kept in last, so a transition lasting five polls still adds 1.
        if (s == sh::SlowmotionState::transitionIn && last != s) ++slowmotions;
        last = s;
        // Activation alone would end the run at the first limb. Waiting until the head is 2 past
        // the ring at x = 6 gives later limbs the chance to trigger it again.
        return first.activated && Limb(p, "head").transform().position().x > 8;
      },
      2));
  EXPECT_EQ(slowmotions, 1) << "fourteen limbs went through, the ring acted once";
  EXPECT_EQ(first.front->color, first.frontActivatedColor);
  EXPECT_EQ(first.back->color, first.backActivatedColor);
  EXPECT_FALSE(second.activated);
  // One ring of two is not enough, and the manager answers failed, not none, while a ring is
  // missing.
  EXPECT_EQ(manager.GetGoal({}).progress, sh::GoalProgress::failed);
  second.Activate(true, nullptr);
  EXPECT_EQ(manager.GetGoal({}).progress, sh::GoalProgress::completed);
  // Deactivating must put the default colour back, so a ring's colour follows its current state.
  second.Activate(false, nullptr);
  EXPECT_EQ(second.front->color, second.frontDefaultColor);
  Screenshot("rings", {7, 3, 0}, 3);
}

TEST_F(TargetsTest, FiredRingIgnitesExactlyItsFlamesWithOneIgniteSound) {
  sh::FiredRing& ring = content::objects::BuildFiredRing({6, 3, 0});
  RunSeconds(1.1);  // no sound plays in the first second
  sh::StickmanPlayer& p = ThrowPlayer({2, 2, 0}, {14, 0, 0});
  p.PhysicsController()->ApplyRbFuncToAllLimbs([](eng::Rigidbody& rb) { rb.SetUseGravity(false); });
  ASSERT_TRUE(RunUntil([&] { return ring.activated; }, 2));
  // The flame total is exact, but the flames may land on the same limb, so the number of burning
  // limbs can be anything from 1 to 3.
  EXPECT_EQ(Flames(p), 3) << Ignited(p);
  EXPECT_GE(Ignited(p), 1);
  EXPECT_LE(Ignited(p), 3);
  for (auto* l : p.PhysicsController()->GetPhysicsLimbs())
    if (l->isIgnited) {
      ASSERT_TRUE(l->igniteParticle);
      EXPECT_EQ(l->igniteParticle->transform().parent(), l->GetLimbTransform());
    }
  const auto& played = fx->playedSounds();
  EXPECT_EQ(std::count_if(played.begin(), played.end(), [](auto& s) { return s.name == "ignite"; }), 1);
  RunSeconds(0.4);
  Screenshot("fired-ring", {7.5f, 3, 0}, 3);
}

TEST_F(TargetsTest, FiredRingFlameCountsOverCandidates) {
  struct Case {
    const char* what;
    int unignited;  // limbs left that do not burn
    int count;
    int flames;
    bool sound;
  };
  // With no limb left to light there is neither flame nor sound, whereas a request for zero flames
  // still plays the sound as long as candidates exist.
  const Case cases[] = {
      {"a fresh stickman", 14, 3, 3, true},
      {"one candidate takes all three flames", 1, 3, 3, true},
      {"all limbs burn: colours only", 0, 3, 0, false},
      {"no flames asked for", 14, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    content::objects::FiredRingOptions options;
    options.fireParticlesCount = c.count;
    sh::FiredRing& ring = content::objects::BuildFiredRing({0, 10, 0}, options);
    sh::StickmanPlayer& p = Ragdoll({0, 1, 0});
    engine.Frame();
    auto limbs = p.PhysicsController()->GetPhysicsLimbs();
    // Marks limbs from the front and leaves the last ones unlit: with 14 limbs and unignited 1,
    // indexes 0 to 12 burn and 13 is the candidate. The subtraction is unsigned, so unignited must
    // not exceed the limb count. Setting the flag creates no flame objects, so Flames still counts
    // just what the ring adds.
    for (size_t i = 0; i < limbs.size() - static_cast<size_t>(c.unignited); ++i) limbs[i]->isIgnited = true;
    const size_t soundsBefore = fx->playedSounds().size();
    // Each case expects its own ignite sound, so the delay entry is overwritten instead of being
    // carried over from the case before.
    fx->soundsPlayDelays["ignite"] = -100;
    ring.Activate(true, Limb(p, "spine1").gameObject().GetComponent<eng::Collider>());
    EXPECT_EQ(Flames(p), c.flames);
    EXPECT_EQ(ring.front->color, ring.frontActivatedColor);
    // The list of played sounds grows across cases, so the difference from the earlier size is
    // compared.
    EXPECT_EQ(fx->playedSounds().size() - soundsBefore, c.sound ? 1u : 0u);
    if (c.unignited == 1 && c.flames == 3) {
      EXPECT_TRUE(limbs.back()->isIgnited);
      EXPECT_EQ(limbs.back()->GetLimbTransform()->gameObject().GetComponentsInChildren<sh::FireFX>().size(), 3u);
    }
    eng::Destroy(&p.gameObject());
    eng::Destroy(&ring.gameObject());
    // Slow motion belongs to a shared manager, not to the ring or the ragdoll, so destroying those
    // would leave it running into the next case.
    sh::SlowmotionManager::instance().StopSlowmotion();
    engine.Frame();
  }
}

// ---- Giant cage ----

TEST_F(TargetsTest, GiantCageCatchesTheStickmanStopsTheGiantAndShutsTheDoor) {
  Ground(-20, 40);
  sh::LevelGoalManager& goal = Goal();
  content::objects::GiantCageOptions options;
  options.swingDegrees = 0;  // the cage hangs still for the throw
  sh::GiantCage& cage = content::objects::BuildGiantCage({12, 0, 0}, options);
  RunSeconds(1);
  EXPECT_GE(cage.giantStickmanAnim->speed, 0.8f);
  EXPECT_LE(cage.giantStickmanAnim->speed, 1.5f);
  // The anchor sits on the giant's hand.
  EXPECT_NEAR((cage.cageAnchor->position() - cage.cageAnchorTarget->position()).magnitude(), 0, 1e-3f);
  // Reading the position before the throw is valid because the cage does not swing here; the start
  // point is set 5 to its left and 1.1 below.
  const eng::Vec3 inside = cage.transform().position();
  ThrowPlayer({inside.x - 5, inside.y - 1.1f, 0}, {12, 1.5f, 0});
  ASSERT_TRUE(RunUntil([&] { return cage.activated; }, 2)) << Limb(*gc->player, "spine1").rb->position().x << " "
                                                          << Limb(*gc->player, "spine1").rb->position().y << " cage "
                                                          << inside.x << " " << inside.y;
  EXPECT_EQ(cage.giantStickmanAnim->speed, 0.f);
  EXPECT_EQ(goal.goal.progress, sh::GoalProgress::completed);
  // The catch and the goal are immediate, but the door swings shut over time, so it is waited for
  // separately.
  ASSERT_TRUE(RunUntil([&] { return cage.doorClosed(); }, 2));
  EXPECT_NEAR(eng::Z(cage.cageDoor->localRotation()), 0, 0.5f);
  RunSeconds(0.5);
  Screenshot("giant-cage", {10, 6, 0}, 7);
}

// Once the giant stops (a stickman was caught), the swinging cage comes to rest within seconds:
// a freely swinging cage kept the caught stickman moving, and the run never ended.
TEST_F(TargetsTest, GiantCageStopsSwingingSoonAfterTheGiantStops) {
  Ground(-20, 40);
  sh::GiantCage& cage = content::objects::BuildGiantCage({12, 0, 0}, {});
  eng::Rigidbody* body = cage.GetComponentInParent<eng::Rigidbody>();
  ASSERT_NE(body, nullptr);
  float fastest = 0;
  // Samples 150 times 0.02, or three seconds, and keeps the peak, because a swinging body is
  // almost still at each turning point and a single reading could miss the motion.
  for (int i = 0; i < 150; ++i) {
    RunSeconds(0.02);
    fastest = std::max(fastest, body->velocity().magnitude());
  }
  EXPECT_GT(fastest, 1.f) << "the giant swings the cage";
  // Zero animation speed is the state a catch leaves the giant in, so the settling can be tested
  // without throwing a stickman.
  cage.giantStickmanAnim->speed = 0;
  RunSeconds(6);
  EXPECT_LT(body->velocity().magnitude(), 0.3f);
  EXPECT_LT(std::fabs(body->angularVelocity().z), 0.2f);
}

// ---- Goal managers ----

TEST_F(TargetsTest, PinsGoalNeedsEveryPinMovedATenth) {
  struct Case {
    const char* what;
    std::vector<float> moves;
    sh::GoalProgress progress;
  };
  // The limit is inclusive: a move of exactly 0.1 counts as fallen and 0.09 does not. One pin
  // short fails the goal however far the others moved, and an empty list has no pin to fail it.
  const Case cases[] = {
      {"all pins fell", {0.5f, 1.2f, 0.1f}, sh::GoalProgress::completed},
      {"one pin moved 0.09", {0.5f, 0.09f, 2.f}, sh::GoalProgress::failed},
      {"no pins", {}, sh::GoalProgress::completed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Held by pointer so that it can end halfway through the case. The pins are created and listed
    // while it is open; after the delete the manager must hold one start position per pin, and the
    // moves that follow are measured from those.
    eng::Engine::BuildScope* scope = new eng::Engine::BuildScope;
    auto& managerObject = eng::CreateObject("Level13GoalManager");
    auto& manager = managerObject.AddComponent<sh::Level13GoalManager>();
    std::vector<eng::GameObject*> pins;
    for (size_t i = 0; i < c.moves.size(); ++i) {
      pins.push_back(&eng::CreateObject("Pin"));
      pins.back()->transform().SetPosition({static_cast<float>(i), 0, 0});
      manager.pins.emplace_back(pins.back());
    }
    delete scope;
    ASSERT_EQ(manager.startPositions.size(), c.moves.size());
    for (size_t i = 0; i < pins.size(); ++i) pins[i]->transform().Translate({0, c.moves[i], 0});
    EXPECT_EQ(manager.GetGoal({}).progress, c.progress);
    eng::Destroy(&managerObject);
    for (auto* pin : pins) eng::Destroy(pin);
    engine.Frame();
  }
}
