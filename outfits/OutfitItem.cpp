/*
 * Clothing is hung on a limb by parenting it to the limb's attachment node, giving it the stored
 * placement and shifting its sprites' orders by the limb's. Equip records the target and then
 * picks a virtual step, which ends in AttachTo; compound pieces attach themselves first and then
 * send each sub-item through its own Equip. Unequip gives the limb its sprite back and destroys
 * the item, so wearing it again takes a new copy.
 */
#include "outfits/OutfitItem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/QuillmarkExtensions.h"
#include "stickman/StickmanSkeletonLimb.h"
#include "stickman/StickmanSkeletonUtils.h"

namespace sh {
namespace {

// The node an item hangs under: the first child of the holder's limb of that name.
eng::Transform* AttachmentNode(IStickmanSkeletonHolder& skeleton, const std::string& limbName) {
  // A missing limb, a limb without a transform and one without children all give null, which
  // AttachTo reports.
  StickmanSkeletonLimb* limb = StickmanSkeletonUtils::GetSkeletonLimb(skeleton.GetSkeletonLimbs(), limbName);
  if (!limb) return nullptr;
  eng::Transform* node = limb->GetLimbTransform();
  return node && node->childCount() > 0 ? node->GetChild(0) : nullptr;
}

eng::SpriteRenderer* SpriteOf(eng::Transform* node) {
  return node ? node->gameObject().GetComponent<eng::SpriteRenderer>() : nullptr;
}

// Sprites under `node` that belong to it, not to an item nested inside it.
void CollectOwnSprites(eng::Transform& node, bool isRoot, std::vector<eng::SpriteRenderer*>& out) {
  // The root is exempt from this test because it carries an OutfitItem itself; nested items set
  // the order of their own sprites.
  if (!isRoot && node.gameObject().GetComponent<OutfitItem>()) return;
  for (eng::SpriteRenderer* s : node.gameObject().GetComponents<eng::SpriteRenderer>()) out.push_back(s);
  for (eng::Transform* child : node.children()) CollectOwnSprites(*child, false, out);
}

}  // namespace

void OutfitItem::CaptureSprites() {
  // Offsets are read once, while the sprites still hold template orders. With offset 2 on a limb
  // of order 10 the sprite gets 12; reading that back as an offset would give 22 the next time.
  if (spritesCaptured_) return;
  spritesCaptured_ = true;
  std::vector<eng::SpriteRenderer*> own;
  CollectOwnSprites(transform(), true, own);
  for (eng::SpriteRenderer* s : own) sprites_.emplace_back(s, s->sortingOrder);
}

void OutfitItem::ApplySortingOrder(int limbOrder) {
  for (auto& [sprite, offset] : sprites_)
    if (sprite) sprite->sortingOrder = limbOrder + offset;
}

void OutfitItem::Equip(EquipTargetType target, IStickmanSkeletonHolder& skeleton) {
  // The base call comes first because AttachTo and EquipSubItems read the targetType it sets.
  EquipmentItem::Equip(target, skeleton);
  switch (target) {
    case EquipTargetType::animation_model: EquipAnimation(skeleton); break;
    case EquipTargetType::physics_model: EquipPhysics(skeleton); break;
    case EquipTargetType::none: break;
  }
}

void OutfitItem::AttachTo(IStickmanSkeletonHolder& skeleton) {
  CaptureSprites();
  eng::Transform* node = AttachmentNode(skeleton, targetLimbName);
  if (!node) {
    eng::LogError("OutfitItem ", gameObject().name(), ": the model has no limb \"", targetLimbName,
                  "\" to hang on");
    return;
  }
  // The parent is set before the placement, since the stored values are relative to the node.
  transform().SetParent(node, false);
  transform().SetLocalPosition(localPosition);
  transform().SetLocalRotation(localRotation);
  transform().SetLocalScale(localScale);
  currentLimbParent = node;
  eng::SpriteRenderer* limbSprite = SpriteOf(node);
  if (limbSprite) limbSprite->SetEnabled(showParentGraphics);
  // Drawn with the limb: its sprite's order, or the model's table when it has none.
  const int limbOrder = limbSprite ? limbSprite->sortingOrder
                        : targetType == EquipTargetType::physics_model
                            ? StickmanSkeletonUtils::PhysicsOrderLayer(targetLimbName)
                            : StickmanSkeletonUtils::OrderLayer(targetLimbName);
  ApplySortingOrder(limbOrder);
}

void OutfitItem::EquipAnimation(IStickmanSkeletonHolder& skeleton) { AttachTo(skeleton); }

void OutfitItem::EquipPhysics(IStickmanSkeletonHolder& skeleton) { AttachTo(skeleton); }

void OutfitItem::EquipAnimationTransform(eng::Transform& holderTransform) {
  auto* holder = QuillmarkExtensions::GetComponentInParentRecursively<IStickmanSkeletonHolder>(holderTransform, true);
  if (!holder) {
    eng::LogWarning("OutfitItem ", gameObject().name(), ": no skeleton on ", holderTransform.gameObject().name());
    return;
  }
  EquipAnimation(*holder);
}

void OutfitItem::Unequip() {
  EquipmentItem::Unequip();
  // The limb's sprite may have been hidden by showParentGraphics, so it is shown again before the
  // reference to the node is dropped.
  if (eng::SpriteRenderer* limbSprite = SpriteOf(currentLimbParent.get())) limbSprite->SetEnabled(true);
  currentLimbParent.reset();
  // Hidden at once, gone at the end of the frame.
  gameObject().SetActive(false);
  eng::Destroy(&gameObject());
}

void OutfitItem::SaveConfiguration() {
  localPosition = transform().localPosition();
  localRotation = transform().localRotation();
  localScale = transform().localScale();
}

void OutfitItem::SaveConfigurationAll() { SaveConfiguration(); }

// Each sub-item finds its limb by its own targetLimbName; empty entries are skipped.
void CompoundOutfitItem::EquipSubItems(IStickmanSkeletonHolder& skeleton) {
  for (const eng::Ref<OutfitItem>& sub : SubItems())
    if (sub) sub->Equip(targetType, skeleton);
}

void CompoundOutfitItem::EquipAnimation(IStickmanSkeletonHolder& skeleton) {
  AttachTo(skeleton);
  EquipSubItems(skeleton);
}

void CompoundOutfitItem::EquipPhysics(IStickmanSkeletonHolder& skeleton) {
  AttachTo(skeleton);
  EquipSubItems(skeleton);
}

void CompoundOutfitItem::Unequip() {
  // Sub-items hang on other limbs, not under the main piece, so each has to be removed by its own
  // call.
  for (const eng::Ref<OutfitItem>& sub : SubItems())
    if (sub) sub->Unequip();
  OutfitItem::Unequip();
}

void CompoundOutfitItem::SaveConfigurationAll() {
  SaveConfiguration();
  const std::vector<eng::Ref<OutfitItem>> subs = SubItems();
  // Placements are stored while the sub-items still sit under their limbs; the second loop moves
  // them under the main piece, which changes what their local values refer to.
  for (const eng::Ref<OutfitItem>& sub : subs)
    if (sub) sub->SaveConfiguration();
  for (const eng::Ref<OutfitItem>& sub : subs)
    if (sub) sub->transform().SetParent(&transform(), true);
}

}  // namespace sh
