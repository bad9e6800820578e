// Level 18, "Labyrinth": a maze of walls and shelves with speed-up zones that push the body on
// through its corridors.
#include <array>

#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "content/objects/ObjectPrefabs.h"

namespace content::levels {
namespace {
const eng::Color kWall = eng::Color::Hex(0x4A5A78);
const eng::Color kShelf = eng::Color::Hex(0x7A8FB8);
}

void BuildLevel18(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery = styles::Night();
  layout.cameraStates = {{{38, 9, 0}, 16}};
  BuildLevelCore(scene, layout);
  // The outer frame: a roof and a far wall, open towards the ramp.
  StaticBlock("MazeRoof", {40, 22}, {56, 1}, kWall);
  StaticBlock("MazeFarWall", {68, 11}, {1, 22}, kWall);
  // Walls hanging from the roof and rising from the floor, alternately, with shelves between.
  struct Piece {
    float x, y, w, h;
  };
  const std::array<Piece, 9> walls = {{{22, 16, 1, 12}, {30, 5, 1, 10}, {38, 15.5f, 1, 13}, {46, 4.5f, 1, 9},
                                        {54, 16, 1, 12}, {61, 5.5f, 1, 11}, {26, 9.5f, 6, 0.6f},
                                        {42, 9, 7, 0.6f}, {57.5f, 11, 6, 0.6f}}};
  for (const Piece& p : walls)
    StaticBlock("MazeWall", {p.x, p.y}, {p.w, p.h}, p.h < 1 ? kShelf : kWall);
  // Speed-ups: up over the first floor wall, on along the middle shelf, up and over the last.
  struct Push {
    float x, y, direction;
  };
  for (const Push& p : {Push{26, 5, 70}, Push{42, 12, 0}, Push{50, 5, 60}, Push{58, 14, 330}}) {
    content::objects::SpeedUpOptions zone;
    zone.size = {4, 3};
    zone.direction = p.direction;
    content::objects::BuildSpeedUp({p.x, p.y, 0}, zone);
  }
  CrateStack(34.f, 2, 2, 1.f, false);
  CrateStack(50.f, 3, 2, 1.f, true);
}

}  // namespace content::levels
