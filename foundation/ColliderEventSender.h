#pragma once
// Runs a scene-bound event when a collision with an object of a masked layer begins: on every
// such contact (reusable) or on the first only (single).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"

namespace sh {

enum class ColliderEventType { reusable = 0, single = 1 };
enum class ColliderEventProgress { none = 0, used = 1 };

class ColliderEventSender : public eng::Component {
 public:
  ColliderEventType eventType = ColliderEventType::reusable;
  ColliderEventProgress progress = ColliderEventProgress::none;
  eng::LayerMask collisionMask = 0;
  eng::Event<> collisionEvent;

  void OnCollisionEnter(const eng::Collision& collision) override;
};

}  // namespace sh
