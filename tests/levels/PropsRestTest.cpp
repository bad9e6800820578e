// The levels' props at rest: crate stacks are built resting and sleep until hit, their broken
// pieces settle and sleep again; puppets hang asleep on their strings until something knocks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/levels/Props.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/SleepWhenSettled.h"
#include "stickman/StickmanPhysicsAnimation.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPlayer.h"
#include "tests/levels/LevelScene.h"

namespace {

using eng::Rigidbody;

class PropsRest : public leveltest::LevelScene {
 protected:
  void SetUp() override {
    LevelScene::SetUp();
    content::levels::StaticBlock("ground", {0, -0.5f}, {400, 1}, eng::Color::Hex(0x555555));
  }
  // The group of the prop built last.
  static sh::SleepWhenSettled& LastGroup() {
    std::vector<sh::SleepWhenSettled*> groups = eng::FindObjectsOfType<sh::SleepWhenSettled>();
    EXPECT_FALSE(groups.empty());
    return *groups.back();
  }
  static int Sleeping(const sh::SleepWhenSettled& group) {
    int n = 0;
    for (const auto& b : group.bodies) n += b && b->IsSleeping() ? 1 : 0;
    return n;
  }
  static float Top(const sh::SleepWhenSettled& group) {
    float top = -1e9f;
    for (const auto& b : group.bodies) top = std::max(top, b->position().y);
    return top;
  }
  static int Welds(const sh::SleepWhenSettled& group) {
    int n = 0;
    for (const auto& b : group.bodies) n += static_cast<int>(b->gameObject().GetComponents<eng::HingeJoint>().size());
    return n;
  }
  static Rigidbody& Ball(eng::Vec3 at, eng::Vec3 velocity, float mass) {
    eng::GameObject& o = eng::CreateObject("ball");
    o.transform().SetPosition(at);
    o.AddComponent<eng::SphereCollider>().SetRadius(0.4f);
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    rb.SetVelocity(velocity);
    return rb;
  }
};

// Stacks of the levels' sizes, left to the solver alone once woken: each rests where it was
// built, whole. Boards that overlapped by the physics' skin were pushed apart, and welds alone
// gave under the weight of the rows above: a wall of four rows sank by half a metre in its first
// half second and crept back up for seconds after; and a stack built touching, not sunk into its
// contacts as it rests, pulled welds apart while it settled.
TEST_F(PropsRest, AWokenCrateStackStaysWhereItWasBuilt) {
  struct Case {
    int columns, rows;
    float size;
    bool pyramid;
  };
  const Case cases[] = {{2, 4, 1.3f, false}, {5, 5, 1.2f, true}, {3, 3, 1.3f, false}, {2, 2, 1.f, false}};
  float x = 0;
  std::vector<sh::SleepWhenSettled*> groups;
  std::vector<float> built;
  std::vector<int> welds;
  for (const Case& c : cases) {
    content::levels::CrateStack(x, c.columns, c.rows, c.size, c.pyramid);
    groups.push_back(&LastGroup());
    built.push_back(Top(*groups.back()));
    welds.push_back(Welds(*groups.back()));
    x += 20;
  }
  engine_->RunGameSeconds(0.2);
  for (size_t i = 0; i < groups.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Sleeping(*groups[i]), static_cast<int>(groups[i]->bodies.size())) << "built at rest, asleep at once";
    groups[i]->SetEnabled(false);
    for (const auto& b : groups[i]->bodies) b->WakeUp();
  }
  float lowest[4] = {1e9f, 1e9f, 1e9f, 1e9f}, highest[4] = {-1e9f, -1e9f, -1e9f, -1e9f};
  for (int step = 0; step < 30; ++step) {
    engine_->RunGameSeconds(0.1);
    for (size_t i = 0; i < groups.size(); ++i) {
      lowest[i] = std::min(lowest[i], Top(*groups[i]));
      highest[i] = std::max(highest[i], Top(*groups[i]));
    }
  }
  for (size_t i = 0; i < groups.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(lowest[i], built[i] - 0.04f) << "the stack sank";
    EXPECT_LT(highest[i], built[i] + 0.02f) << "the stack rose";
    EXPECT_EQ(Welds(*groups[i]), welds[i]) << "a crate broke under the stack's own weight";
    for (const auto& b : groups[i]->bodies) EXPECT_LT(b->velocity().magnitude(), 0.1f);
  }
}

// A heavy ball through a wall of crates: the stack wakes, crates break apart, and once the pieces
// have come to rest the whole stack sleeps again.
TEST_F(PropsRest, ASmashedCrateStackSettlesAndSleepsAgain) {
  content::levels::CrateStack(0, 3, 3, 1.3f, false);
  sh::SleepWhenSettled& group = LastGroup();
  const int boards = static_cast<int>(group.bodies.size());
  const int welds = Welds(group);
  engine_->RunGameSeconds(0.2);
  ASSERT_EQ(Sleeping(group), boards);

  Ball({-8, 1.9f, 0}, {25, 0, 0}, 60);
  engine_->RunGameSeconds(0.5);
  EXPECT_LT(Sleeping(group), boards) << "the hit woke the stack";
  EXPECT_LT(Welds(group), welds) << "crates broke apart";
  bool asleep = false;
  for (int i = 0; i < 100 && !asleep; ++i) {
    engine_->RunGameSeconds(0.1);
    asleep = Sleeping(group) == boards;
  }
  EXPECT_TRUE(asleep) << "the pieces settled and sleep within 10 s";
}

// A puppet hangs asleep from its first frames, ropes and limbs together, with its pose held; a
// ball thrown into it wakes it, its joints are matched again and it is knocked about on its
// strings.
TEST_F(PropsRest, AHangingPuppetSleepsUntilSomethingHitsIt) {
  sh::StickmanPlayer& puppet = content::levels::Puppet(0, 11, 4.2f);
  sh::SleepWhenSettled& group = LastGroup();
  const int bodies = static_cast<int>(group.bodies.size());
  EXPECT_EQ(bodies, 14 + 3 * 5) << "fourteen limbs and three ropes of five links";
  engine_->RunGameSeconds(0.1);
  ASSERT_EQ(Sleeping(group), bodies);
  sh::StickmanPhysicsAnimation* animation = puppet.PhysicsAnimation();
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(animation->poseHeld());
  Rigidbody* spine = puppet.PhysicsController()->GetLimb("spine1")->rb.get();
  ASSERT_NE(spine, nullptr);
  const eng::Vec3 hung = spine->position();
  engine_->RunGameSeconds(3);
  EXPECT_EQ(Sleeping(group), bodies) << "its controllers leave it asleep";
  EXPECT_EQ(spine->position().x, hung.x);
  EXPECT_EQ(spine->position().y, hung.y);

  Ball({-6, hung.y, 0}, {15, 0, 0}, 20);
  engine_->RunGameSeconds(0.6);
  EXPECT_EQ(Sleeping(group), 0) << "the hit woke the limbs and the strings";
  EXPECT_FALSE(animation->poseHeld());
  EXPECT_FALSE(group.resting());
  EXPECT_GT(std::fabs(spine->position().x - hung.x), 0.3f) << "knocked aside on its strings";
}

}  // namespace
