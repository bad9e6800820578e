/*
 * Builds the outfit shop window and the stickman that models the clothes. BuildOutfitShop lays out
 * the frame, puts the stickman on a stage in the world, points a showcase at it and adds one row
 * per slot. A row's arrows and buy button call the OutfitManager through an eng::Ref, passing on
 * the slot's index. The manager holds the catalogue, the preview model and the buy buttons, so
 * rows, units and buttons must keep the same order.
 */
#include <string>

#include "content/outfits/OutfitItems.h"
#include "content/shops/ShopKit.h"
#include "content/shops/ShopWindows.h"
#include "content/stickman/StickmanPrefab.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "outfits/OutfitManager.h"
#include "outfits/OutfitPurchaseButton.h"
#include "stickman/StickmanAnimationController.h"
#include "stickman/StickmanPhysicsAnimation.h"
#include "stickman/StickmanPlayer.h"
#include "stickman/StickmanSkeletonUtils.h"
#include "ui/CanvasManager.h"

namespace sh::content {
namespace {

using eng::GameObject;
using eng::Vec2;
using namespace shop;
namespace ui = eng::ui;

// The preview's frame: the stickman is 1.8 tall, a crown reaches about 2.
constexpr float kStageHalfHeight = 1.2f;
// Height of the frame's centre above the feet. With the half height of 1.2 the view spans -0.22 to
// 2.18, which leaves a little floor below the feet and room above a crown.
constexpr float kStageCentreHeight = 0.98f;

// Lays two full-size faces over one button, one for each state, each with its own texts. Neither
// panel is a raycast target, so touches are left to the button beneath.
OutfitPurchaseButton& BuyButton(GameObject& row, std::function<void()> onClick) {
  ui::Button& b = MakeButton(row, "Purchase Button", CentredAt(kCentre, {0, -14}, {380, 100}), look::button::kFace, "",
                             std::move(onClick));
  auto& button = b.gameObject().AddComponent<OutfitPurchaseButton>();

  GameObject& locked = StretchNode("Locked", b.gameObject());
  Panel(locked, look::kBuy).raycastTarget = false;
  button.lockedText = &Label(locked, "Name", "", look::TextStyle{font::kValue}, At(kTop, {0, -8}, {360, 44}));
  button.lockedTextPrice =
      &Label(locked, "Price", "", look::TextStyle{font::kBody, look::kOnGold}, At(kBottom, {0, 8}, {360, 40}));
  button.lockedGroup = &locked;

  GameObject& unlocked = StretchNode("Unlocked", b.gameObject());
  Panel(unlocked, look::kGo).raycastTarget = false;
  button.unlockedText = &Label(unlocked, "Name", "", look::TextStyle{font::kValue}, At(kTop, {0, -8}, {360, 44}));
  Label(unlocked, "Worn", "WORN", look::TextStyle{26, look::kOnGreen}, At(kBottom, {0, 8}, {360, 40}));
  button.unlockedGroup = &unlocked;
  // Comes after both groups and their texts are assigned, so the button has everything to show
  // when its first state is set.
  button.SetState(OutfitPurchaseButtonState::unlocked);
  return button;
}

}  // namespace

// Builds a complete stickman, then strips it down to the animated model. The model is looked up
// after PhysicsModel is destroyed, so it must live outside that subtree.
StickmanAnimationController& BuildPreviewStickman(eng::Vec3 feet) {
  eng::Engine::BuildScope scope;
  GameObject& root = eng::CreateObject("Outfit Preview Stickman");
  root.transform().SetPosition(feet);
  BuildStickman(root);
  // Only the animated model is wanted: the ragdoll, the bridge and the player go before they wake.
  if (auto* player = root.GetComponent<StickmanPlayer>()) eng::Engine::Get().DestroyImmediate(player);
  if (auto* bridge = root.GetComponent<StickmanPhysicsAnimation>()) eng::Engine::Get().DestroyImmediate(bridge);
  if (eng::Transform* physics = root.transform().Find("PhysicsModel"))
    eng::Engine::Get().DestroyImmediate(&physics->gameObject());
  auto* model = root.GetComponentInChildren<StickmanAnimationController>(true);
  // Without the ragdoll the limbs are drawn by their sprites alone, so each gets its drawing order
  // from its name; empty entries and limbs without a sprite are skipped.
  for (auto& limb : model->animationLimbs)
    if (limb && limb->spriteRenderer) limb->spriteRenderer->sortingOrder = StickmanSkeletonUtils::OrderLayer(limb->limbName);
  if (auto* animator = model->gameObject().GetComponent<eng::Animator>()) animator->Play("standing_idle");
  return *model;
}

OutfitManager& BuildOutfitShop(GameObject& parent, CanvasManager& windows) {
  eng::Engine::BuildScope scope;
  ShopFrame frame = BuildFrame(parent, "Outfit Shop", "OUTFITS");
  GameObject& root = *frame.root;
  auto& shop = root.AddComponent<OutfitManager>();
  shop.moneyText = frame.moneyText;
  shop.itemUnits = OutfitUnits();
  // The stickman's feet stand at kOutfitStage, and the showcase below looks at the same point
  // raised by kStageCentreHeight; both must use the same stage.
  shop.previewStickman = &BuildPreviewStickman(kOutfitStage);
  BuildShowcase(root, kLeft, {0, 0.5f}, {60, -20}, {440, 560},
                {kOutfitStage.x, kOutfitStage.y + kStageCentreHeight}, kStageHalfHeight);

  eng::Ref<OutfitManager> self(&shop);
  const char* captions[] = {"HEAD", "BODY", "LEGS"};
  // Rows start at 110, 274 and 438 below the top; at 150 high they leave 14 between them.
  for (int unit = 0; unit < 3; ++unit) {
    GameObject& row = Node(std::string(captions[unit]) + " Row", root,
                           At(kTopRight, {-60, -110.f - static_cast<float>(unit) * 164.f}, {660, 150}));
    Panel(row).raycastTarget = false;
    Label(row, "Caption", captions[unit], look::text::kCaption, At(kTopLeft, {20, -6}, {200, 30}));
    // The arrows play the click through the slot's own operation.
    auto browse = [self, unit](int direction) -> std::function<void()> {
      // The direction is fixed when the arrow is built, -1 or 1, and the slot is chosen at each
      // click. Whatever is neither head nor body goes to the legs, so a fourth row would need its
      // own branch.
      return [self, unit, direction] {
        if (!self) return;
        if (unit == OutfitManager::kHeadUnit) self->SwitchHeadItem(direction);
        else if (unit == OutfitManager::kBodyUnit) self->SwitchBodyItem(direction);
        else self->SwitchLegItem(direction);
      };
    };
    MakeButton(row, "Previous", At(kLeft, {20, -14}, {100, 100}), look::button::kAction.Size(font::kDisplay), "<",
               browse(-1));
    MakeButton(row, "Next", At(kRight, {-20, -14}, {100, 100}), look::button::kAction.Size(font::kDisplay), ">",
               browse(1));
    // The position in purchaseButtons equals the unit given to PurchaseButtonClick, because the
    // rows are added in slot order.
    shop.purchaseButtons.emplace_back(&BuyButton(row, [self, unit] {
      if (self) self->PurchaseButtonClick(unit);
    }));
  }
  FinishShop(root, windows);
  return shop;
}

}  // namespace sh::content
