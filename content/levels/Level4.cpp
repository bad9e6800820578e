// Level 4, "Stickman wall": a wall of frozen stickmen standing on each other's shoulders, five
// columns wide and five rows high; each falls once something hits it.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "content/objects/ObjectPrefabs.h"
#include "levels/PyramidLevelController.h"
#include "stickman/StickmanPyramidUnit.h"

namespace content::levels {

void BuildLevel4(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.cameraStates = {{{20, 6, 0}, 12}};
  BuildLevelCore(scene, layout);
  StaticBlock("WallFooting", {18, 0.2f}, {5.f, 0.4f}, eng::Color::Hex(0x6C757D));
  // The controller wakes after the stickmen, so that it sees their limbs.
  eng::Engine::BuildScope scope;
  std::vector<eng::Ref<sh::StickmanPlayer>> wall;
  constexpr int kColumns = 5, kRows = 5;
  constexpr float kSpacing = 0.8f, kRowHeight = 1.75f;
  for (int row = 0; row < kRows; ++row)
    for (int i = 0; i < kColumns; ++i) {
      const eng::Vec3 feet{18 + kSpacing * (static_cast<float>(i) - (kColumns - 1) / 2.f),
                           0.4f + kRowHeight * static_cast<float>(row), 0};
      wall.emplace_back(content::objects::BuildPyramidStickman(feet).player);
    }
  auto& holder = eng::CreateObject("PyramidLevelController");
  holder.AddComponent<sh::PyramidLevelController>().targets = std::move(wall);
}

}  // namespace content::levels
