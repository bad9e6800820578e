/*
 * Keeps the campaign in one constant table where a row's position is its level index. Level hands
 * out rows by that index, for instance to AddGoalManager for the goal texts and reward, and
 * RegisterLevelScenes walks the same rows to register the scenes. Moving a row therefore changes
 * its scene number and the goal that a builder's fixed index finds.
 */
#include "content/levels/Levels.h"

#include <algorithm>
#include <array>

namespace content::levels {
namespace {

// Prices and goal rewards agree with the reward table in game/data/SerializedGameData.json.
const std::array<LevelInfo, kLevelCount> kLevels = {{
    {"Level0", "First blood", 0, "Level0Goal", "Fly beyond 100 m", 250, BuildLevel0},
    {"Level1", "Boxes", 250, "", "", 0, BuildLevel1},
    {"Level2", "Basketball", 500, "Level2Goal", "Dunk the ball", 400, BuildLevel2},
    {"Level3", "Pyramid", 750, "", "", 0, BuildLevel3},
    {"Level4", "Stickman wall", 1000, "", "", 0, BuildLevel4},
    {"Level5", "Football", 1500, "Level5Goal", "Score a goal", 400, BuildLevel5},
    {"Level6", "Kamikaze", 1800, "", "", 0, BuildLevel6},
    {"Level7", "Darts", 2200, "Level7Goal", "Hit the bullseye", 500, BuildLevel7},
    {"Level8", "Rings", 2600, "Level8Goal", "Fly through all rings", 500, BuildLevel8},
    {"Level9", "Puppets", 3000, "", "", 0, BuildLevel9},
    {"Level10", "Burning rings", 3500, "Level10Goal", "Fly through all burning rings", 600, BuildLevel10},
    {"Level11", "Ignite!", 4000, "", "", 0, BuildLevel11},
    {"Level12", "Slam dunk", 5000, "Level12Goal", "Slam dunk the ball", 750, BuildLevel12},
    {"Level13", "Bowling", 6000, "Level13Goal", "Strike: knock down every pin", 750, BuildLevel13},
    {"Level14", "Yacht", 7000, "", "", 0, BuildLevel14},
    {"Level15", "Knockdown", 8000, "", "", 0, BuildLevel15},
    {"Level16", "Cage", 9000, "Level16Goal", "Get caught in the cage", 1000, BuildLevel16},
    {"Level17", "Devil's face", 10000, "", "", 0, BuildLevel17},
    {"Level18", "Labyrinth", 12000, "", "", 0, BuildLevel18},
    {"Level19", "Head on", 15000, "", "", 0, BuildLevel19},
}};

}  // namespace

// The reference points into the static table, so callers may keep it. Level(-1) yields the row of
// Level0 and Level(25) that of Level19.
const LevelInfo& Level(int index) {
  // Clamping comes before the cast, since a negative int would turn into a huge size_t.
  return kLevels[static_cast<size_t>(std::clamp(index, 0, kLevelCount - 1))];
}

void RegisterLevelScenes() {
  for (int i = 0; i < kLevelCount; ++i) {
    const LevelInfo& level = kLevels[static_cast<size_t>(i)];
    // The builder is passed as a function pointer, not called here; row 19 registers "Level19" as
    // scene 20.
    eng::SceneRegistry::Register(SceneOfLevel(i), level.key, level.build);
  }
}

}  // namespace content::levels
