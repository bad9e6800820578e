// Level 6, "Kamikaze": explosive barrels hanging in chains from a gantry's arm and stacked on the
// field behind a shield wall; one blast sets off the next.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "content/objects/ObjectPrefabs.h"
#include "engine/physics/Rigidbody.h"
#include "levels/ExplosiveBarrel.h"

namespace content::levels {
namespace {
const eng::Color kSteel = eng::Color::Hex(0x495057);
constexpr float kGantryY = 12.f;
constexpr float kBarrelHalf = 0.55f;  // half a barrel's height
}  // namespace

void BuildLevel6(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery = styles::Desert();
  layout.cameraStates = {{{22, 6, 0}, 14}};
  BuildLevelCore(scene, layout);
  Gantry("Gantry", 11, 33, kGantryY, kSteel);
  // Chains of three barrels, each hung from the one above, close enough that one blast reaches
  // the next.
  for (int chain = 0; chain < 4; ++chain) {
    const float x = 14.f + 5.f * static_cast<float>(chain);
    eng::Rigidbody* above = nullptr;
    for (int k = 0; k < 3; ++k) {
      const float base = kGantryY - 1.6f - static_cast<float>(k) * 1.9f - 2 * kBarrelHalf;
      auto& barrel = content::objects::BuildExplosiveBarrel({x, base, 0});
      auto* body = barrel.gameObject().GetComponent<eng::Rigidbody>();
      if (!body) continue;
      if (above) Rope(*above, {0, -kBarrelHalf, 0}, *body, {0, kBarrelHalf, 0}, 2);
      else Rope({x, kGantryY}, *body, {0, kBarrelHalf, 0}, 3);
      above = body;
    }
  }
  // Barrels stacked on the ground beyond, behind a shield wall.
  content::objects::BuildShieldWall({36, 0, 0}, {0.6f, 3.5f});
  for (int i = 0; i < 4; ++i) content::objects::BuildExplosiveBarrel({38.f + 0.9f * static_cast<float>(i), 0, 0});
  for (int i = 0; i < 3; ++i) content::objects::BuildExplosiveBarrel({38.45f + 0.9f * static_cast<float>(i), 1.12f, 0});
}

}  // namespace content::levels
