// Level 1, "Boxes": stacks of crates to smash, a pyramid, a wall and a tower along the field.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"

namespace content::levels {

void BuildLevel1(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 200.f;
  layout.cameraStates = {{{40, 6, 0}, 16}};
  BuildLevelCore(scene, layout);
  CrateStack(20.f, 5, 5, 1.2f, true);
  CrateStack(34.f, 3, 4, 1.2f, false);
  CrateStack(50.f, 6, 6, 1.1f, true);
  CrateStack(66.f, 2, 6, 1.2f, false);
}

}  // namespace content::levels
