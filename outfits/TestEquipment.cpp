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
    eng::GameObject& copy = eng::Instantiate(prefab);
    auto* item = copy.GetComponent<EquipmentItem>();
    if (!item) {
      eng::LogWarning("TestEquipment: ", prefab.name, " is not an item");
      eng::Destroy(&copy);
      continue;
    }
    item->Equip(EquipTargetType::animation_model, *holder);
    worn.emplace_back(item);
  }
  holder->SetCurrentEquipedItems(std::move(worn));
}

}  // namespace sh
