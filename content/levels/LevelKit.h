#pragma once
// The parts every level shares: sky and scenery, the ground, the run-up with its ramp and
// barrier, the play-zone line, and the level's managers (game controller, statistics, map editor,
// dismount arrow, vehicle manager, camera, effects, HUD). A level builder calls BuildLevelCore and
// adds its own objects beyond the barrier.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace sh {
class CameraFollow;
class GameController;
class MapEditorManager;
class Ramp;
}  // namespace sh

namespace content::levels {

struct LevelLayout {
  float spawnX = -85.f;          // vehicle spawn point (run-up start)
  float rampLength = 14.f;       // horizontal length of the slope
  float minSlopeHeight = 1.0f;   // ramp heights at slider 0 and 1
  float maxSlopeHeight = 5.0f;
  float barrierRelativeHeight = 0.7f;
  float barrierWidth = 0.6f;
  float zoneLineOffset = 4.f;    // play-zone line beyond the barrier
  float fieldLength = 320.f;     // flat landing field beyond the barrier
  float levelMoneyModifier = 1.f;
  bool withHud = true;           // the menu's demonstration level runs without the HUD
};

struct LevelCore {
  sh::GameController* gameController = nullptr;
  sh::CameraFollow* camera = nullptr;
  sh::MapEditorManager* mapEditor = nullptr;
  sh::Ramp* ramp = nullptr;
  eng::Vec3 barrierPosition;  // the origin of height and distance
};

// Everything but the level's own objects. The barrier stands at x = 0 on ground level y = 0.
LevelCore BuildLevelCore(eng::Scene& scene, const LevelLayout& layout);

// Scenery helpers for level builders.
// A flat shape of the given colour and drawing order on `o`.
eng::SpriteRenderer& AddShape(eng::GameObject& o, eng::SpriteShape shape, eng::Color color, int order);
void BuildSky(eng::GameObject& camera);
// The parallax layers carried by the camera: drifting clouds (CameraParallax), far buildings and
// hills (SpriteCycle strips), wide enough for a camera zoomed out to twice the largest saved size.
void BuildParallax(eng::GameObject& camera);
void BuildHills(float fromX, float toX);
// A flat static ground strip with its top at y = 0 from x0 to x1.
eng::GameObject& BuildGround(float x0, float x1);
// Posts every `step` metres beyond the barrier with their numbers drawn as line digits.
void BuildDistanceMarks(float step, float to, float highlightAt);

}  // namespace content::levels
