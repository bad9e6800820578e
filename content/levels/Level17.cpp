// Level 17, "Devil's face": a huge face of hazards and boosters: horns and brows of speed-ups
// that fling the body about, barrel eyes, a jaw of pistons.
#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "content/objects/ObjectPrefabs.h"
#include "engine/render/SpriteRenderer.h"

namespace content::levels {
namespace {
const eng::Color kSkin = eng::Color::Hex(0x9E2A2B);
const eng::Color kHorn = eng::Color::Hex(0x3A0C0C);

// The face's backdrop: a head and two horns drawn behind everything.
void Face(float x) {
  auto& head = eng::CreateObject("DevilFace");
  head.transform().SetPosition({x, 10, 2});
  auto& look = head.AddComponent<eng::SpriteRenderer>();
  look.shape = eng::SpriteShape::Circle;
  look.size = {22, 20};
  look.color = kSkin.WithAlpha(0.85f);
  look.sortingOrder = -40;
  for (float side : {-1.f, 1.f}) {
    auto& horn = eng::CreateObject("Horn", &head.transform());
    auto& hornLook = horn.AddComponent<eng::SpriteRenderer>();
    hornLook.shape = eng::SpriteShape::Polygon;
    hornLook.points = {{side * 5.f, 7.f}, {side * 9.f, 7.5f}, {side * 10.f, 15.f}};
    hornLook.color = kHorn;
    hornLook.sortingOrder = -41;
  }
}

}  // namespace

void BuildLevel17(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 160.f;
  layout.scenery = styles::Hell();
  layout.cameraStates = {{{30, 10, 0}, 18}};
  BuildLevelCore(scene, layout);
  constexpr float kX = 30.f;
  Face(kX);
  // Brows: speed-ups that throw the body up and back.
  content::objects::SpeedUpOptions brow;
  brow.size = {5, 2};
  brow.direction = 120;
  content::objects::BuildSpeedUp({kX - 5, 15, 0}, brow);
  brow.direction = 60;
  content::objects::BuildSpeedUp({kX + 5, 15, 0}, brow);
  // Eyes: barrels on ledges.
  StaticBlock("EyeLedge", {kX - 4.5f, 10.5f}, {3, 0.4f}, kHorn);
  StaticBlock("EyeLedge", {kX + 4.5f, 10.5f}, {3, 0.4f}, kHorn);
  content::objects::BuildExplosiveBarrel({kX - 4.5f, 10.7f, 0});
  content::objects::BuildExplosiveBarrel({kX + 4.5f, 10.7f, 0});
  // Nose: a speed-up flinging the body down into the jaw.
  content::objects::SpeedUpOptions nose;
  nose.size = {3, 3};
  nose.direction = 270;
  content::objects::BuildSpeedUp({kX, 7.5f, 0}, nose);
  // The jaw: a row of pistons punching up from the chin.
  StaticBlock("Chin", {kX, 1}, {16, 2}, kHorn);
  for (int i = 0; i < 4; ++i) content::objects::BuildPiston({kX - 4.5f + 3.f * static_cast<float>(i), 2, 0}, 90);
}

}  // namespace content::levels
