/*
 * Checks a collision against the use state and the layer mask before invoking the event.
 */
#include "foundation/ColliderEventSender.h"

#include "engine/core/GameObject.h"

namespace sh {

void ColliderEventSender::OnCollisionEnter(const eng::Collision& collision) {
  if (eventType == ColliderEventType::single && progress == ColliderEventProgress::used) return;
  const eng::GameObject* other = collision.gameObject.get();
  if (!other || !eng::Layers::InMask(collisionMask, other->layer())) return;
  // Set only after the layer test, so a rejected contact leaves a single sender unused.
  progress = ColliderEventProgress::used;
  collisionEvent.Invoke();
}

}  // namespace sh
