#pragma once
// The outfit shop's records: the items of one slot and what the player has of each.
#include <string>
#include <vector>

#include "engine/core/Prefab.h"

namespace sh {

enum class OutfitItemPurchaseState { locked = 0, unlocked = 1, equiped = 2 };

struct OutfitItemData {
  std::string outfitItemName;  // shown on the buy button
  int outfitItemID = 0;
  int price = 0;
  OutfitItemPurchaseState state = OutfitItemPurchaseState::locked;
  eng::Prefab outfitTemplate;  // empty for the item that stands for wearing nothing
};

// One slot (head, body, legs).
struct OutfitItemsUnit {
  std::string unitName;  // part of the saved keys
  int equipedItemID = 0;  // the item shown in the shop
  int maxItemID = 0;      // the number of items
  std::vector<OutfitItemData> items;
};

}  // namespace sh
