/*
 * Equipping and unequipping in the base only record state; making an item copies its template
 * first, then looks for the component on the copy.
 */
#include "outfits/EquipmentItem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sh {

void EquipmentItem::Unequip() { isEquiped = false; }

void EquipmentItem::Equip(EquipTargetType target, IStickmanSkeletonHolder&) {
  isEquiped = true;
  targetType = target;
}

EquipmentItem* InstantiateItem(const eng::Prefab& itemTemplate, const char* who) {
  eng::GameObject& copy = eng::Instantiate(itemTemplate);
  if (auto* item = copy.GetComponent<EquipmentItem>()) return item;
  eng::LogError(who, ": the template ", itemTemplate.name, " is not an outfit item");
  // The copy already exists by now, so a failed check must destroy it.
  eng::Destroy(&copy);
  return nullptr;
}

}  // namespace sh
