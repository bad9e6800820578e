#pragma once
// The outfit shop: a window of the level's HUD in which the player browses the three slots
// (head, body, legs) with arrows, sees the browsed items on a preview stickman and buys locked
// items with money. What the player owns and wears is kept per item and per slot in the
// preferences ("state_<unit>_<id>", "equiped<unit>"). Browsing onto an owned item wears it at
// once; browsing onto a locked one only shows it. The worn items go on the player's physical
// model when the window closes and whenever the driver is spawned.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "outfits/OutfitShopData.h"
#include "ui/CanvasManager.h"

namespace eng::ui {
class Graphic;
class Text;
}  // namespace eng::ui

namespace sh {

class IStickmanSkeletonHolder;
class OutfitPurchaseButton;
class StickmanAnimationController;

class OutfitManager : public eng::Component, public IShopWindow {
 public:
  static constexpr int kHeadUnit = 0, kBodyUnit = 1, kLegsUnit = 2;

  std::vector<OutfitItemsUnit> itemUnits;  // head, body, legs
  eng::Ref<StickmanAnimationController> previewStickman;
  std::vector<eng::Ref<OutfitPurchaseButton>> purchaseButtons;  // one per slot
  eng::Ref<eng::ui::Text> moneyText;
  std::vector<eng::Ref<eng::ui::Graphic>> fadeExceptions;

  void Awake() override;

  // Window moments (the canvas manager calls these and fades the window).
  void OnOpenMenu();
  void OnCloseMenu();
  void FadeAlpha(bool inOrOut, eng::GameObject* target);

  // The arrows (direction -1 or 1) and the buy buttons.
  void SwitchHeadItem(int direction) { SwitchItem(kHeadUnit, direction); }
  void SwitchBodyItem(int direction) { SwitchItem(kBodyUnit, direction); }
  void SwitchLegItem(int direction) { SwitchItem(kLegsUnit, direction); }
  void SwitchUnitItem(int unitID, int direction);
  void PurchaseButtonClick(int unitID);

  // Dressing
  void ApplySkinToPlayer(IStickmanSkeletonHolder& holder);
  void ApplySkinToStickmanModel(IStickmanSkeletonHolder& holder);
  void ClearStickmanModel(IStickmanSkeletonHolder& holder);

  // State
  void LoadData();
  void SaveData();
  void UpdatePurchaseButtons();
  void UpdateMoneyText();
  int GetEquiped(const std::string& unitName) const;
  void SetEquiped(const std::string& unitName, int id);
  OutfitItemPurchaseState GetPPState(int unitID, int itemID) const;
  void SetPPState(int unitID, int itemID, OutfitItemPurchaseState state);

  // IShopWindow
  void OnOpenShopWindow() override { OnOpenMenu(); }
  void OnCloseShopWindow() override { OnCloseMenu(); }
  void ShowMoneyText() override { UpdateMoneyText(); }
  void FadeAlpha(bool inOrOut) override { FadeAlpha(inOrOut, nullptr); }

 private:
  void SwitchItem(int unitID, int direction);
  void DressPreview();
  OutfitItemsUnit* Unit(int unitID);
  const OutfitItemsUnit* Unit(int unitID) const;
};

}  // namespace sh
