/*
 * Pushes bodies inside a box along the object's right axis and, separately, runs a light along a
 * row of arrows. The box takes its position, rotation and size from the transform, so scaling the
 * object scales the zone. The arrow routine has no end of its own.
 */
#include "levels/SpeedUp.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"

namespace sh {

void SpeedUp::Start() {
  if (arrowsCount > 0 && static_cast<int>(arrows.size()) < arrowsCount) {
    eng::LogWarning("SpeedUp on '", gameObject().name(), "' has ", arrows.size(), " arrows for a sign of ", arrowsCount,
                    "; it lights those it has");
  }
  if (arrowsCount > 0) StartRoutine(AnimateArrows());
}

void SpeedUp::FixedUpdate() {
  const eng::Transform& t = transform();
  const eng::Vec3 push = t.right() * force;
  for (eng::Collider* c : eng::Physics::OverlapBox(t.position(), t.lossyScale() * 0.5f, t.rotation(), forceMask)) {
    eng::Rigidbody* rb = c->attachedRigidbody();
    // Speed is tested before the push, so a body can end up somewhat above the limit; it is then
    // left alone until it slows down.
    if (rb && !rb->isKinematic() && rb->velocity().magnitude() < maxRbVelocityMagnitude) rb->AddForce(push, forceMode);
  }
}

// Indexes outside the list are ignored, which lets a sign with too few arrows keep its timing.
void SpeedUp::Colour(int index, eng::Color color) {
  if (index >= 0 && index < static_cast<int>(arrows.size()))
    if (eng::SpriteRenderer* arrow = arrows[static_cast<size_t>(index)].get()) arrow->color = color;
}

eng::Routine SpeedUp::AnimateArrows() {
  while (true) {
    for (int i = 0; i < arrowsCount; ++i) {
      // At i = 2, arrow 1 goes back to arrowColor1 and arrow 2 lights up. At i = 0 both calls hit
      // arrow 0 and the second wins.
      Colour(std::max(i - 1, 0), arrowColor1);
      Colour(i, arrowColor2);
      co_await eng::WaitSeconds(animationSpeed);
    }
    Colour(arrowsCount - 1, arrowColor1);
    co_await eng::WaitSeconds(animationRepeatDelay);
    // A sign tuned to zero times still gives the frame back.
    if (animationSpeed <= 0 && animationRepeatDelay <= 0) co_await eng::NextFrame();
  }
}

}  // namespace sh
