#include "content/stickman/StickmanAnimations.h"

#include "engine/core/GameObject.h"

namespace sh {
void AddStickmanAnimator(eng::GameObject&) {}
}  // namespace sh
