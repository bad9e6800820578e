/*
 * On its first frame, gets the holder component from skeletonHolder, makes an item from each set
 * template, equips it on the animation model, and gives the holder its list of worn items with the
 * new ones appended.
 */
#include "outfits/TestEquipment.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "outfits/OutfitItem.h"
#include "stickman/StickmanSkeletonLimb.h"

namespace sh {

void TestEquipment::Start() {
  auto* holder = skeletonHolder ? skeletonHolder->GetComponent<IStickmanSkeletonHolder>() : nullptr;
  if (!holder) {
    eng::LogWarning("TestEquipment: no skeleton holder to dress");
    return;
  }
  std::vector<eng::Ref<EquipmentItem>> worn = holder->GetCurrentEquipedItems();
  for (const eng::Prefab& prefab : itemsToEquip) {
    if (!prefab) continue;
    EquipmentItem* item = InstantiateItem(prefab, "TestEquipment");
    if (!item) continue;
    item->Equip(EquipTargetType::animation_model, *holder);
    worn.emplace_back(item);
  }
  holder->SetCurrentEquipedItems(std::move(worn));
}

}  // namespace sh
