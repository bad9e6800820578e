// Vehicles made while the game runs (the next-vehicle button, a spawner, a contact) come out whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "PhysicsFixture.h"

using namespace eng;
using physics_test::PhysicsTest;

namespace {

const Vec3 kMounts[2] = {{-1.2f, -0.6f, 0}, {1.2f, -0.6f, 0}};

// A cart as a vehicle prefab builds it: the wheels are hinged to the chassis when built, and the
// cart's Start puts them on their mounts. Were the joints built by a physics step before Start,
// they would hold the wheels where they were made (in the chassis) for good.
struct Cart : Component {
  Ref<Rigidbody> wheels[2];
  bool placed = false;
  void Start() override {
    placed = true;
    for (int i = 0; i < 2; ++i)
      if (Rigidbody* w = wheels[i].get()) w->transform().SetPosition(transform().position() + kMounts[i]);
  }
};

Cart& MakeCart(Vec3 at) {
  Engine::BuildScope build;
  GameObject& chassis = CreateObject("cart");
  chassis.transform().SetPosition(at);
  chassis.AddComponent<BoxCollider>().SetSize({3, 0.6f, 1});
  auto& body = chassis.AddComponent<Rigidbody>();
  body.SetMass(20);
  auto& cart = chassis.AddComponent<Cart>();
  for (int i = 0; i < 2; ++i) {
    GameObject& wheel = CreateObject("cart wheel");
    wheel.transform().SetPosition(at);
    wheel.AddComponent<SphereCollider>().SetRadius(0.4f);
    auto& rb = wheel.AddComponent<Rigidbody>();
    rb.SetMass(2);
    auto& hinge = wheel.AddComponent<HingeJoint>();
    hinge.SetConnectedBody(&body);
    cart.wheels[i] = &rb;
  }
  return cart;
}

enum class SpawnAt { Input, Update, FixedUpdate, Start, Contact };

// Makes a cart once, from the phase it is told.
struct CartSpawner : Component {
  SpawnAt at = SpawnAt::Update;
  Vec3 where;
  bool done = false;
  void Spawn() {
    if (!std::exchange(done, true)) MakeCart(where);
  }
  void Start() override {
    if (at == SpawnAt::Start) Spawn();
  }
  void Update() override {
    if (at == SpawnAt::Update) Spawn();
  }
  void FixedUpdate() override {
    if (at == SpawnAt::FixedUpdate) Spawn();
  }
  void OnCollisionEnter(const Collision&) override {
    if (at == SpawnAt::Contact) Spawn();
  }
};

// The input phase of a frame, where the HUD's buttons run their handlers.
struct ButtonPress : EngineModule {
  std::function<void()> pressed;
  void FrameBegin() override {
    if (auto f = std::exchange(pressed, nullptr)) f();
  }
};

}  // namespace

TEST_F(PhysicsTest, ACartMadeAnywhereInAFrameKeepsItsWheelsOnTheirMounts) {
  const std::pair<SpawnAt, const char*> phases[] = {{SpawnAt::Input, "input handler"},
                                                    {SpawnAt::Update, "Update"},
                                                    {SpawnAt::FixedUpdate, "FixedUpdate"},
                                                    {SpawnAt::Start, "a spawner's Start"},
                                                    {SpawnAt::Contact, "a contact call"}};
  Physics::SetGravity({0, 0, 0});
  auto& buttons = engine.AddModule<ButtonPress>();
  float x = 0;
  for (double frame : {0.02, 0.05}) {
    for (auto [at, name] : phases) {
      SCOPED_TRACE(testing::Message() << "made in " << name << ", frames of " << frame << " s");
      x += 20;
      const Vec3 where{x, 10, 0};
      if (at == SpawnAt::Input) {
        buttons.pressed = [where] { MakeCart(where); };
      } else {
        GameObject& o = CreateObject("spawner");
        o.transform().SetPosition({x, 0, 0});
        auto& spawner = o.AddComponent<CartSpawner>();
        spawner.at = at;
        spawner.where = where;
        if (at == SpawnAt::Contact) {  // a ball that meets the spawner's box
          o.AddComponent<BoxCollider>().SetSize({1, 1, 1});
          Ball({x, 3, 0}).SetVelocity({0, -20, 0});
        }
      }
      Cart* cart = nullptr;
      for (int i = 0; i < 20 && !cart; ++i) {
        engine.Frame(frame);
        for (Cart* c : FindObjectsOfType<Cart>())
          if (c->transform().position().x > x - 1) cart = c;
      }
      ASSERT_NE(cart, nullptr) << "no cart was made";
      Ref<Cart> alive(cart);
      engine.RunGameSeconds(1);
      ASSERT_TRUE(alive);
      EXPECT_TRUE(cart->placed);
      for (int i = 0; i < 2; ++i) {
        Rigidbody* wheel = cart->wheels[i].get();
        ASSERT_NE(wheel, nullptr);
        EXPECT_NEAR((wheel->position() - cart->transform().position() - kMounts[i]).magnitude(), 0, 0.02f)
            << "wheel " << i << " left its mount";
      }
    }
  }
  Physics::SetGravity({0, -9.81f, 0});
}
