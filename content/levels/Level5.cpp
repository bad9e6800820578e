// Level 5, "Football": a ball on a plinth in front of a goal; knock it in.
#include "content/levels/LevelKit.h"
#include "content/objects/ObjectPrefabs.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel5(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery.groundTop = eng::Color::Hex(0x5FA052);
  layout.cameraStates = {{{26, 4, 0}, 10}};
  BuildLevelCore(scene, layout);
  content::objects::BuildSoccerBall({16, 2.5f, 0});
  content::objects::BuildSoccerGoals({30, 0, 0}, 3.5f, 3.f);
  AddGoalManager<sh::LevelGoalManager>(5);
}

}  // namespace content::levels
