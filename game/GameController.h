#pragma once
// The hub of a level scene: knows the level's actors, holds the game state, applies the physics
// settings, forwards the throttle, carries out the dismount and the play-zone entry, and ends the
// run with the statistics and the payout.
#include <array>
#include <cstdint>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace sh {

class StickmanPlayer;
class CameraFollow;
class VehicleController;
class DismountArrow;
class MapEditorManager;
class VehicleManager;
struct VehicleInput;
}  // namespace sh
namespace eng {
class Rigidbody;
}  // namespace eng
namespace sh {

enum class GameState { before_gameplay = 0, gameplay = 1, after_gameplay = 2 };

struct GamePhysicsSettings {
  int defaultSolverIterations = 10;
  int defaultSolverVelocityIterations = 2;
  float bounceThreshold = 2;
  float defaultContactOffset = 0.01f;
};

class GameController : public eng::Component {
 public:
  static eng::Ref<GameController> instance;  // empty once the object is gone
  // Created once per program run: solver iterations 8, velocity iterations 2, bounce 2, offset 0.01.
  static const GamePhysicsSettings& defaultGamePhysicsSettings();

  eng::Ref<StickmanPlayer> player;
  eng::Ref<CameraFollow> cam;
  eng::Ref<VehicleController> vehicleController;
  eng::Ref<DismountArrow> dismountArrow;
  eng::Ref<MapEditorManager> mapManager;
  eng::Ref<VehicleManager> vehicleManager;
  bool isInMenu = false;

  GameState gameState() const { return gameState_; }
  void SetGameState(GameState state) {
    if (state != gameState_) gameState_ = state;
  }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  static void ApplyGamePhysicsSettings(const GamePhysicsSettings& s);
  void VehicleInput(const sh::VehicleInput& input);
  void VehicleInput(float motorPercent);
  void ChangeVehiclePosition(float) {}
  void OnGameStateChanged(GameState, GameState) {}
  // Throws the stickman off at `angle` degrees (counter-clockwise from +X); progress is unused.
  void DismountInput(float angle, float progress);
  void EndGame();
  void OnPlayerEnterPlayZone(eng::Vec3 enterPosition);

  // Runs ended by EndGame since the scene loaded (tools and tests watch it).
  int finishedRuns() const { return finishedRuns_; }
  // The speed a limb is thrown with: its own speed, as it was before the impact that set off the
  // dismount (the last two physics steps are remembered).
  float LaunchSpeed(const eng::Rigidbody& body) const;

 private:
  std::unordered_map<uint64_t, std::array<float, 2>> limbSpeeds_;  // by body instance id, until the throw
  GameState gameState_ = GameState::before_gameplay;
  bool launched_ = false;
  int finishedRuns_ = 0;
};

}  // namespace sh
