#pragma once
// The outfit catalogue: three slots (head, body, legs) whose item 0 is "nothing" and free, and
// the items' templates drawn as flat shapes that hang on the stickman's limbs.
//
// Each limb's attachment node is its sprite: for arms and legs its x axis runs along the bone
// from the joint to the end and +y points forward (the way the stickman faces); for the trunk
// and the head x points up and +y backward; for the feet x points to the toes and +y up. The
// origin is the middle of the bone (the centre of the head).
#include <vector>

#include "engine/core/Prefab.h"
#include "outfits/OutfitShopData.h"

namespace sh::content {

// The slots in shop order (head, body, legs) with their items, prices and templates.
std::vector<OutfitItemsUnit> OutfitUnits();

// Every template of one slot (item 0 has none), for tests and model scenes.
std::vector<eng::Prefab> OutfitTemplates(int unitID);

}  // namespace sh::content
