// Level 6, "Kamikaze": explosive barrels hanging in chains and stacked on the field.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"

namespace content::levels {

void BuildLevel6(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery = styles::Desert();
  layout.cameraStates = {{{30, 6, 0}, 14}};
  BuildLevelCore(scene, layout);
  StaticBlock("GantryNear", {18, 6}, {0.5f, 12}, eng::Color::Hex(0x495057));
  StaticBlock("GantryFar", {44, 6}, {0.5f, 12}, eng::Color::Hex(0x495057));
  StaticBlock("Gantry", {31, 12.2f}, {26.5f, 0.5f}, eng::Color::Hex(0x495057));
}

}  // namespace content::levels
