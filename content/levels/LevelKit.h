#pragma once
// The parts every level shares: sky and scenery, the ground, the run-up with its ramp and
// barrier, the play-zone line, and the level's managers (game controller, statistics, map editor,
// dismount arrow, vehicle manager, camera, effects, HUD). A level builder calls BuildLevelCore and
// adds its own objects beyond the barrier.
#include <string>
#include <vector>

#include "camera_fx/CameraFollow.h"
#include "content/levels/Levels.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "levels/LevelGoal.h"

namespace sh {
class GameController;
class MapEditorManager;
class Ramp;
class VehicleManager;
}  // namespace sh

namespace content::levels {

// The level's colours: ground body and its top edge, the two rows of hills, the sky behind.
struct SceneryStyle {
  eng::Color ground = eng::Color::Hex(0x3B3F46);
  eng::Color groundTop = eng::Color::Hex(0x6E8B5E);
  eng::Color farHills = eng::Color::Hex(0x9CC5A1);
  eng::Color nearHills = eng::Color::Hex(0x86B98A);
  eng::Color background = eng::Color::Hex(0xDDEFF9);
  float skyTint = 0.f;  // how far the sky's blue bands blend toward `background` (0..1)
};

// The palettes of the campaign.
namespace styles {
SceneryStyle Meadow();
SceneryStyle Dusk();
SceneryStyle Desert();
SceneryStyle Night();
SceneryStyle Coast();
SceneryStyle Hell();
}  // namespace styles

struct LevelLayout {
  float spawnX = -85.f;          // vehicle spawn point (run-up start)
  float rampLength = 14.f;       // horizontal length of the slope
  float minSlopeHeight = 1.0f;   // ramp heights at slider 0 and 1
  float maxSlopeHeight = 5.0f;
  float barrierRelativeHeight = 0.7f;
  float barrierWidth = 0.6f;
  float zoneLineOffset = 4.f;    // play-zone line beyond the barrier
  float fieldLength = 320.f;     // flat landing field beyond the barrier
  // The ground beyond the barrier ends here (a pool or the sea may start); by default it runs
  // the whole field.
  float groundEnd = -1.f;
  float levelMoneyModifier = 1.f;
  bool withHud = true;           // the menu's demonstration level runs without the HUD
  SceneryStyle scenery;
  // Camera states after the map edit overview (state 0): framings of the level's landing zone.
  std::vector<sh::CameraState> cameraStates;
};

struct LevelCore {
  sh::GameController* gameController = nullptr;
  sh::CameraFollow* camera = nullptr;
  sh::MapEditorManager* mapEditor = nullptr;
  sh::Ramp* ramp = nullptr;
  sh::VehicleManager* vehicles = nullptr;
  eng::Vec3 barrierPosition;  // the origin of height and distance
};

// Everything but the level's own objects. The barrier stands at x = 0 on ground level y = 0.
LevelCore BuildLevelCore(eng::Scene& scene, const LevelLayout& layout);

// The goal manager of level `index` with the goal (key, text, reward) of the campaign table.
// Its progress starts at `failed`: an object that completes the goal raises it, so that a run
// that missed shows the failed mark on the end panel.
template <class Manager>
Manager& AddGoalManager(int index) {
  const LevelInfo& info = Level(index);
  auto& object = eng::CreateObject("LevelGoalManager");
  auto& manager = object.template AddComponent<Manager>();
  manager.goal.goalName = info.goalKey;
  manager.goal.goalDisplayName = info.goalText;
  manager.goal.goalReward = info.goalReward;
  manager.goal.progress = sh::GoalProgress::failed;
  return manager;
}

// Scenery helpers for level builders.
// A flat shape of the given colour and drawing order on `o`.
eng::SpriteRenderer& AddShape(eng::GameObject& o, eng::SpriteShape shape, eng::Color color, int order);
void BuildSky(eng::GameObject& camera, const SceneryStyle& style = {});
// The parallax layers carried by the camera: drifting clouds (CameraParallax), far buildings and
// hills (SpriteCycle strips, the hills in the style's colours), wide enough for a camera zoomed
// out to twice the largest saved size.
void BuildParallax(eng::GameObject& camera, const SceneryStyle& style = {});
void BuildHills(float fromX, float toX, const SceneryStyle& style = {});
// A flat static ground strip with its top at y = `top` from x0 to x1.
eng::GameObject& BuildGround(float x0, float x1, const SceneryStyle& style = {}, float top = 0.f);
// Posts every `step` metres beyond the barrier with their numbers drawn as line digits.
void BuildDistanceMarks(float step, float to, float highlightAt);

}  // namespace content::levels
