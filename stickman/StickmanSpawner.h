#pragma once
// A placeholder for a stickman a level may spawn: it holds the template and does nothing.
#include "engine/core/Component.h"

namespace eng {
struct Prefab;
}

namespace sh {

class StickmanSpawner : public eng::Component {
 public:
  const eng::Prefab* playerTemplate = nullptr;
};

}  // namespace sh
