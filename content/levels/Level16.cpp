// Level 16, "Cage": a giant swings a cage on a rope; get caught in it.
#include "content/levels/LevelKit.h"
#include "content/objects/ObjectPrefabs.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel16(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery = styles::Desert();
  layout.cameraStates = {{{26, 8, 0}, 14}};
  BuildLevelCore(scene, layout);
  content::objects::GiantCageOptions cage;
  cage.cageSize = 4.f;
  content::objects::BuildGiantCage({32, 0, 0}, cage);
  AddGoalManager<sh::LevelGoalManager>(16);
}

}  // namespace content::levels
