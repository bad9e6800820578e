#pragma once
// The campaign: twenty levels, level i is scene i + 1 (the menu is scene 0). The table holds what
// the level menu and the end panel show of each level (key, name, price, goal); the level
// builders add the scenes.
#include "engine/core/Scene.h"

namespace content::levels {

inline constexpr int kLevelCount = 20;

struct LevelInfo {
  const char* key;         // scene name and localization key of the level's name ("Level3")
  const char* name;        // the English name
  int price;               // money to unlock it in the level menu; level 0 is open
  const char* goalKey;     // localization key of the goal text; empty for a level without goal
  const char* goalText;    // the English goal text
  int goalReward;          // money added when the goal is completed
  void (*build)(eng::Scene&);
};

// The level of `index` (0..19); an index outside the campaign is clamped to it.
const LevelInfo& Level(int index);
inline int SceneOfLevel(int index) { return index + 1; }
inline bool HasGoal(const LevelInfo& level) { return level.goalKey[0] != '\0'; }

void BuildLevel0(eng::Scene& scene);
void BuildLevel1(eng::Scene& scene);
void BuildLevel2(eng::Scene& scene);
void BuildLevel3(eng::Scene& scene);
void BuildLevel4(eng::Scene& scene);
void BuildLevel5(eng::Scene& scene);
void BuildLevel6(eng::Scene& scene);
void BuildLevel7(eng::Scene& scene);
void BuildLevel8(eng::Scene& scene);
void BuildLevel9(eng::Scene& scene);
void BuildLevel10(eng::Scene& scene);
void BuildLevel11(eng::Scene& scene);
void BuildLevel12(eng::Scene& scene);
void BuildLevel13(eng::Scene& scene);
void BuildLevel14(eng::Scene& scene);
void BuildLevel15(eng::Scene& scene);
void BuildLevel16(eng::Scene& scene);
void BuildLevel17(eng::Scene& scene);
void BuildLevel18(eng::Scene& scene);
void BuildLevel19(eng::Scene& scene);

// Registers every level scene with its build index and name.
void RegisterLevelScenes();

}  // namespace content::levels
