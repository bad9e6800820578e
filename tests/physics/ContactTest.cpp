// Contact and trigger calls: counts, what they report, filtering, and calls after the step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <box2d/b2_world.h>

#include "PhysicsFixture.h"

using namespace eng;
using physics_test::PhysicsTest;

namespace {

// Records the calls it gets during a run so that a test can check them once Steps returns. It
// keeps copies of the Collision objects and the names of the trigger partners, so nothing has to
// be inspected inside the callback unless a test installs onEnter.
struct ContactLog : Component {
  int enter = 0, stay = 0, exit = 0, triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  std::vector<Collision> enters;
  std::vector<std::string> others;
  std::function<void(const Collision&)> onEnter;
  void OnCollisionEnter(const Collision& c) override {
    ++enter;
    enters.push_back(c);
    // Runs after the count and the copy are stored, so a hook already sees this contact in the
    // log. The check is needed because calling an empty std::function throws.
    if (onEnter) onEnter(c);
  }
  void OnCollisionStay(const Collision&) override { ++stay; }
  void OnCollisionExit(const Collision&) override { ++exit; }
  void OnTriggerEnter(Collider& other) override {
    ++triggerEnter;
    others.push_back(other.name());
  }
  void OnTriggerStay(Collider&) override { ++triggerStay; }
  void OnTriggerExit(Collider&) override { ++triggerExit; }
};

}  // namespace

TEST_F(PhysicsTest, ContactEnterStayExitReachBothSidesOnce) {
  BoxCollider& ground = Ground(0);
  auto& groundLog = ground.gameObject().AddComponent<ContactLog>();
  Rigidbody& ball = Ball({0, 3, 0}, 0.5f, 2);
  auto& ballLog = ball.gameObject().AddComponent<ContactLog>();
  // The ball's underside starts at 2.5 and needs about 0.71 s to land, so contact begins near step
  // 36 of 60. The remaining steps give well over five stays.
  Steps(60);
  EXPECT_EQ(ballLog.enter, 1);
  EXPECT_EQ(groundLog.enter, 1);
  EXPECT_GT(ballLog.stay, 5);
  EXPECT_EQ(ballLog.exit, 0);
  // Stops the test here if nothing was recorded, since the next line indexes the vector.
  ASSERT_EQ(ballLog.enters.size(), 1u);
  const Collision& hit = ballLog.enters[0];
  EXPECT_EQ(hit.collider.get(), &ground);
  EXPECT_EQ(hit.gameObject.get(), &ground.gameObject());
  // Ground adds only a collider and no Rigidbody, so the ball's side has no body to report, while
  // the ground's side names the ball.
  EXPECT_FALSE(hit.rigidbody);
  ASSERT_GE(hit.contactCount(), 1);
  EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.05f);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-3f) << "normal points from the ground to the ball";
  EXPECT_EQ(groundLog.enters[0].rigidbody.get(), &ball);
  // Each side gets the normal pointing towards itself, so the two reports of one contact have
  // opposite signs.
  EXPECT_NEAR(groundLog.enters[0].GetContact(0).normal.y, -1, 1e-3f);

  ball.transform().SetPosition({0, 5, 0});  // lifted off
  Steps(1);
  EXPECT_EQ(ballLog.exit, 1);
  EXPECT_EQ(groundLog.exit, 1);
}

TEST_F(PhysicsTest, ImpactReportsRelativeVelocityBeforeTheSolveAndTheImpulseOfTheStep) {
  BoxCollider& ground = Ground(0);
  Rigidbody& ball = Ball({0, 6, 0}, 0.5f, 3);
  auto& log = ball.gameObject().AddComponent<ContactLog>();
  auto& groundLog = ground.gameObject().AddComponent<ContactLog>();
  Vec3 before, after;
  // Reads the velocity inside the call, which gives the value just after the impact step.
  log.onEnter = [&](const Collision&) { after = ball.velocity(); };
  // Overwriting before ahead of each step leaves it holding the speed at the start of the step
  // that hit. A fall of 5.5 units lands near step 53, so 80 is only a bound for a contact that
  // never comes.
  for (int i = 0; i < 80 && log.enter == 0; ++i) {
    before = ball.velocity();
    Steps(1);
  }
  ASSERT_EQ(log.enter, 1);
  const Collision& c = log.enters[0];
  // The ball stops dead (no bounce): the impulse is m x delta-v, upwards on the ball.
  float dv = after.y - before.y;
  float expected = 3 * dv;
  ASSERT_GT(expected, 20);
  // At about 10.4 units/s and mass 3 the expected impulse is near 31. The contact also cancels
  // that step's gravity, 3 x 9.81 x 0.02 = 0.59, which dv leaves out and the 10% margin absorbs.
  EXPECT_NEAR(c.impulse.y, expected, 0.1f * expected);
  EXPECT_NEAR(c.relativeVelocity.y, -before.y, 0.05f) << "ground minus ball, before the solve";
  EXPECT_NEAR(groundLog.enters[0].impulse.y, -c.impulse.y, 1e-3f);
}

TEST_F(PhysicsTest, LayerMatrixAndIgnoredPairsFilterContacts) {
  Layers::SetName(8, "Limb");
  Layers::SetName(9, "Prop");
  struct Case {
    const char* name;
    int ballLayer;
    bool ignoreLayers, ignorePair, falls;
  } cases[] = {
      {"same layer", 8, false, false, false},
      {"layers ignored", 8, true, false, true},
      {"other layer unaffected", 9, true, false, false},
      {"pair ignored", 8, false, true, true},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written for every case because the setting outlasts the one before: the third case needs 8
    // against 8 ignored to show that layer 9 still lands, and the fourth needs it cleared so that
    // only the ignored pair can explain the fall.
    Physics::IgnoreLayerCollision(8, 8, c.ignoreLayers);
    GameObject& shelf = CreateObject("shelf");
    shelf.SetLayer(8);
    // Moves each case 10 units along, clear of the 3-wide shelves and the balls left by earlier
    // cases.
    shelf.transform().SetPosition({x += 10, 0, 0});
    auto& shelfBox = shelf.AddComponent<BoxCollider>();
    shelfBox.SetSize({3, 0.5f, 1});
    Rigidbody& ball = Ball({x, 1, 0});
    ball.gameObject().SetLayer(c.ballLayer);
    if (c.ignorePair) Physics::IgnoreCollision(*ball.GetComponent<Collider>(), shelfBox);
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(8, 8), c.ignoreLayers);
    Steps(40);
    // Forty steps are 0.8 s, a free fall of over 3 units, which takes the ball from 1 to about -2.
    // If it is held, it rests at the shelf top 0.25 plus its radius 0.5, which is 0.75.
    if (c.falls) EXPECT_LT(ball.position().y, -1);
    else EXPECT_NEAR(ball.position().y, 0.75f, 0.02f);
  }
  Physics::IgnoreLayerCollision(8, 8, false);
}

TEST_F(PhysicsTest, UndoingAnIgnoredPairMakesThemCollideAgain) {
  Ground(0);
  GameObject& lid = CreateObject("lid");
  lid.transform().SetPosition({0, 2, 0});
  auto& lidBox = lid.AddComponent<BoxCollider>();
  lidBox.SetSize({4, 0.2f, 1});
  Rigidbody& ball = Ball({0, 3, 0});
  Collider& ballCol = *ball.GetComponent<Collider>();
  Physics::IgnoreCollision(ballCol, lidBox);
  // Asks with the arguments swapped, so the ignored pair must hold in either order.
  EXPECT_TRUE(Physics::GetIgnoreCollision(lidBox, ballCol));
  Steps(50);
  EXPECT_LT(ball.position().y, 1.5f) << "fell through the lid";
  Physics::IgnoreCollision(ballCol, lidBox, false);
  ball.transform().SetPosition({0, 3, 0});
  // Starts the second drop from rest, so it depends on the lid alone: top at 2.1 plus radius 0.5
  // gives the 2.6 below.
  ball.SetVelocity({});
  Steps(40);
  EXPECT_NEAR(ball.position().y, 2.6f, 0.02f) << "rests on the lid";
}

TEST_F(PhysicsTest, TriggersReportEnterStayExitAndDoNotPush) {
  GameObject& water = CreateObject("Water");
  water.transform().SetPosition({0, 0, 0});
  auto& zone = water.AddComponent<BoxCollider>();
  zone.SetSize({4, 2, 1});
  zone.SetIsTrigger(true);
  auto& zoneLog = water.AddComponent<ContactLog>();
  Rigidbody& ball = Ball({0, 3, 0});
  auto& ballLog = ball.gameObject().AddComponent<ContactLog>();
  // The zone spans -1 to 1, so the ball overlaps it while its centre is between 1.5 and -1.5,
  // roughly steps 28 to 48. That leaves time for several stays and for the exit.
  Steps(100);  // falls through the whole zone
  EXPECT_LT(ball.position().y, -3);
  EXPECT_EQ(zoneLog.triggerEnter, 1);
  EXPECT_EQ(ballLog.triggerEnter, 1);
  EXPECT_GT(zoneLog.triggerStay, 2);
  EXPECT_EQ(zoneLog.triggerExit, 1);
  EXPECT_EQ(ballLog.triggerExit, 1);
  EXPECT_EQ(zoneLog.enter + ballLog.enter, 0) << "no contact calls for triggers";
  ASSERT_EQ(zoneLog.others.size(), 1u);
  EXPECT_EQ(zoneLog.others[0], "ball");
  EXPECT_EQ(ballLog.others[0], "Water");
}

TEST_F(PhysicsTest, CallsComeAfterTheStepAndSkipComponentsDestroyedByEarlierCalls) {
  Ground(0);
  // Placed exactly touching the ground, so the very first step brings the enter call.
  Rigidbody& ball = Ball({0, 0.5f, 0});
  auto& first = ball.gameObject().AddComponent<ContactLog>();
  auto& second = ball.gameObject().AddComponent<ContactLog>();
  // Starts as true so that the check below also fails if the callback never runs.
  bool worldLocked = true;
  int secondCalls = 0;
  second.onEnter = [&](const Collision&) { ++secondCalls; };
  first.onEnter = [&](const Collision&) {
    // Box2D keeps its world locked while it is stepping, so an unlocked world shows that the call
    // was made outside the solve.
    worldLocked = PhysicsWorld::Get().world().IsLocked();
    Destroy(&second);  // takes effect at the end of the frame; no later call reaches it
  };
  Steps(1);
  EXPECT_EQ(first.enter, 1);
  EXPECT_FALSE(worldLocked);
  EXPECT_EQ(secondCalls, 0);
  Steps(3);
  // Three more steps give exactly three stays, so the step that reported the enter did not add a
  // stay of its own.
  EXPECT_EQ(first.stay, 3);
  // The body on the ball's own object receives calls too when the collider sits on a child.
  GameObject& cart = CreateObject("cart");
  cart.transform().SetPosition({5, 1, 0});
  auto& cartLog = cart.AddComponent<ContactLog>();
  cart.AddComponent<Rigidbody>();
  GameObject& wheel = CreateObject("wheel", &cart.transform());
  // The wheel has a collider but no Rigidbody, so it collides as part of the cart's body, and both
  // objects must hear of the same contact once.
  wheel.AddComponent<SphereCollider>().SetRadius(0.3f);
  auto& wheelLog = wheel.AddComponent<ContactLog>();
  Steps(40);
  EXPECT_EQ(cartLog.enter, 1);
  EXPECT_EQ(wheelLog.enter, 1);
}

TEST_F(PhysicsTest, AStayListenerAddedLateGetsEveryStayWithItsContactPoints) {
  struct StayPoints : Component {
    std::vector<int> points;  // contact count of each stay call
    float normalY = 0;
    void OnCollisionStay(const Collision& c) override {
      points.push_back(c.contactCount());
      if (c.contactCount() > 0) normalY = c.GetContact(0).normal.y;
    }
  };
  Ground(0);
  Rigidbody& ball = Ball({0, 0.5f, 0});
  // Resting long enough for every component on both sides to have had its empty stay call.
  Steps(10);
  auto& late = ball.gameObject().AddComponent<StayPoints>();
  Steps(5);
  // Exactly one call per step is expected, starting with the first step after the component was
  // added, although nobody handled stays during the ten steps before.
  ASSERT_EQ(late.points.size(), 5u);
  for (int n : late.points) EXPECT_GE(n, 1) << "a stay carries the step's contact points";
  EXPECT_NEAR(late.normalY, 1, 1e-3f);
}
