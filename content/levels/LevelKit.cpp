#include "content/levels/LevelKit.h"

#include "camera_fx/CameraFollow.h"
#include "content/effects/EffectPrefabs.h"
#include "content/shops/ShopWindows.h"
#include "content/stickman/StickmanPrefab.h"
#include "content/ui/HudPrefab.h"
#include "content/vehicles/VehicleSeats.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/DismountArrow.h"
#include "game/GameController.h"
#include "game/RaceStatsManager.h"
#include "levels/MapEditorManager.h"
#include "levels/Ramp.h"
#include "content/replay/ReplayScreenPrefab.h"
#include "content/replay/RunSettings.h"
#include "replay/ReplayFileRecorder.h"
#include "replay/RunRecorder.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPlayer.h"
#include "ui/CanvasManager.h"
#include "ui/InGameCanvas.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleManager.h"

namespace content::levels {
namespace {

using eng::Color;
using eng::SpriteRenderer;
using eng::SpriteShape;

// The height of the slope polygon at scale 1, so that the slope's scale y of
// slopeOriginalSize.y x h gives a slope h units high.
constexpr float kSlopeModelHeight = 1.f / 0.4229065f;

sh::Ramp& BuildRamp(const LevelLayout& layout) {
  auto& rampObject = eng::CreateObject("Ramp");
  auto& ramp = rampObject.AddComponent<sh::Ramp>();
  ramp.minSlopeHeight = layout.minSlopeHeight;
  ramp.maxSlopeHeight = layout.maxSlopeHeight;
  ramp.barrierRelativeHeight = layout.barrierRelativeHeight;

  // The slope: a wedge rising to the barrier at x = 0.
  auto& slope = eng::CreateObject("RampSlope", &rampObject.transform());
  slope.transform().SetPosition({-layout.barrierWidth / 2, 0, 0});
  slope.transform().SetLocalScale({1, ramp.slopeOriginalSize.y, 1});
  const std::vector<eng::Vec2> wedge = {{-layout.rampLength, 0}, {0, 0}, {0, kSlopeModelHeight}};
  auto& slopeLook = slope.AddComponent<SpriteRenderer>();
  slopeLook.shape = SpriteShape::Polygon;
  slopeLook.points = wedge;
  slopeLook.color = Color::Hex(0xF2A541);
  slopeLook.sortingOrder = 2;
  auto& slopeCollider = slope.AddComponent<eng::PolygonCollider>();
  slopeCollider.SetPoints(wedge);
  // A darker stripe along the running surface.
  auto& stripe = eng::CreateObject("RampSurface", &slope.transform());
  auto& stripeLook = stripe.AddComponent<SpriteRenderer>();
  stripeLook.shape = SpriteShape::Line;
  stripeLook.points = {{-layout.rampLength, 0}, {0, kSlopeModelHeight}};
  stripeLook.lineWidth = 0.25f;
  stripeLook.color = Color::Hex(0xB9741F);
  stripeLook.sortingOrder = 3;

  // The barrier: grows upward from its base at x = 0.
  auto& barrier = eng::CreateObject("RampBarrier", &rampObject.transform());
  barrier.transform().SetPosition({0, 0, 0});
  auto& barrierLook = barrier.AddComponent<SpriteRenderer>();
  barrierLook.shape = SpriteShape::RoundedBox;
  barrierLook.cornerRadius = 0.12f;
  barrierLook.drawMode = eng::SpriteDrawMode::Tiled;
  barrierLook.pivot = {0.5f, 0.f};
  barrierLook.size = {layout.barrierWidth, 1};
  barrierLook.color = Color::Hex(0xD7263D);
  barrierLook.sortingOrder = 4;
  auto& barrierCollider = barrier.AddComponent<eng::BoxCollider>();
  barrierCollider.SetSize({layout.barrierWidth, 1, 1});

  ramp.rampSlope = &slope;
  ramp.rampBarrier = &barrier;
  ramp.rampBarrierSprite = &barrierLook;
  ramp.rampBarrierCollider = &barrierCollider;
  return ramp;
}

sh::DismountArrow& BuildDismountArrow() {
  auto& holder = eng::CreateObject("DismountArrow");
  auto& arrow = holder.AddComponent<sh::DismountArrow>();
  auto& root = eng::CreateObject("ArrowRoot", &holder.transform());
  auto& graphics = eng::CreateObject("ArrowGraphics", &root.transform());
  // An arrow pointing along +X from the root: shaft and head with a dark outline.
  auto& outline = graphics.AddComponent<SpriteRenderer>();
  outline.shape = SpriteShape::Polygon;
  outline.points = {{0.3f, -0.22f}, {2.3f, -0.22f}, {2.3f, -0.55f}, {3.4f, 0}, {2.3f, 0.55f}, {2.3f, 0.22f}, {0.3f, 0.22f}};
  outline.color = Color::Hex(0x1B1B1E);
  outline.sortingOrder = 40;
  auto& fill = eng::CreateObject("ArrowFill", &graphics.transform());
  auto& fillLook = fill.AddComponent<SpriteRenderer>();
  fillLook.shape = SpriteShape::Polygon;
  fillLook.points = {{0.42f, -0.12f}, {2.4f, -0.12f}, {2.4f, -0.36f}, {3.18f, 0}, {2.4f, 0.36f}, {2.4f, 0.12f}, {0.42f, 0.12f}};
  fillLook.color = Color::Hex(0xFFD23F);
  fillLook.sortingOrder = 41;
  graphics.SetActive(false);
  arrow.root = &root;
  arrow.graphicsHolder = &graphics;
  arrow.minAngle = 0;
  arrow.maxAngle = 90;
  arrow.progressSpeed = 3.2f;
  arrow.followPositionOffset = {0, 1.2f, 0};
  return arrow;
}

}  // namespace

LevelCore BuildLevelCore(eng::Scene&, const LevelLayout& layout) {
  LevelCore core;

  sh::content::BuildEffectsManager();
  sh::content::FollowCameraOptions cameraOptions;
  cameraOptions.position = {layout.spawnX, 4, -10};
  {
    // The map edit overview: a 16:9 frame from behind the vehicle to past the barrier, the
    // ground a quarter of the way up, so the map edit panel at the top covers only sky.
    const float left = layout.spawnX - 5, right = 5;
    const float size = (right - left) / 2 / (16.f / 9.f);
    cameraOptions.mapEditOverview.center = {(left + right) / 2, size / 2, 0};
    cameraOptions.mapEditOverview.size = size;
  }
  cameraOptions.background = layout.scenery.background;
  sh::CameraFollow& follow = sh::content::BuildFollowCamera(cameraOptions);
  follow.states.insert(follow.states.end(), layout.cameraStates.begin(), layout.cameraStates.end());
  core.camera = &follow;
  BuildSky(follow.gameObject(), layout.scenery);
  BuildParallax(follow.gameObject(), layout.scenery);
  const float groundEnd = layout.groundEnd >= 0 ? layout.groundEnd : layout.fieldLength + 40;
  BuildGround(layout.spawnX - 60, groundEnd, layout.scenery);

  sh::Ramp& ramp = BuildRamp(layout);
  core.ramp = &ramp;
  core.barrierPosition = ramp.rampBarrier->transform().position();

  auto& managers = eng::CreateObject("LevelManagers");
  // The run's replay file, from the settings the level starts with (it wakes before the
  // managers that read them).
  managers.AddComponent<sh::replay::ReplayFileRecorder>().startOfRun = [](int scene, const std::string& level) {
    return sh::content::CaptureRunSettings(scene, level, 0);
  };
  auto& controller = managers.AddComponent<sh::GameController>();
  auto& stats = managers.AddComponent<sh::RaceStatsManager>();
  stats.levelMoneyModifier = layout.levelMoneyModifier;
  core.gameController = &controller;
  // Every body's pose per physics step, for the replay of the run.
  managers.AddComponent<sh::replay::RunRecorder>();
  sh::content::BuildReplayScreen();

  auto& editorObject = eng::CreateObject("MapEditorManager");
  auto& editor = editorObject.AddComponent<sh::MapEditorManager>();
  auto& spawn = eng::CreateObject("VehicleSpawnPosition", &editorObject.transform());
  spawn.transform().SetPosition({layout.spawnX, 0.9f, 0});
  auto& minPos = eng::CreateObject("MinVehiclePosition", &editorObject.transform());
  minPos.transform().SetPosition({layout.spawnX - 10, 0.9f, 0});
  auto& maxPos = eng::CreateObject("MaxVehiclePosition", &editorObject.transform());
  maxPos.transform().SetPosition({layout.spawnX + 10, 0.9f, 0});
  auto& line = eng::CreateObject("ZoneEnterLine", &editorObject.transform());
  line.transform().SetPosition({layout.zoneLineOffset, 0, 0});
  editor.vehicleSpawnPosition = &spawn;
  editor.minVehiclePosition = &minPos;
  editor.maxVehiclePosition = &maxPos;
  editor.zoneEnterLine = &line;
  editor.ramp = &ramp;
  core.mapEditor = &editor;

  sh::DismountArrow& arrow = BuildDismountArrow();
  editor.dismountArrow = &arrow;

  auto& vehicleObject = eng::CreateObject("VehicleManager");
  auto& vehicles = vehicleObject.AddComponent<sh::VehicleManager>();
  vehicles.presets = content::vehicles::VehiclePresets();
  vehicles.stickmanPlayerTemplate = content::vehicles::RiderPrefab();
  core.vehicles = &vehicles;
  eng::Ref<sh::MapEditorManager> editorRef(&editor);
  vehicles.vehicleSpawnPosition = [editorRef]() {
    return editorRef ? editorRef->GetVehicleSpawnPosition() : eng::Vec3{};
  };
  eng::Ref<sh::GameController> controllerRef(&controller);
  vehicles.onVehicleSpawned.Subscribe([controllerRef, editorRef](sh::VehicleController& v) {
    if (controllerRef) controllerRef->vehicleController = &v;
    if (editorRef) editorRef->vehicle = &v.gameObject();
  });
  vehicles.onDriverSpawned.Subscribe([controllerRef](sh::StickmanPlayer& p) {
    if (controllerRef) controllerRef->player = &p;
    // The levels' other stickmen (the crowd, the pyramid, the wall, the puppets) are ground to
    // lie on: a player resting on a pile of them counted as flying, tensed into its pose and
    // writhed on top of them for good, so the run never ended.
    if (sh::StickmanPhysicsController* physics = p.PhysicsController())
      physics->groundedLayerMask |= eng::Layers::Bit(sh::StickmanLayer());
  });

  eng::Ref<sh::CameraFollow> followRef(&follow);
  vehicles.onCameraTarget.Subscribe([followRef](eng::GameObject& target) {
    if (followRef) followRef->SetCameraTarget(target.transform());
  });

  if (layout.withHud) {
    auto& hudRoot = eng::CreateObject("HUD");
    sh::InGameCanvas& hud = sh::content::BuildHud(hudRoot);
    if (auto* windows = hud.gameObject().GetComponent<sh::CanvasManager>())
      sh::content::BuildShopWindows(hudRoot, *windows, vehicles);
  }

  controller.cam = &follow;
  controller.dismountArrow = &arrow;
  controller.mapManager = &editor;
  controller.vehicleManager = &vehicles;
  return core;
}

}  // namespace content::levels
