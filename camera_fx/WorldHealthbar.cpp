/*
 * Eases a bar's horizontal scale toward a requested fill and keeps the bar placed at its target.
 * SetValue only records the goal and raises `calculate`; Update then moves `value` and rescales
 * until the gap is below `percistence`, while SetValueHard applies its value without easing. Awake
 * has to capture the full-size scale before either path runs, because ApplyScale multiplies that
 * scale and not the current one.
 */
#include "camera_fx/WorldHealthbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace sh {

void WorldHealthbar::Awake() { startLocalScale = transform().localScale(); }

void WorldHealthbar::SetValue(float v) {
  targetValue = std::clamp(v, 0.f, 1.f);
  calculate = true;
}

void WorldHealthbar::ApplyScale() { transform().SetLocalScale({startLocalScale.x * value, startLocalScale.y, 0}); }

void WorldHealthbar::SetValueHard(float v) {
  calculate = false;
  value = v;
  ApplyScale();
}

void WorldHealthbar::ShowHealthbar(bool show) {
  if (aboveSpriteRenderer) aboveSpriteRenderer->SetEnabled(show);
  if (belowSpriteRenderer) belowSpriteRenderer->SetEnabled(show);
}

void WorldHealthbar::Update() {
  if (calculate) {
    if (std::fabs(targetValue - value) < percistence) {
      calculate = false;
    } else {
      const float dt = eng::Time::deltaTime();
      value = eng::mathf::SmoothDamp(value, targetValue, velocity_, smoothTime * dt, dt);
      ApplyScale();
    }
  }
  // Half of the full-size scale is subtracted, not half of the current one, so the position does
  // not move as the fill changes: a start scale of 2 puts x 1 below the offset point at any fill.
  if (followTarget) transform().SetPosition(followTarget->transform().position() + followOffset - startLocalScale * 0.5f);
  if (healthbarBackground) healthbarBackground->transform().SetPosition(transform().position());
}

}  // namespace sh
