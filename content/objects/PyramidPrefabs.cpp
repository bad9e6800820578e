// The secondary stickmen: pyramid units, the pyramid with its controller, the crash follow.
#include "content/objects/ObjectPrefabs.h"
#include "content/stickman/StickmanPrefab.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "foundation/ColliderEventSender.h"
#include "levels/PyramidLevelController.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/CrashController.h"
#include "stickman/StickmanPlayer.h"
#include "stickman/StickmanPyramidUnit.h"

namespace content::objects {

// The template's builder runs BuildStickman, so the root already has a StickmanPlayer when it is
// looked up here. The unit then works on that player and its physics controller.
sh::StickmanPyramidUnit& BuildPyramidStickman(eng::Vec3 feet, const PyramidUnitOptions& options) {
  eng::Prefab ragdoll{"PyramidStickman", [](eng::GameObject& root) { sh::BuildStickman(root, {true}); }};
  eng::GameObject& root = eng::Instantiate(ragdoll, feet);
  auto& player = *root.GetComponent<sh::StickmanPlayer>();
  auto& unit = root.AddComponent<sh::StickmanPyramidUnit>();
  unit.player = &player;
  unit.physics = player.PhysicsController();
  unit.activateMask = options.activateMask ? options.activateMask : eng::Layers::Bit(sh::StickmanLayer());
  return unit;
}

sh::PyramidLevelController& BuildStickmanPyramid(eng::Vec3 base, const PyramidOptions& options) {
  // The controller must see its targets when it wakes.
  eng::Engine::BuildScope scope;
  std::vector<eng::Ref<sh::StickmanPlayer>> targets;
  for (int row = 0; row < options.baseCount; ++row) {
    const int count = options.baseCount - row;
    // Centres each row on base.x, so a row one shorter starts half a spacing further in: with four
    // at the base, a spacing of 0.75 and base.x = 30, the rows start at 28.875, 29.25, 29.625 and
    // 30, which puts each figure over a gap in the row below.
    const float left = base.x - options.spacing * static_cast<float>(count - 1) / 2;
    for (int i = 0; i < count; ++i) {
      eng::Vec3 feet{left + options.spacing * static_cast<float>(i), base.y + options.rowHeight * static_cast<float>(row),
                     base.z};
      targets.emplace_back(BuildPyramidStickman(feet, options.unit).player);
    }
  }
  // The controller wakes after the stickmen so that it sees their limbs.
  auto& holder = eng::CreateObject("PyramidLevelController");
  auto& controller = holder.AddComponent<sh::PyramidLevelController>();
  // Filled after AddComponent, which works because the scope opened above still holds back the
  // waking.
  controller.targets = std::move(targets);
  return controller;
}

sh::CrashController& BuildCrashFollow(sh::StickmanPlayer& stickman, eng::GameObject& trigger, eng::LayerMask mask) {
  auto& crash = trigger.AddComponent<sh::CrashController>();
  crash.followStickman = &stickman;
  auto& sender = trigger.AddComponent<sh::ColliderEventSender>();
  sender.collisionMask = mask;
  // The handler keeps a Ref and tests it, so a contact that comes once the crash controller is
  // gone does nothing. The layer test is left to the sender's mask.
  eng::Ref<sh::CrashController> ref(&crash);
  sender.collisionEvent.Subscribe([ref] {
    if (ref) ref->DoCrashFollow();
  });
  return crash;
}

}  // namespace content::objects
