#pragma once
// The stickman prefab: the animated model (sprite limbs on a bone hierarchy), the physical model
// (fourteen rigid limbs on hinge joints) and the components that join them.
//
//   Stickman            StickmanPhysicsAnimation, StickmanPlayer
//     AnimationModel    StickmanAnimationController, StickmanAnimationCallbacks, Animator
//       spine0 > spine1 > spine2 > head | rarm1 > rarm2 | larm1 > larm2; spine0 > rleg1 > ... 
//     PhysicsModel      StickmanPhysicsController
//       head, spine0, ... lleg3   StickmanPhysicsLimb, Rigidbody, collider, HingeJoint
// Every limb's first child carries its sprite (and is where outfit items hang).
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"

namespace sh {

class StickmanPlayer;

struct StickmanPrefabOptions {
  // Set up on creation and fall as a ragdoll from the first frame.
  bool autoInitialize = false;
};

// Builds the stickman under `root` (its feet at the root's position) and returns its player.
StickmanPlayer& BuildStickman(eng::GameObject& root, const StickmanPrefabOptions& options = {});

// Registers the prefab "Stickman" (set up by whoever seats it) and "StickmanRagdoll" (falls
// at once), also as resources "Prefabs/Stickman" and "Prefabs/StickmanRagdoll".
void RegisterStickmanPrefabs();

// The layer of the limbs ("Stickman") and the layers the body counts as ground.
int StickmanLayer();
eng::LayerMask StickmanGroundMask();

}  // namespace sh
