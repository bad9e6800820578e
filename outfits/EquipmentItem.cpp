#include "outfits/EquipmentItem.h"

namespace sh {

void EquipmentItem::Unequip() { isEquiped = false; }

void EquipmentItem::Equip(EquipTargetType target, IStickmanSkeletonHolder&) {
  isEquiped = true;
  targetType = target;
}

}  // namespace sh
