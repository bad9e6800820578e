/*
 * Runs two things side by side from creation: a coroutine that fades the sprites and finally
 * destroys the object, and a per-frame update that keeps the line stretched between icon and
 * target. If the target is lost, only the fade goes on.
 */
#include "camera_fx/FloatingInGameNotification.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace sh {

void FloatingInGameNotification::Awake() {
  if (line) startLineSize = line->transform().localScale();
  StartRoutine(Fade());
}

eng::Routine FloatingInGameNotification::Fade() {
  std::vector<eng::Ref<eng::SpriteRenderer>> renderers;
  for (eng::SpriteRenderer* sr : GetComponentsInChildren<eng::SpriteRenderer>(true)) renderers.emplace_back(sr);
  float t = 0;
  while (true) {
    if (t >= 1) {
      eng::Destroy(&gameObject());
      co_return;
    }
    // Normalised time: with alphaCurveTime 0.5, a 0.05 s frame adds 0.1. The floor avoids dividing
    // by zero.
    t += eng::Time::deltaTime() / std::max(alphaCurveTime, 1e-4f);
    const float alpha = alphaCurve.Evaluate(t);
    for (const auto& sr : renderers)
      if (sr) sr->SetAlpha(alpha);
    co_await eng::NextFrame();
  }
}

eng::Vec3 FloatingInGameNotification::Goal() const {
  if (!target) return {};
  const eng::Transform& t = target->transform();
  return offsetType == TargetRelativeOffset::local ? t.TransformPoint(lineTargetOffset)
                                                   : t.position() + lineTargetOffset;
}

void FloatingInGameNotification::Update() {
  if (!target || destroying()) return;
  eng::Transform& iconT = icon ? icon->transform() : transform();
  eng::Vec3 anchor = iconT.position() + lineAnchorOffset;
  const eng::Vec3 goal = Goal();
  if ((goal - anchor).magnitude() > maxDistance) {
    if (!enableFollowingTarget) {
      eng::Destroy(&gameObject());
      return;
    }
    const eng::Vec3 toGoal = goal - iconT.position();
    const float d = toGoal.magnitude();
    const eng::Vec3 dir = d > 1e-5f ? toGoal / d : eng::Vec3{};
    const float k = std::clamp(eng::Time::deltaTime() * 7.f, 0.f, 1.f);
    const eng::Vec3 p = iconT.position();
    // Eases towards the point maxDistance short of the goal. From x = 0 with the goal at 10 and
    // maxDistance 3 it aims at 7; a 0.02 s frame gives k = 0.14, a step of 0.98.
    iconT.SetPosition(p + ((goal - dir * maxDistance) - p) * k);
    anchor = iconT.position() + lineAnchorOffset;
  }
  UpdateLine(anchor, goal);
}

void FloatingInGameNotification::UpdateLine(eng::Vec3 anchor, eng::Vec3 goal) {
  const float m = (goal - anchor).magnitude();
  // Dividing by the starting scale cancels the line's own stretch: length 4 at scale 2 needs size
  // 2.
  if (lineSr) lineSr->size = {1, startLineSize.y != 0 ? m / startLineSize.y : m};
  if (!line) return;
  line->transform().SetPosition((anchor + goal) * 0.5f);
  if (m > 1e-5f) line->transform().SetUp((goal - anchor) / m);
}

}  // namespace sh
