// Hands grab what lies within reach and let go; spin torque picks its air or ground value; the
// launch force needs a direction.
#include <gtest/gtest.h>

#include "StickmanFixture.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace sh;
using sh::test::StickmanScene;

namespace {

class GrabRecorder : public eng::Component, public IGrabListener {
 public:
  void OnGrab(GrabLimb&, eng::Rigidbody& connectionRb) override {
    ++grabs;
    body = &connectionRb;
  }
  void OnUngrab(GrabLimb&) override { ++ungrabs; }
  int grabs = 0, ungrabs = 0;
  eng::Ref<eng::Rigidbody> body;
};

constexpr int kGrabLayer = 9;

// A static bar on the grab layer around a point, with a listener.
GrabRecorder& MakeBar(const std::string& name, eng::Vec3 at) {
  eng::GameObject& bar = eng::CreateObject(name);
  bar.SetLayer(kGrabLayer);
  bar.transform().SetPosition(at);
  bar.AddComponent<eng::BoxCollider>().SetSize({0.3f, 0.3f, 1});
  return bar.AddComponent<GrabRecorder>();
}

float MeanSpin(const StickmanPhysicsController& pc) {
  float sum = 0;
  for (const auto& l : pc.torqueControllPhysicsLimbs) sum += l->rb->angularVelocity().z;
  return sum / static_cast<float>(pc.torqueControllPhysicsLimbs.size());
}

// A weightless stickman in the air whose one hand grabs only when the test steps it.
class Grabbing : public StickmanScene {
 protected:
  StickmanPhysicsController& OneHandedGrabber() {
    eng::Physics::SetGravity({0, 0, 0});
    StickmanPlayer& p = Spawn({0, 5, 0}, true);
    StickmanPhysicsController& pc = *p.PhysicsController();
    pc.grabMask = eng::Layers::Bit(kGrabLayer);
    p.PhysicsAnimation()->useAutoGrab = false;  // the test steps the grab itself
    pc.grabLimbs.resize(1);                     // one hand
    engine.RunFrames(2);
    return pc;
  }
};

}  // namespace

TEST_F(Grabbing, HandGrabsWithinReachLetsGoAndWaitsBeforeTakingTheSameObjectAgain) {
  StickmanPhysicsController& pc = OneHandedGrabber();
  GrabLimb& hand = pc.grabLimbs.at(0);
  GrabRecorder& bar = MakeBar("Bar", hand.grabPoint->position());
  engine.RunFrames(1);

  pc.StepGrab();
  EXPECT_EQ(hand.state, GrabLimbState::grab);
  EXPECT_TRUE(pc.isGrabbing());
  ASSERT_TRUE(hand.connectionHJ);
  EXPECT_EQ(bar.grabs, 1);
  // A bar without a body of its own gets a kinematic one to hold on to.
  ASSERT_TRUE(bar.body);
  EXPECT_TRUE(bar.body->isKinematic());
  EXPECT_EQ(hand.connectionHJ->connectedBody().get(), bar.body.get());

  pc.Ungrab(false);
  EXPECT_EQ(hand.state, GrabLimbState::none);
  EXPECT_FALSE(pc.isGrabbing());
  EXPECT_FALSE(hand.connectionHJ);
  EXPECT_EQ(bar.ungrabs, 1);

  // Within the delay the same bar is not taken again; past it, it is.
  pc.StepGrab();
  EXPECT_EQ(hand.state, GrabLimbState::none);
  engine.RunGameSeconds(pc.onGrabLostDelay + 0.1);
  bar.body->SetPosition(hand.grabPoint->position());  // the hand has drifted: bring the bar back
  engine.RunFrames(1);
  pc.StepGrab();
  EXPECT_EQ(hand.state, GrabLimbState::grab);
  EXPECT_EQ(bar.grabs, 2);
}

TEST_F(Grabbing, HandTakesAnotherObjectAtOnceAfterLettingGo) {
  StickmanPhysicsController& pc = OneHandedGrabber();
  GrabLimb& hand = pc.grabLimbs.at(0);
  GrabRecorder& first = MakeBar("First", hand.grabPoint->position());
  engine.RunFrames(1);
  pc.StepGrab();
  ASSERT_EQ(first.grabs, 1);
  pc.Ungrab(false);
  eng::Destroy(&first.gameObject());
  GrabRecorder& second = MakeBar("Second", hand.grabPoint->position());
  engine.RunFrames(1);
  pc.StepGrab();
  EXPECT_EQ(second.grabs, 1);
  EXPECT_EQ(hand.state, GrabLimbState::grab);
}

TEST_F(StickmanScene, SpinTorqueIsTheAirValueAloftAndTheGroundValueNearTheGround) {
  struct Case {
    const char* where;
    float height;     // of the spawn point above the ground top
    float expected;   // sign of the resulting spin
  };
  for (const Case c : {Case{"aloft", 20.f, 1.f}, Case{"near the ground", 0.f, -1.f}}) {
    SCOPED_TRACE(c.where);
    eng::Physics::SetGravity({0, 0, 0});
    eng::GameObject& ground = sh::test::MakeGround();
    StickmanPlayer& p = Spawn({0, c.height, 0}, true);
    StickmanPhysicsController& pc = *p.PhysicsController();
    engine.RunFrames(2);
    for (const auto& l : pc.GetPhysicsLimbs()) l->rb->SetAngularVelocity({0, 0, 0});
    for (int i = 0; i < 5; ++i) {
      pc.ApplyTorque(+400.f, -400.f);
      engine.RunGameSeconds(0.02);
    }
    EXPECT_GT(MeanSpin(pc) * c.expected, 0.5f) << "mean spin " << MeanSpin(pc);
    engine.DestroyImmediate(&p.gameObject());
    engine.DestroyImmediate(&ground);
  }
}

TEST_F(StickmanScene, LaunchPushesEveryLimbAlongItsDirectionAndNeedsOne) {
  struct Case {
    eng::Vec2 direction;
    float expectedVy;  // per limb, roughly
  };
  for (const Case c : {Case{{0, 3}, 1.f}, Case{{0, 0}, 0.f}, Case{{0, 5e-6f}, 0.f}}) {
    SCOPED_TRACE(c.direction.y);
    eng::Physics::SetGravity({0, 0, 0});
    StickmanPlayer& p = Spawn({0, 10, 0}, true);
    StickmanPhysicsController& pc = *p.PhysicsController();
    engine.RunFrames(2);
    for (const auto& l : pc.GetPhysicsLimbs()) l->rb->SetVelocity({0, 0, 0});
    pc.ApplyJumpForce(c.direction, 2000.f);
    engine.RunGameSeconds(0.02);
    for (const auto& l : pc.GetPhysicsLimbs()) {
      const float vy = l->rb->velocity().y;
      if (c.expectedVy > 0) EXPECT_GT(vy, 5.f) << l->GetLimbName();
      else EXPECT_LT(std::abs(vy), 1.f) << l->GetLimbName();
    }
    engine.DestroyImmediate(&p.gameObject());
  }
}
