#pragma once
// The pyramid level's set-up: a finer solver for the stacked bodies (20 solver iterations, 10
// velocity iterations) and no contacts between the limbs of one stickman of the pyramid (limbs of
// different stickmen still collide).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sh {

class StickmanPlayer;

class PyramidLevelController : public eng::Component {
 public:
  std::vector<eng::Ref<StickmanPlayer>> targets;

  void Awake() override;
};

}  // namespace sh
