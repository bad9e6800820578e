#pragma once
// Clothing made of flat shapes that hangs on the limbs of a stickman. A plain item hangs under
// one limb's attachment node (the limb's first child, which carries its sprite) with a stored
// local placement and may hide that sprite; a chest piece and a legs piece are a main piece plus
// sub-items, each on its own limb, so that every part follows its limb.
//
// The item's sprites keep their template's sorting orders as offsets from the limb's drawing
// order, so a sleeve on the far arm stays behind the trunk and one on the near arm in front.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "outfits/EquipmentItem.h"

namespace eng {
class SpriteRenderer;
}

namespace sh {

class OutfitItem : public EquipmentItem {
 public:
  std::string targetLimbName;
  eng::Vec3 localPosition;
  eng::Quat localRotation = eng::Quat::identity();
  eng::Vec3 localScale{1, 1, 1};
  eng::Ref<eng::Transform> currentLimbParent;
  bool showParentGraphics = true;

  void Unequip() override;
  void Equip(EquipTargetType target, IStickmanSkeletonHolder& skeleton) override;
  // Authoring: keep the current local placement as the stored one.
  virtual void SaveConfiguration();
  virtual void SaveConfigurationAll();
  // Equips on the skeleton holder found on the node or above it (the animated model).
  virtual void EquipAnimationTransform(eng::Transform& holderTransform);
  virtual void EquipAnimation(IStickmanSkeletonHolder& skeleton);
  virtual void EquipPhysics(IStickmanSkeletonHolder& skeleton);

 protected:
  // The plain steps: hang under the limb's attachment node, place, show or hide its sprite.
  void AttachTo(IStickmanSkeletonHolder& skeleton);

 private:
  // The item's own sprites (not those of nested items) with their template orders.
  void CaptureSprites();
  void ApplySortingOrder(int limbOrder);
  std::vector<std::pair<eng::Ref<eng::SpriteRenderer>, int>> sprites_;
  bool spritesCaptured_ = false;
};

// A head piece: a plain item on its one limb.
class HelmetItem : public OutfitItem {};

// A main piece with sub-items on other limbs, equipped and unequipped together.
class CompoundOutfitItem : public OutfitItem {
 public:
  void Unequip() override;
  void EquipAnimation(IStickmanSkeletonHolder& skeleton) override;
  void EquipPhysics(IStickmanSkeletonHolder& skeleton) override;
  void SaveConfigurationAll() override;

  // The sub-items in their fixed order (empty entries are parts the piece does not have).
  virtual std::vector<eng::Ref<OutfitItem>> SubItems() const = 0;

 private:
  void EquipSubItems(IStickmanSkeletonHolder& skeleton);
};

// Trunk and arms: the main piece plus six sub-items.
class ChestItem : public CompoundOutfitItem {
 public:
  eng::Ref<OutfitItem> spine1Item, spine2Item, rarm1Item, rarm2Item, larm1Item, larm2Item;
  std::vector<eng::Ref<OutfitItem>> SubItems() const override {
    return {spine1Item, spine2Item, rarm1Item, rarm2Item, larm1Item, larm2Item};
  }
};

// Both legs: the main piece plus five sub-items.
class LegsItem : public CompoundOutfitItem {
 public:
  eng::Ref<OutfitItem> rleg2Item, rleg3Item, lleg1Item, lleg2Item, lleg3Item;
  std::vector<eng::Ref<OutfitItem>> SubItems() const override {
    return {rleg2Item, rleg3Item, lleg1Item, lleg2Item, lleg3Item};
  }
};

}  // namespace sh
