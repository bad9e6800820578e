// What one engine sets up stays with it: the next engine starts from the defaults.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "foundation/GameEvents.h"
#include "tests/support/TempDir.h"
#include "vehicles/VehicleController.h"

namespace {

TEST(EngineIsolation, SettingsRegistriesAndSubscribersDoNotOutliveTheirEngine) {
  // The expected gravity is read from an engine of its own, which is gone before the next one is
  // built, so the test holds whatever the default is.
  const eng::Vec3 defaultGravity = [] {
    eng::Engine fresh(testsupport::FreshDataDirConfig("isolation"));
    return eng::Physics::gravity();
  }();
  {
    // The inner block ends this engine's life before the second one starts; everything set below
    // must go with it.
    eng::Engine first(testsupport::FreshDataDirConfig("isolation"));
    eng::Physics::SetGravity({0, -30, 0});
    eng::Physics::IgnoreLayerCollision(8, 9, true);
    eng::Layers::SetName(8, "Limb");
    eng::SceneRegistry::Register(42, "Scratch", [](eng::Scene&) {});
    eng::Prefabs::Register(eng::Prefab{"ScratchPrefab", [](eng::GameObject&) {}});
    sh::GameEvents::RegisterEvent(sh::GameEvent::on_finish, [] {});
    sh::VehicleController::wheelBroken().Subscribe([](sh::VehicleController&, int) {});
    // These two checks prove that the registrations took hold. Without them the empty results at
    // the end would prove nothing.
    ASSERT_FALSE(sh::GameEvents::Subscribers(sh::GameEvent::on_finish).empty());
    ASSERT_TRUE(eng::SceneRegistry::Has(42));
  }
  eng::Engine second(testsupport::FreshDataDirConfig("isolation"));
  EXPECT_EQ(eng::Physics::gravity().y, defaultGravity.y);
  EXPECT_FALSE(eng::Physics::GetIgnoreLayerCollision(8, 9));
  EXPECT_EQ(eng::Layers::NameToLayer("Limb"), -1);
  // Layer 0 keeps its built-in name, so the names return to their defaults and are not just wiped;
  // -1 above is the answer for an unknown name.
  EXPECT_EQ(eng::Layers::Name(0), "Default");
  EXPECT_FALSE(eng::SceneRegistry::Has(42));
  EXPECT_EQ(eng::Prefabs::Find("ScratchPrefab"), nullptr);
  EXPECT_TRUE(sh::GameEvents::Subscribers(sh::GameEvent::on_finish).empty());
  EXPECT_EQ(sh::VehicleController::wheelBroken().count(), 0u);
}

}  // namespace
