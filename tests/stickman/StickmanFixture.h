#pragma once
// A scene with ground and a stickman, stepped at the headless frame length.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "camera_fx/EffectsManager.h"
#include "content/stickman/StickmanPrefab.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Preferences.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider.h"
#include "game/GameController.h"
#include "game/RaceStatsManager.h"
#include "stickman/StickmanAnimationController.h"
#include "stickman/StickmanPhysicsAnimation.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"
#include "stickman/StickmanPlayer.h"
#include "tests/support/TempDir.h"

namespace sh::test {

inline eng::EngineConfig TestConfig() { return testsupport::FreshDataDirConfig("stickman-test"); }

// A wide static ground whose top is y = 0.
inline eng::GameObject& MakeGround(float halfWidth = 50) {
  eng::GameObject& g = eng::CreateObject("Ground");
  auto& box = g.AddComponent<eng::BoxCollider>();
  box.SetCenter({0, -0.5f, 0});
  box.SetSize({2 * halfWidth, 1, 1});
  return g;
}

// The sound names the player uses, as silent clips, so that plays are accepted and recorded.
inline void RegisterPlayerSounds(EffectsManager& fx) {
  for (const char* n : {"scream_0", "scream_2", "scream_3", "impact_1", "impact_3", "impact_4", "impact_5",
                        "bone-crack"})
    fx.RegisterSound(n, nullptr);
}

class StickmanScene : public ::testing::Test {
 protected:
  StickmanScene() : engine(TestConfig()) {}
  StickmanPlayer& Spawn(eng::Vec3 at, bool autoInitialize) {
    eng::Prefab p{"Stickman", [autoInitialize](eng::GameObject& root) { BuildStickman(root, {autoInitialize}); }};
    eng::GameObject& o = eng::Instantiate(p, at);
    return *o.GetComponent<StickmanPlayer>();
  }
  StickmanPhysicsLimb& Limb(StickmanPlayer& p, const std::string& name) { return *p.PhysicsController()->GetLimb(name); }
  // The game controller and race statistics a player reports to, and the effects manager with the
  // player's sounds.
  void AddGameFlow() {
    eng::GameObject& g = eng::CreateObject("GameController");
    gc = &g.AddComponent<GameController>();
    stats = &g.AddComponent<RaceStatsManager>();
    fx = &EffectsManager::instance();
    RegisterPlayerSounds(*fx);
  }
  // `player` becomes the game controller's player in a running game.
  void StartGameplay(StickmanPlayer& p) {
    player = &p;
    gc->player = &p;
    gc->SetGameState(GameState::gameplay);
  }
  eng::Engine engine;
  GameController* gc = nullptr;
  RaceStatsManager* stats = nullptr;
  EffectsManager* fx = nullptr;
  StickmanPlayer* player = nullptr;
};

}  // namespace sh::test
