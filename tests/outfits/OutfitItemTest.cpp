// Outfit items on both models of the stickman: where they hang, what they hide, how they draw.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/outfits/OutfitItems.h"
#include "engine/render/SpriteRenderer.h"
#include "outfits/OutfitItem.h"
#include "outfits/TestEquipment.h"
#include "stickman/StickmanSkeletonUtils.h"
#include "tests/stickman/StickmanFixture.h"

namespace sh::test {
namespace {

// Equips copies of the shop's outfit items on a stickman's animated and physics models and checks
// where each part hangs, what it hides and in which order it draws. Tests instantiate an item from
// its slot's templates, equip it on a skeleton holder and compare it with the limb's sprite node,
// which serves as the parent of the worn part. Unequip is checked before the next frame runs, so
// its effects must be immediate. The slot values are the numbers passed to the template lookup.
enum Slot { kHead = 0, kBody = 1, kLegs = 2 };

class OutfitItems : public StickmanScene {
 protected:
  // A copy of item `index` (1-based as in the shop) of a slot.
  static OutfitItem& Copy(int slot, int index) {
    // Shop numbers start at 1 and the list at 0, so index 3 reads element 2. A number outside the
    // list throws from at() instead of reading past the end.
    const std::vector<eng::Prefab> templates = content::OutfitTemplates(slot);
    eng::GameObject& o = eng::Instantiate(templates.at(static_cast<size_t>(index - 1)));
    return *o.GetComponent<OutfitItem>();
  }
  static eng::SpriteRenderer& LimbSprite(IStickmanSkeletonHolder& holder, const std::string& name) {
    // A limb's picture is the first child of its transform, and items hang under that child. The
    // lookup result is used unchecked, so the name must be one that the skeleton has.
    StickmanSkeletonLimb* limb = StickmanSkeletonUtils::GetSkeletonLimb(holder.GetSkeletonLimbs(), name);
    return *limb->GetLimbTransform()->GetChild(0)->gameObject().GetComponent<eng::SpriteRenderer>();
  }
};

TEST_F(OutfitItems, AFullFaceHelmetHidesTheHeadUntilItIsTakenOff) {
  StickmanPlayer& p = Spawn({0, 0, 0}, false);
  for (IStickmanSkeletonHolder* holder : {static_cast<IStickmanSkeletonHolder*>(p.AnimationController()),
                                          static_cast<IStickmanSkeletonHolder*>(p.PhysicsController())}) {
    OutfitItem& helmet = Copy(kHead, 2);
    ASSERT_FALSE(helmet.showParentGraphics);
    // The target type is the same for both models; the holder passed in is what decides which
    // skeleton's head the helmet hangs on and hides.
    helmet.Equip(EquipTargetType::physics_model, *holder);
    EXPECT_TRUE(helmet.isEquiped);
    EXPECT_FALSE(LimbSprite(*holder, "head").enabled());
    EXPECT_EQ(helmet.transform().parent(), &LimbSprite(*holder, "head").transform());
    helmet.Unequip();
    EXPECT_FALSE(helmet.isEquiped);
    EXPECT_TRUE(LimbSprite(*holder, "head").enabled());
    EXPECT_FALSE(helmet.gameObject().activeSelf()) << "gone from the picture at once";
    engine.Frame();
  }
  // A cap keeps the head drawn.
  OutfitItem& cap = Copy(kHead, 1);
  cap.Equip(EquipTargetType::animation_model, *p.AnimationController());
  EXPECT_TRUE(LimbSprite(*p.AnimationController(), "head").enabled());
}

TEST_F(OutfitItems, ChestAndLegsPiecesHangEachPartUnderItsOwnLimb) {
  StickmanPlayer& p = Spawn({0, 0, 0}, false);
  StickmanPhysicsController& body = *p.PhysicsController();
  struct Case {
    int slot, index;
    std::set<std::string> limbs;
  };
  const Case cases[] = {
      {kBody, 3, {"spine0", "spine1", "spine2", "rarm1", "rarm2", "larm1", "larm2"}},  // superhero suit
      {kBody, 1, {"spine0", "spine1", "spine2", "rarm1", "larm1"}},                    // T-shirt: short sleeves
      {kLegs, 3, {"rleg1", "rleg2", "rleg3", "lleg1", "lleg2", "lleg3"}},               // armour leggings
      {kLegs, 2, {"rleg1", "lleg1"}},                                                   // shorts
  };
  for (const Case& c : cases) {
    OutfitItem& item = Copy(c.slot, c.index);
    item.Equip(EquipTargetType::physics_model, body);
    std::set<std::string> hungOn;
    // The item is itself the part for one limb, and a compound item adds its sub-items to it. The
    // T-shirt, for example, must come to five parts in all. Empty sub-item slots are skipped.
    std::vector<OutfitItem*> parts = {&item};
    if (auto* compound = dynamic_cast<CompoundOutfitItem*>(&item))
      for (const auto& sub : compound->SubItems())
        if (sub) parts.push_back(sub.get());
    for (OutfitItem* part : parts) {
      ASSERT_TRUE(part->currentLimbParent) << part->gameObject().name();
      EXPECT_EQ(part->currentLimbParent.get(), &LimbSprite(body, part->targetLimbName).transform());
      EXPECT_EQ(part->transform().parent(), part->currentLimbParent.get());
      EXPECT_TRUE(part->isEquiped);
      hungOn.insert(part->targetLimbName);
    }
    EXPECT_EQ(hungOn, c.limbs);
    // The set merges duplicates, so two parts on one limb would go unnoticed there; comparing the
    // counts catches them.
    EXPECT_EQ(parts.size(), c.limbs.size()) << "one node per limb";
    item.Unequip();
    // Unequipping the main item must reach its sub-items too. This runs before the frame below,
    // while the part pointers are still being used.
    for (OutfitItem* part : parts) EXPECT_FALSE(part->isEquiped);
    engine.Frame();
  }
}

TEST_F(OutfitItems, TargetNoneOnlyRecordsTheTarget) {
  StickmanPlayer& p = Spawn({0, 0, 0}, false);
  OutfitItem& cap = Copy(kHead, 1);
  // A holder is passed, yet with target none the item must stay without a parent: it counts as
  // equipped but hangs on no limb.
  cap.Equip(EquipTargetType::none, *p.PhysicsController());
  EXPECT_TRUE(cap.isEquiped);
  EXPECT_EQ(cap.targetType, EquipTargetType::none);
  EXPECT_EQ(cap.transform().parent(), nullptr);
  EXPECT_FALSE(cap.currentLimbParent);
}

TEST_F(OutfitItems, ItemsDrawWithTheirLimbsAndFollowThem) {
  StickmanPlayer& p = Spawn({0, 0, 0}, true);
  engine.Frame();
  StickmanPhysicsController& body = *p.PhysicsController();
  OutfitItem& suit = Copy(kBody, 3);
  suit.Equip(EquipTargetType::physics_model, body);
  auto* chest = dynamic_cast<ChestItem*>(&suit);
  ASSERT_NE(chest, nullptr);
  // Sleeves are drawn over their own arm and under the next limb up the order.
  auto orders = [](OutfitItem& part) {
    std::pair<int, int> r{1 << 30, -(1 << 30)};
    for (auto* s : part.gameObject().GetComponentsInChildren<eng::SpriteRenderer>(true)) {
      r.first = std::min(r.first, s->sortingOrder);
      r.second = std::max(r.second, s->sortingOrder);
    }
    return r;
  };
  const int nearArm = LimbSprite(body, "rarm1").sortingOrder, farArm = LimbSprite(body, "larm1").sortingOrder;
  const int trunk = LimbSprite(body, "spine1").sortingOrder;
  // Together these checks fix one order from back to front: far arm, far sleeve, trunk, shirt,
  // near arm, near sleeve. The lowest sprite is compared with what lies behind a part and the
  // highest with what lies in front.
  EXPECT_GT(orders(*chest->rarm1Item).first, nearArm);
  EXPECT_GT(orders(*chest->larm1Item).first, farArm);
  EXPECT_LT(orders(*chest->larm1Item).second, trunk) << "the far sleeve stays behind the trunk";
  EXPECT_GT(orders(*chest->spine1Item).first, trunk);
  EXPECT_LT(orders(*chest->spine1Item).second, nearArm) << "the near arm stays in front of the shirt";

  // The ragdoll falls and tumbles: every part keeps its place on its limb.
  const eng::Vec3 offset = chest->rarm2Item->transform().position() - LimbSprite(body, "rarm2").transform().position();
  engine.RunGameSeconds(1.5);
  const eng::Vec3 now = chest->rarm2Item->transform().position() - LimbSprite(body, "rarm2").transform().position();
  EXPECT_LT((now - offset).magnitude(), 0.35f);  // the same local offset, turned with the limb
  // The limb's world rotation comes first in the product and the item's local rotation second, as
  // for a child under its parent. A part that kept its old angle while the arm tumbled would fail
  // here.
  EXPECT_NEAR(eng::Z(chest->rarm2Item->transform().rotation()),
              eng::Z(LimbSprite(body, "rarm2").transform().rotation() * chest->rarm2Item->localRotation), 0.5f);
}

TEST_F(OutfitItems, TestEquipmentDressesTheAnimatedModelOnItsFirstFrame) {
  StickmanPlayer& p = Spawn({0, 0, 0}, false);
  eng::GameObject& fixture = eng::CreateObject("Fixture");
  auto& test = fixture.AddComponent<TestEquipment>();
  // These are raw list positions, so 2 and 0 mean head item 3 and legs item 1 in Copy's numbering.
  test.itemsToEquip = {content::OutfitTemplates(kHead).at(2), content::OutfitTemplates(kLegs).at(0)};
  test.skeletonHolder = &p.AnimationController()->gameObject();
  engine.Frame();
  const auto& worn = p.AnimationController()->GetCurrentEquipedItems();
  ASSERT_EQ(worn.size(), 2u);
  for (const auto& item : worn) {
    ASSERT_TRUE(item);
    EXPECT_EQ(item->targetType, EquipTargetType::animation_model);
    // Items hang several levels down, under the limbs' sprite nodes, so the check is for an
    // ancestor and not for the direct parent.
    EXPECT_TRUE(item->transform().IsChildOf(p.AnimationController()->transform()));
  }
}

}  // namespace
}  // namespace sh::test
