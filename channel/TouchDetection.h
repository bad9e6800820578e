#pragma once
// Extends the button hooks to touched colliders: each touch that begins is cast from every
// camera (at most 10 units deep); every collider hit is dispatched through ShowADManager's
// ClickEvent by its object name and reported on the test panel. Key P lists the cameras on the
// test panel, key L closes it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sh {

class TouchDetection : public eng::Component {
 public:
  static constexpr float kRayLength = 10;
  static eng::Ref<TouchDetection> instance;
  int n = 0;  // touches reported

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
};

}  // namespace sh
