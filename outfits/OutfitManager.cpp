/*
 * Shop state lives in two places: the preferences hold what is owned and worn, while itemUnits
 * holds a working copy whose equipedItemID is the item on show. LoadData fills the copy from the
 * preferences, browsing and buying change both, and SaveData writes the item states back. The worn
 * id is written only by SetEquiped, so a locked item on show never becomes the worn one. After
 * each change the preview is dressed and the buttons are refreshed from the copy.
 */
#include "outfits/OutfitManager.h"

#include <algorithm>

#include "camera_fx/EffectsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Text.h"
#include "foundation/UIFader.h"
#include "game/Economy.h"
#include "game/GameController.h"
#include "game/SavedKeys.h"
#include "outfits/OutfitItem.h"
#include "outfits/OutfitPurchaseButton.h"
#include "stickman/StickmanAnimationController.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPlayer.h"

namespace sh {
namespace {

void PlaySound(const char* name, float volume) { EffectsManager::instance().PlaySoundOnce(name, {volume, 1.f}, 0.f); }

bool InRange(const OutfitItemsUnit& unit, int id) { return id >= 0 && id < static_cast<int>(unit.items.size()); }

}  // namespace

// An id outside the list gives null, which callers test before use.
OutfitItemsUnit* OutfitManager::Unit(int unitID) {
  return unitID >= 0 && unitID < static_cast<int>(itemUnits.size()) ? &itemUnits[static_cast<size_t>(unitID)]
                                                                     : nullptr;
}

const OutfitItemsUnit* OutfitManager::Unit(int unitID) const {
  return const_cast<OutfitManager*>(this)->Unit(unitID);
}

void OutfitManager::Awake() {
  // Loading comes first because the preview and the buttons read the item on show and its state.
  LoadData();
  DressPreview();
  UpdatePurchaseButtons();
  UpdateMoneyText();
}

// ---- Saved state ----

int OutfitManager::GetEquiped(const std::string& unitName) const {
  return eng::Preferences::GetInt(keys::equiped(unitName), keys::defaults::equiped);
}

void OutfitManager::SetEquiped(const std::string& unitName, int id) {
  eng::Preferences::SetInt(keys::equiped(unitName), id);
}

// An unknown slot reads as locked, the state that grants nothing.
OutfitItemPurchaseState OutfitManager::GetPPState(int unitID, int itemID) const {
  const OutfitItemsUnit* unit = Unit(unitID);
  if (!unit) return OutfitItemPurchaseState::locked;
  return static_cast<OutfitItemPurchaseState>(
      eng::Preferences::GetInt(keys::item_state(unit->unitName, itemID), keys::defaults::item_state));
}

void OutfitManager::SetPPState(int unitID, int itemID, OutfitItemPurchaseState state) {
  if (const OutfitItemsUnit* unit = Unit(unitID))
    eng::Preferences::SetInt(keys::item_state(unit->unitName, itemID), static_cast<int>(state));
}

void OutfitManager::LoadData() {
  for (size_t u = 0; u < itemUnits.size(); ++u) {
    OutfitItemsUnit& unit = itemUnits[u];
    const int unitID = static_cast<int>(u);
    unit.maxItemID = static_cast<int>(unit.items.size());
    unit.equipedItemID = GetEquiped(unit.unitName);
    if (!InRange(unit, unit.equipedItemID)) {
      // A worn id the slot does not have (an edited or older store): wear nothing rather than
      // index past the list. The key stays as it is until the player chooses again.
      eng::LogWarning("OutfitManager: the saved item ", unit.equipedItemID, " of slot ", unit.unitName,
                      " does not exist; wearing item 0");
      unit.equipedItemID = 0;
    }
    for (size_t i = 0; i < unit.items.size(); ++i) {
      OutfitItemData& item = unit.items[i];
      item.state = GetPPState(unitID, static_cast<int>(i));
      // Item 0 is owned from the start, so a locked state in the store is raised to unlocked in
      // the copy.
      if (i == 0 && item.state == OutfitItemPurchaseState::locked) item.state = OutfitItemPurchaseState::unlocked;
    }
    // The worn id has the last word over the stored state: if the slot's id is 2, item 2 becomes
    // equiped even when its own key says unlocked.
    if (!unit.items.empty()) unit.items[static_cast<size_t>(unit.equipedItemID)].state = OutfitItemPurchaseState::equiped;
  }
}

// Writes the states only; the worn ids have their own keys and are left alone.
void OutfitManager::SaveData() {
  for (size_t u = 0; u < itemUnits.size(); ++u)
    for (size_t i = 0; i < itemUnits[u].items.size(); ++i)
      SetPPState(static_cast<int>(u), static_cast<int>(i), itemUnits[u].items[i].state);
  eng::Preferences::Save();
}

// ---- Browsing and buying ----

void OutfitManager::SwitchItem(int unitID, int direction) {
  PlaySound("click", 0.05f);
  SwitchUnitItem(unitID, direction);
}

void OutfitManager::SwitchUnitItem(int unitID, int direction) {
  OutfitItemsUnit* unit = Unit(unitID);
  if (!unit || unit->items.empty()) return;
  const int old = unit->equipedItemID;
  // Browsing stops at the ends instead of wrapping: with 4 items, direction 1 from item 3 stays at
  // 3. The empty check above keeps the upper bound from falling to -1, below the lower one.
  const int now = std::clamp(old + direction, 0, unit->maxItemID - 1);
  unit->equipedItemID = now;
  eng::LogDebug("OutfitManager: slot ", unit->unitName, " shows item ", now);
  if (now == old) return;

  OutfitItemData& item = unit->items[static_cast<size_t>(now)];
  // A locked item is only shown. An item already marked equiped needs no change either, as when
  // the player looks at a locked neighbour and steps back.
  if (item.state == OutfitItemPurchaseState::unlocked) {
    // The item to take off comes from the preferences, not from `old`, which may be a locked item
    // that was only on show.
    const int worn = GetEquiped(unit->unitName);
    if (InRange(*unit, worn)) unit->items[static_cast<size_t>(worn)].state = OutfitItemPurchaseState::unlocked;
    SetPPState(unitID, worn, OutfitItemPurchaseState::unlocked);
    item.state = OutfitItemPurchaseState::equiped;
    SetEquiped(unit->unitName, now);
  }
  SaveData();
  DressPreview();
  UpdatePurchaseButtons();
}

void OutfitManager::PurchaseButtonClick(int unitID) {
  PlaySound("click", 0.05f);
  OutfitItemsUnit* unit = Unit(unitID);
  if (!unit || !InRange(*unit, unit->equipedItemID)) return;
  const int id = unit->equipedItemID;
  OutfitItemData& item = unit->items[static_cast<size_t>(id)];
  // Only a locked item is for sale: the free item 0 reads as locked in a fresh store but is
  // owned already, and an owned item charges nothing.
  if (GetPPState(unitID, id) == OutfitItemPurchaseState::locked && item.state == OutfitItemPurchaseState::locked) {
    Economy& account = Economy::instance();
    // Having exactly the price is enough: 100 money buys an item of price 100 and leaves 0.
    if (account.money() < item.price) {
      // Refused: nothing is bought, charged or written.
      PlaySound("no-money", 0.05f);
      DressPreview();
      UpdatePurchaseButtons();
      return;
    }
    item.state = OutfitItemPurchaseState::equiped;
    account.SetMoney(account.money() - item.price);
    PlaySound("purchase", 0.035f);
    UpdateMoneyText();
    // Read before SetEquiped overwrites the key, or the item being replaced would be lost.
    const int worn = GetEquiped(unit->unitName);
    SetPPState(unitID, id, OutfitItemPurchaseState::equiped);
    SetEquiped(unit->unitName, id);
    // Without this test, an id already saved as worn would be set back to unlocked right after its
    // purchase.
    if (worn != id) {
      if (InRange(*unit, worn)) unit->items[static_cast<size_t>(worn)].state = OutfitItemPurchaseState::unlocked;
      SetPPState(unitID, worn, OutfitItemPurchaseState::unlocked);
    }
  }
  SaveData();
  DressPreview();
  UpdatePurchaseButtons();
}

void OutfitManager::UpdatePurchaseButtons() {
  // Slots and buttons are paired by index, and the loop ends with the shorter list.
  for (size_t u = 0; u < itemUnits.size() && u < purchaseButtons.size(); ++u) {
    OutfitPurchaseButton* button = purchaseButtons[u].get();
    const OutfitItemsUnit& unit = itemUnits[u];
    if (!button || !InRange(unit, unit.equipedItemID)) continue;
    const OutfitItemData& item = unit.items[static_cast<size_t>(unit.equipedItemID)];
    if (item.state == OutfitItemPurchaseState::locked) {
      // The state goes first because SetButtonText picks its labels by the current state.
      button->SetState(OutfitPurchaseButtonState::locked);
      button->SetButtonText(item.outfitItemName, std::to_string(item.price) + " $");
    } else {
      button->SetState(OutfitPurchaseButtonState::unlocked);
      button->SetButtonText(item.outfitItemName, "");
    }
  }
  UpdateMoneyText();
}

void OutfitManager::UpdateMoneyText() {
  if (moneyText) moneyText->SetText(Economy::instance().GetMoneyFormated());
}

// ---- Dressing ----

void OutfitManager::ClearStickmanModel(IStickmanSkeletonHolder& holder) {
  for (const eng::Ref<EquipmentItem>& item : holder.GetCurrentEquipedItems())
    if (item) item->Unequip();
  // The list is emptied so that a later clearing does not unequip the same items again.
  holder.SetCurrentEquipedItems({});
}

// Old items come off before new ones go on. Slots with no template, such as the item for wearing
// nothing, add nothing to the worn list.
void OutfitManager::ApplySkinToStickmanModel(IStickmanSkeletonHolder& holder) {
  ClearStickmanModel(holder);
  std::vector<eng::Ref<EquipmentItem>> worn;
  for (const OutfitItemsUnit& unit : itemUnits) {
    if (!InRange(unit, unit.equipedItemID)) continue;
    const eng::Prefab& prefab = unit.items[static_cast<size_t>(unit.equipedItemID)].outfitTemplate;
    if (!prefab) continue;
    EquipmentItem* item = InstantiateItem(prefab, "OutfitManager");
    if (!item) continue;
    item->Equip(EquipTargetType::animation_model, holder);
    worn.emplace_back(item);
  }
  holder.SetCurrentEquipedItems(std::move(worn));
}

void OutfitManager::ApplySkinToPlayer(IStickmanSkeletonHolder& holder) {
  // Reloading drops an item that was only browsed: with item 1 worn and locked item 3 on show, the
  // player is dressed in item 1.
  LoadData();
  ApplySkinToStickmanModel(holder);
}

void OutfitManager::DressPreview() {
  if (previewStickman) ApplySkinToStickmanModel(*previewStickman);
}

// ---- Window ----

void OutfitManager::OnOpenMenu() {
  LoadData();
  DressPreview();
  UpdatePurchaseButtons();
}

void OutfitManager::OnCloseMenu() {
  // The item on show goes back to the saved one before the body is dressed, so a locked item on
  // the preview stays off the player.
  LoadData();
  GameController* game = GameController::instance.get();
  StickmanPlayer* player = game ? game->player.get() : nullptr;
  // With no game, player or body there is nothing to dress, and the saved choice waits in the
  // preferences.
  if (StickmanPhysicsController* body = player ? player->PhysicsController() : nullptr) ApplySkinToStickmanModel(*body);
}

// A null target fades the manager's own object.
void OutfitManager::FadeAlpha(bool inOrOut, eng::GameObject* target) {
  UIFader::instance().Fade(FadeSettings::ForPanel(inOrOut, target ? *target : gameObject(), UIFader::standartFadeInTime,
                                                  UIFader::standartFadeOutTime, fadeExceptions));
}

}  // namespace sh
