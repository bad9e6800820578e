#pragma once
// Moves an object by an offset in its parent's space over a time along the ease-out-back curve
// (it goes slightly past the goal and settles back), in real time. Run it as a routine of the
// component that owns the move; stopping the routine leaves the object where it is.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class GameObject;
}

namespace sh {

eng::Routine MoveByEaseOutBack(eng::Ref<eng::GameObject> target, eng::Vec3 delta, float seconds,
                               std::function<void()> done = {});

}  // namespace sh
