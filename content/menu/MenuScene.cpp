// Scene 0: the demonstration level behind the main menu. A short run-up, the ramp and the barrier
// under a fixed camera; the player's chosen vehicle with its rider and a monster truck behind it
// drive at full throttle (the menu canvas keeps them there), the rider is thrown off at the
// barrier and the menu's game controller holds the flight in deep slow motion without paying out.
// The start-up object reads the remote settings, which may lock the game and show the promotion.
#include "camera_fx/CameraFollow.h"
#include "content/crosspromo/CrossPromoPrefab.h"
#include "content/levels/LevelKit.h"
#include "crosspromo/CrossPromoManager.h"
#include "content/menu/Menu.h"
#include "content/vehicles/VehiclePrefabs.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/GameController.h"
#include "game/GameInitializer.h"
#include "ui/MainMenuCanvas.h"
#include "vehicles/VehicleController.h"

namespace content::menu {
namespace {

constexpr float kSpawnX = -42.f;
constexpr float kCameraX = -4.f;
// The second vehicle starts this far behind the first.
constexpr float kEnemyGap = 14.f;
constexpr int kEnemyVehicle = 4;  // the monster truck

}  // namespace

void BuildMenuScene(eng::Scene& scene) {
  levels::LevelLayout layout;
  layout.spawnX = kSpawnX;
  layout.fieldLength = 140.f;
  layout.withHud = false;
  levels::LevelCore core = levels::BuildLevelCore(scene, layout);
  core.gameController->isInMenu = true;

  // A fixed camera instead of the follow camera: the menu moves it between its pages.
  eng::GameObject& cameraObject = core.camera->gameObject();
  eng::Engine::Get().DestroyImmediate(core.camera);
  core.gameController->cam = nullptr;
  cameraObject.transform().SetPosition({kCameraX, kMainPageCameraY, -10});
  if (auto* camera = cameraObject.GetComponent<eng::Camera>()) camera->orthographicSize = kMenuCameraSize;

  eng::GameObject& enemy = eng::Instantiate(vehicles::VehiclePrefab(kEnemyVehicle),
                                            {kSpawnX - kEnemyGap, 1.2f, 0}, eng::Quat::identity());
  enemy.SetName("EnemyVehicle");

  auto& canvasRoot = eng::CreateObject("Menu");
  sh::MainMenuCanvas& menu = BuildMenuCanvas(canvasRoot, cameraObject);
  menu.enemyController = enemy.GetComponent<sh::VehicleController>();

  // Start-up: the remote settings may lock the game and start the cross-promotion.
  auto& promoRoot = eng::CreateObject("CrossPromo");
  const sh::content::crosspromo::CrossPromoObjects promo = sh::content::crosspromo::BuildCrossPromo(promoRoot);
  auto& initializer = eng::CreateObject("GameInitializer").AddComponent<sh::GameInitializer>();
  initializer.crossPromoManager = promo.manager;
}

void RegisterMenuScene() { eng::SceneRegistry::Register(0, "Menu", BuildMenuScene); }

}  // namespace content::menu
