// Level 5, "Football": a ball on a plinth in front of a goal; knock it in.
#include "content/levels/LevelKit.h"
#include "content/objects/ObjectPrefabs.h"
#include "levels/LevelGoalManager.h"

namespace content::levels {

void BuildLevel5(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery.groundTop = eng::Color::Hex(0x5FA052);
  layout.cameraStates = {{{17, 4, 0}, 10}};
  BuildLevelCore(scene, layout);
  // The ball waits on its plinth a few steps in front of a wide goal.
  content::objects::BuildSoccerBall({14, 2.5f, 0});
  content::objects::BuildSoccerGoals({19, 0, 0}, 3.5f, 3.5f);
  AddGoalManager<sh::LevelGoalManager>(5);
}

}  // namespace content::levels
