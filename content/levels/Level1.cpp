// Level 1, "Boxes": stacks of crates to smash, a pyramid, a wall and a tower along the field.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"

namespace content::levels {

void BuildLevel1(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 200.f;
  layout.cameraStates = {{{40, 6, 0}, 16}};
  BuildLevelCore(scene, layout);
  CrateStack(18.f, 4, 4, 1.3f, true);
  CrateStack(32.f, 3, 3, 1.3f, false);
  CrateStack(48.f, 5, 5, 1.2f, true);
  CrateStack(64.f, 2, 4, 1.3f, false);
}

}  // namespace content::levels
