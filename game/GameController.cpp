/*
 * Carries one attempt in a level from the throttle to the payout. Until the throw, the physics
 * steps record how fast the rider's limbs move; the dismount then frees the rider, throws the
 * limbs with those speeds and takes the wheels off the vehicle. Ending the run has the statistics
 * worked out, shown and paid into the economy. Actors such as the player, camera and vehicle are
 * checked before use, so a scene without one skips its part.
 */
#include "game/GameController.h"

#include <algorithm>
#include <cfloat>

#include "camera_fx/CameraFollow.h"
#include "camera_fx/EffectsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/DismountArrow.h"
#include "game/Economy.h"
#include "game/RaceStatsManager.h"
#include "game/SavedKeys.h"
#include "game/SlowmotionManager.h"
#include "levels/MapEditorManager.h"
#include "stickman/StickmanPhysicsAnimation.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPlayer.h"
#include "ui/InGameCanvas.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleManager.h"

namespace sh {

eng::Ref<GameController> GameController::instance;

const GamePhysicsSettings& GameController::defaultGamePhysicsSettings() {
  static const GamePhysicsSettings s = [] {
    GamePhysicsSettings g;
    g.defaultSolverIterations = 8;
    g.defaultSolverVelocityIterations = 2;
    g.bounceThreshold = 2;
    g.defaultContactOffset = 0.01f;
    return g;
  }();
  return s;
}

void GameController::Awake() { instance = this; }

void GameController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameController::Start() {
  if (RaceStatsManager::instance) RaceStatsManager::instance->Initialize();
  ApplyGamePhysicsSettings(defaultGamePhysicsSettings());
}

void GameController::FixedUpdate() {
  // Riders are pinned to the vehicle: in the step in which the vehicle hits the barrier the pins
  // stop them with it, one step before the wheel check notices the crash. The throw uses the
  // speed they had before that step, so keep the last two steps' speeds of every limb.
  if (gameState_ == GameState::after_gameplay || !player || launched_) return;
  StickmanPhysicsController* physics = player->PhysicsController();
  if (!physics) return;
  // The newest speed sits in slot 0. A limb seen for the first time gets a zeroed pair, so speeds
  // of 9 and then 12 leave {9, 0} and then {12, 9}.
  physics->ApplyRbFuncToAllLimbs([this](eng::Rigidbody& rb) {
    auto& h = limbSpeeds_[rb.instanceId()];
    h[1] = h[0];
    h[0] = rb.velocity().magnitude();
  });
}

// Takes the largest of the present speed and the two recorded ones: a limb slowed to 1 by the
// barrier after steps at 12 and 11 gives 12. A body with no record gives its present speed.
float GameController::LaunchSpeed(const eng::Rigidbody& body) const {
  float speed = body.velocity().magnitude();
  if (auto it = limbSpeeds_.find(body.instanceId()); it != limbSpeeds_.end())
    speed = std::max({speed, it->second[0], it->second[1]});
  return speed;
}

void GameController::ApplyGamePhysicsSettings(const GamePhysicsSettings& s) {
  eng::Physics::SetDefaultSolverIterations(s.defaultSolverIterations);
  eng::Physics::SetDefaultSolverVelocityIterations(s.defaultSolverVelocityIterations);
  eng::Physics::SetBounceThreshold(s.bounceThreshold);
  eng::Physics::SetDefaultContactOffset(s.defaultContactOffset);
}

void GameController::VehicleInput(const sh::VehicleInput& input) {
  if (vehicleController) vehicleController->VehicleInput(input);
}

void GameController::VehicleInput(float motorPercent) {
  sh::VehicleInput input;
  input.motorPercent = motorPercent;
  VehicleInput(input);
}

void GameController::DismountInput(float angle, float /*progress*/) {
  SetGameState(GameState::gameplay);
  if (InGameCanvas::instance) InGameCanvas::instance->OnEnterPlayZone();

  eng::Transform* spine1 = player ? player->GetSkeletonLimb("spine1") : nullptr;
  if (cam && spine1) {
    cam->SetCameraTarget(*spine1);
    cam->AfterEnterZoneFollow(*spine1);
  }
  // The pins must go before the limbs get their velocity, or the rider would still be held to the
  // vehicle while being thrown.
  if (vehicleManager) vehicleManager->ClearPlayerRiderJoints();

  if (isInMenu) SlowmotionManager::instance().CreateSlowmotion(SlowmotionParams(0.02f, 0.2f, FLT_MAX, 0.8f));
  else SlowmotionManager::instance().CreateSlowmotion(SlowmotionParams(0.1f, 0.2f, 2.f, 0.4f));

  if (player) {
    if (StickmanPhysicsController* physics = player->PhysicsController()) {
      physics->SetJointsFrequency(JointsFrequencyState::weak_4_joint);
      // Rotating +X by the angle gives the throw direction: 0 is straight along +X, 90 straight
      // up.
      eng::Vec3 d = eng::Rz(angle) * eng::Vec3::right();
      d = d.magnitude() > 1e-5f ? d.normalized() : eng::Vec3{};
      // The limbs share one direction but keep their own speeds, cut to 85 percent, so 12 becomes
      // 10.2. LaunchSpeed has to read the body's velocity before SetVelocity overwrites it.
      physics->ApplyRbFuncToAllLimbs([this, d](eng::Rigidbody& rb) {
        rb.AddTorque({0, 0, eng::Random::Range(-100.f, 100.f)}, eng::ForceMode::Force);
        rb.SetVelocity(d * LaunchSpeed(rb) * 0.85f);
      });
      // Stops FixedUpdate from recording again. The records can be dropped only here, after the
      // limbs have read them.
      launched_ = true;
      limbSpeeds_.clear();
    }
  }
  if (vehicleController) {
    vehicleController->DetachAllWheels();
    vehicleController->useSound = false;
  }
  const char* crash = eng::Random::Range(0, 2) == 0 ? "crash" : "crash-1";
  EffectsManager::instance().PlaySound(crash, 0.25f, eng::Random::Range(0.5f, 1.5f), 0.f);
  eng::LogInfo("use nitro ", eng::Preferences::GetInt(keys::use_nitro, 0));
  eng::LogDebug("Dismount at ", eng::Time::time(), " s towards ", angle, " degrees");
}

// Lets the rider loose as the dismount does, but without a throw: it sets no limb velocities and
// leaves the game state and the speed records alone.
void GameController::OnPlayerEnterPlayZone(eng::Vec3) {
  if (InGameCanvas::instance) InGameCanvas::instance->OnEnterPlayZone();
  if (player)
    if (StickmanPhysicsController* physics = player->PhysicsController())
      physics->SetJointsFrequency(JointsFrequencyState::weak_4_joint);
  if (vehicleManager) vehicleManager->ClearPlayerRiderJoints();
  if (vehicleController) vehicleController->DetachAllWheels();
}

void GameController::EndGame() {
  if (isInMenu) return;
  // Set before the statistics check, so the state changes even without a manager; such a run pays
  // nothing and is not counted.
  SetGameState(GameState::after_gameplay);
  RaceStatsManager* stats = RaceStatsManager::instance.get();
  if (!stats) {
    eng::LogError("End of run without a race statistics manager");
    return;
  }
  StickmanPhysicsAnimation* bridge = player ? player->PhysicsAnimation() : nullptr;
  float airTime = bridge ? bridge->airTime : 0.f;
  float maxX = bridge ? bridge->maxXPos : 0.f;
  float maxY = bridge ? bridge->maxYPos : 0.f;
  // The results screen and the payout both read this record, so it has to be computed first.
  stats->CalculateStats(airTime, maxX, maxY, stats->currentRaceStats.fracturesCount);
  if (InGameCanvas::instance) InGameCanvas::instance->ShowRaceStats(stats->currentRaceStats);
  Economy::instance().AddMoney(stats->currentRaceStats.totalMoneyEarned);
  if (InGameCanvas::instance) {
    InGameCanvas::instance->GameEnd();
    // The corner balance shows the payout at once rather than the balance before the run.
    InGameCanvas::instance->ShowMoneyText();
  }
  ++finishedRuns_;
}

}  // namespace sh
