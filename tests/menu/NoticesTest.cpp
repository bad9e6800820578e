// Floating notifications (fade, line, following or vanishing), the effects manager summoning them
// with their target and offset, and the world health bar's easing.
#include <gtest/gtest.h>

#include "camera_fx/EffectsManager.h"
#include "camera_fx/FloatingInGameNotification.h"
#include "camera_fx/WorldHealthbar.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/menu/MenuFixture.h"

namespace menutest {
namespace {

// An icon template: the notification with an icon sprite and a tiled line.
eng::Prefab IconPrefab(bool follow) {
  // The flag is captured by value because the builder runs later, when the prefab is instantiated,
  // after this call has returned.
  return eng::Prefab{"TestIcon", [follow](eng::GameObject& root) {
                       auto& n = root.AddComponent<sh::FloatingInGameNotification>();
                       eng::GameObject& icon = eng::CreateObject("Icon", &root.transform());
                       icon.AddComponent<eng::SpriteRenderer>();
                       eng::GameObject& line = eng::CreateObject("Line", &root.transform());
                       auto& sr = line.AddComponent<eng::SpriteRenderer>();
                       // Tiled drawing takes its length from the renderer's size, which is what
                       // the following test measures as lineSr->size.y.
                       sr.drawMode = eng::SpriteDrawMode::Tiled;
                       n.icon = &icon;
                       n.line = &line;
                       n.lineSr = &sr;
                       n.enableFollowingTarget = follow;
                     }};
}

class NoticesTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // An empty scene, so a search by type finds only what the test itself creates; the count of
    // one notification further down depends on it.
    engine_->scenes().LoadSceneNow("Notices", [](eng::Scene&) {});
  }
  // The target is set after Instantiate returns but before any frame runs, so the first update
  // already has it. The pointer is raw: a test that outlives the notification must hold it in an
  // eng::Ref.
  sh::FloatingInGameNotification* Spawn(bool follow, eng::GameObject* target, eng::Vec3 at = {}) {
    eng::GameObject& o = eng::Instantiate(IconPrefab(follow), at);
    auto* n = o.GetComponent<sh::FloatingInGameNotification>();
    n->target = target;
    return n;
  }
};

TEST_F(NoticesTest, ANotificationFadesByItsCurveAndIsGoneAfterItsLife) {
  eng::GameObject& target = eng::CreateObject("Target");
  // The notification removes itself, so a Ref is needed to ask afterwards whether it still exists.
  eng::Ref<sh::FloatingInGameNotification> n(Spawn(false, &target));
  auto* icon = n->icon->GetComponent<eng::SpriteRenderer>();
  // Half of the roughly 0.5 s life: a fall from 1 to 0 gives alpha 0.5 here. Alpha drops by about
  // 2 per second, so the tolerance of 0.06 allows about 0.03 s of frame rounding.
  engine_->RunGameSeconds(0.25);
  ASSERT_TRUE(n);
  EXPECT_NEAR(icon->color.a, 0.5f, 0.06f);  // the default curve runs from 1 to 0
  engine_->RunGameSeconds(0.3);
  EXPECT_FALSE(n) << "gone after about 0.5 s";
}

TEST_F(NoticesTest, WithoutFollowingATargetTooFarAwayRemovesItAtOnce) {
  eng::GameObject& target = eng::CreateObject("Target");
  eng::Ref<sh::FloatingInGameNotification> n(Spawn(false, &target));
  // With the target still at the icon's own position the notification survives, so the later
  // removal can only come from the distance.
  engine_->Frame();
  ASSERT_TRUE(n);
  target.transform().SetPosition({3.5f, 0, 0});
  engine_->Frame();
  EXPECT_FALSE(n);
}

TEST_F(NoticesTest, AFollowingIconClosesInAndTheLineSpansIconToTarget) {
  eng::GameObject& target = eng::CreateObject("Target");
  sh::FloatingInGameNotification* raw = Spawn(true, &target);
  // The default life of about half a second would end before the 60 frames do, so it is lengthened
  // before the first one.
  raw->alphaCurveTime = 10;
  eng::Ref<sh::FloatingInGameNotification> n(raw);
  target.transform().SetPosition({10, 0, 0});
  engine_->RunFrames(60);
  ASSERT_TRUE(n);
  const float d = (target.transform().position() - n->icon->transform().position()).magnitude();
  EXPECT_NEAR(d, 3.f, 0.05f) << "held at the longest line";
  // With the icon held 3 short of the target at x = 10, it rests near 7 and the line's middle near
  // 8.5.
  const eng::Vec3 mid = n->line->transform().position();
  EXPECT_NEAR(mid.x, (n->icon->transform().position().x + 10) / 2, 1e-3f);
  EXPECT_NEAR(n->lineSr->size.y, d, 1e-3f);
  EXPECT_NEAR(n->line->transform().up().x, 1.f, 1e-3f) << "the line's up axis points at the target";
}

TEST_F(NoticesTest, SummonFloatingIconGivesTheTargetTheOffsetAndItsKind) {
  eng::GameObject& target = eng::CreateObject("Target");
  // A quarter turn makes the two offset kinds differ: the offset (1, 0, 0) becomes (0, 1, 0) along
  // the target's axes.
  target.transform().SetEulerAngles({0, 0, 90});
  eng::Resources::RegisterPrefab("FloatingIcons/TestIcon", IconPrefab(false));
  auto& fx = sh::EffectsManager::instance();
  fx.floatingIcons["TestIcon"] = eng::Resources::LoadPrefab("FloatingIcons/TestIcon");
  // The first vector is the spawn position, the second the offset kept for Goal(). No frame runs
  // before the checks, so the icon is still exactly where it was spawned.
  fx.SummonFloatingIcon("TestIcon", &target.transform(), {0, 1, 0}, {1, 0, 0},
                        static_cast<int>(sh::TargetRelativeOffset::local));
  auto* n = engine_->FindObjectOfType<sh::FloatingInGameNotification>();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->target.get(), &target);
  EXPECT_EQ(n->offsetType, sh::TargetRelativeOffset::local);
  EXPECT_FLOAT_EQ(n->transform().position().y, 1.f);
  // Along the target's own axes: its x axis points up, so the offset lands above it.
  EXPECT_NEAR(n->Goal().y, 1.f, 1e-4f);
  EXPECT_NEAR(n->Goal().x, 0.f, 1e-4f);
  // Goal() works from the current offsetType on each call, so the change shows without a frame.
  n->offsetType = sh::TargetRelativeOffset::world;
  EXPECT_NEAR(n->Goal().x, 1.f, 1e-4f);
  // An unknown name does nothing.
  fx.SummonFloatingIcon("Missing", &target.transform(), {}, {}, 0);
  EXPECT_EQ(engine_->FindObjectsOfType<sh::FloatingInGameNotification>().size(), 1u);
}

TEST_F(NoticesTest, TheHealthBarEasesToTheClampedValueAndStopsWithinItsPersistence) {
  eng::GameObject& target = eng::CreateObject("Target");
  target.transform().SetPosition({5, 2, 0});
  eng::GameObject& barObject = eng::CreateObject("Bar");
  // This scale is the bar's full size: value 1 is 2 wide, and the height of 0.3 gives the 0.15
  // shift below.
  barObject.transform().SetLocalScale({2, 0.3f, 1});
  auto& bar = barObject.AddComponent<sh::WorldHealthbar>();
  bar.followTarget = &target;
  bar.followOffset = {0, 1, 0};
  bar.SetValue(1.5f);
  engine_->RunFrames(5);
  EXPECT_FLOAT_EQ(bar.targetValue, 1.f);
  EXPECT_FLOAT_EQ(bar.value, 1.f);
  bar.SetValue(0.995f);
  engine_->Frame();
  EXPECT_FLOAT_EQ(bar.value, 1.f) << "within 0.01: nothing visible changes";
  EXPECT_FALSE(bar.calculate);
  bar.SetValue(0.4f);
  // Easing stops once the value is within 0.01 of its target, so it need not reach 0.4 exactly;
  // the width is therefore compared with bar.value.
  engine_->RunFrames(30);
  EXPECT_NEAR(bar.value, 0.4f, 0.011f);
  EXPECT_NEAR(barObject.transform().localScale().x, 2 * bar.value, 1e-4f);
  // Hung by its left end: target + offset - half the full size.
  EXPECT_NEAR(barObject.transform().position().x, 5 - 1.f, 1e-4f);
  EXPECT_NEAR(barObject.transform().position().y, 3 - 0.15f, 1e-4f);
  // The hard setter skips the easing and resizes at once, with no frame between: 2 x 0.25 = 0.5.
  bar.SetValueHard(0.25f);
  EXPECT_FLOAT_EQ(barObject.transform().localScale().x, 0.5f);
}

}  // namespace
}  // namespace menutest
