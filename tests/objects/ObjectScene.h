#pragma once
// A headless scene for the level objects: ground at y = 0, the game flow (controller, statistics,
// effects with silent clips for every sound the objects play), a camera that can be aimed for a
// screenshot, and helpers to throw a real stickman ragdoll.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "camera_fx/CameraFollow.h"
#include "camera_fx/EffectsManager.h"
#include "content/effects/EffectPrefabs.h"
#include "content/objects/ObjectLayers.h"
#include "content/objects/ObjectPrefabs.h"
#include "content/stickman/StickmanPrefab.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameController.h"
#include "game/RaceStatsManager.h"
#include "game/SlowmotionManager.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"
#include "stickman/StickmanPlayer.h"
#include "tests/stickman/StickmanFixture.h"

namespace objects_test {

class ObjectScene : public ::testing::Test {
 protected:
  ObjectScene() : engine(sh::test::TestConfig()) {
    sh::content::RegisterEffectPrefabs();
    content::objects::RegisterObjectPrefabs();
    fx = &sh::content::BuildEffectsManager();
    for (const char* n : {"scream_0", "scream_2", "scream_3", "impact_1", "impact_3", "impact_4", "impact_5",
                          "bone-crack", "explosion", "ignite", "SlowmotionIn", "SlowmotionOut", "crash", "crash-1"})
      fx->RegisterSound(n, nullptr);
    eng::GameObject& g = eng::CreateObject("GameController");
    gc = &g.AddComponent<sh::GameController>();
    stats = &g.AddComponent<sh::RaceStatsManager>();
    sh::content::FollowCameraOptions cam;
    cam.position = {0, 3, -10};
    camera = &sh::content::BuildFollowCamera(cam);
    if (auto* device = eng::RenderDevice::Get()) device->SetDrawing(false);
  }

  // A static ground strip whose top is y = 0, drawn dark like a level's.
  eng::GameObject& Ground(float x0 = -60, float x1 = 60) {
    eng::GameObject& g = eng::CreateObject("Ground");
    g.transform().SetPosition({(x0 + x1) / 2, -0.5f, 0});
    auto& box = g.AddComponent<eng::BoxCollider>();
    box.SetSize({x1 - x0, 1, 1});
    auto& look = g.AddComponent<eng::SpriteRenderer>();
    look.size = {x1 - x0, 1};
    look.color = eng::Color::Hex(0x3B3F46);
    look.sortingOrder = -5;
    return g;
  }

  // A ragdoll standing with its feet at `at`, falling from its first frame.
  sh::StickmanPlayer& Ragdoll(eng::Vec3 at) {
    eng::Prefab p{"StickmanRagdoll", [](eng::GameObject& root) { sh::BuildStickman(root, {true}); }};
    return *eng::Instantiate(p, at).GetComponent<sh::StickmanPlayer>();
  }
  // A ragdoll that becomes the game's player, started at `at` and thrown with `velocity` (after
  // its first frame, when its limbs are bodies).
  sh::StickmanPlayer& ThrowPlayer(eng::Vec3 at, eng::Vec3 velocity) {
    sh::StickmanPlayer& p = Ragdoll(at);
    gc->player = &p;
    gc->SetGameState(sh::GameState::gameplay);
    engine.Frame();
    Throw(p, velocity);
    return p;
  }
  static void Throw(sh::StickmanPlayer& p, eng::Vec3 velocity) {
    p.PhysicsController()->ApplyRbFuncToAllLimbs([velocity](eng::Rigidbody& rb) { rb.SetVelocity(velocity); });
  }
  static sh::StickmanPhysicsLimb& Limb(sh::StickmanPlayer& p, const std::string& name) {
    return *p.PhysicsController()->GetLimb(name);
  }

  // Steps frames until `done` or `seconds` of game time have passed; true when done.
  template <class F>
  bool RunUntil(F done, double seconds) {
    const double end = eng::Time::time() + seconds;
    while (eng::Time::time() < end) {
      engine.Frame();
      if (done()) return true;
    }
    return done();
  }
  void RunSeconds(double seconds) {
    const double end = eng::Time::time() + seconds;
    while (eng::Time::time() < end) engine.Frame();
  }

  // Saves the current picture of the scene as out/objects/<name>.png, with the camera at `center`
  // showing `halfHeight` world units above and below it; the picture must not be empty.
  void Screenshot(const std::string& name, eng::Vec3 center, float halfHeight) {
    eng::RenderDevice* device = eng::RenderDevice::Get();
    ASSERT_NE(device, nullptr);
    auto* cam = camera->GetComponent<eng::Camera>();
    camera->SetEnabled(false);  // hold the framing
    camera->transform().SetPosition({center.x, center.y, -10});
    cam->orthographicSize = halfHeight;
    const std::filesystem::path dir = std::filesystem::path(SH_SOURCE_DIR) / "out" / "objects";
    std::filesystem::create_directories(dir);
    device->SetDrawing(true);
    engine.Frame();
    EXPECT_TRUE(device->SaveScreenshot((dir / (name + ".png")).string()));
    device->SetDrawing(false);
  }

  eng::Engine engine;
  sh::EffectsManager* fx = nullptr;
  sh::GameController* gc = nullptr;
  sh::RaceStatsManager* stats = nullptr;
  sh::CameraFollow* camera = nullptr;
};

}  // namespace objects_test
