#pragma once
// The stickman's animation clips and states: "standing_idle", "run", "jump_from_position_blend",
// "stunt_stretch_0", keyed as local rotations of the bone hierarchy of the animated model.
namespace eng {
class GameObject;
}

namespace sh {
// Adds the animator with the character's states to the animated model's object.
void AddStickmanAnimator(eng::GameObject& animationModel);
}  // namespace sh
