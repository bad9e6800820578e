/*
 * Each frame the object is placed at its start plus an eased share of the offset, so any other
 * movement it gets on the way is overwritten.
 */
#include "ui/MoveTween.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace sh {

eng::Routine MoveByEaseOutBack(eng::Ref<eng::GameObject> target, eng::Vec3 delta, float seconds,
                               std::function<void()> done) {
  if (!target) co_return;
  const eng::Vec3 start = target->transform().localPosition();
  float t = seconds > 0 ? 0.f : 1.f;
  while (true) {
    // The object may be gone after a frame's wait; the move then ends without calling done.
    if (!target) co_return;
    const float k = eng::mathf::EaseOutBack(0, 1, std::clamp(t, 0.f, 1.f));
    target->transform().SetLocalPosition(start + delta * k);
    if (t >= 1) break;
    co_await eng::NextFrame();
    t += eng::Time::unscaledDeltaTime() / std::max(seconds, 1e-4f);
  }
  if (done) done();
}

}  // namespace sh
