#pragma once
// The base of everything a stickman can wear. An item is equipped on one model of the stickman
// (a skeleton holder): the animated model of a preview or the physical model of the player.
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace sh {

class IStickmanSkeletonHolder;

enum class EquipTargetType { none = 0, animation_model = 1, physics_model = 2 };

class EquipmentItem : public eng::Component {
 public:
  bool isEquiped = false;
  EquipTargetType targetType = EquipTargetType::none;

  // Detaches the item (and destroys it, for the items that hang on limbs).
  virtual void Unequip();
  // Attaches the item to the holder's model of the given kind; `none` only records the target.
  virtual void Equip(EquipTargetType target, IStickmanSkeletonHolder& skeleton);
};

// A new copy of an item template, or null (with a log line naming `who`) when the template
// is not an item.
EquipmentItem* InstantiateItem(const eng::Prefab& itemTemplate, const char* who);

}  // namespace sh
