#pragma once
// A fixture for model scenes: dresses a skeleton holder's animated model in a list of item
// templates on its first frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace sh {

class TestEquipment : public eng::Component {
 public:
  std::vector<eng::Prefab> itemsToEquip;
  eng::Ref<eng::GameObject> skeletonHolder;  // carries a skeleton holder

  void Start() override;
};

}  // namespace sh
