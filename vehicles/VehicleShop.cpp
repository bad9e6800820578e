/*
 * Runs the vehicle shop on two sets of state: the `stats` list in memory and the preference keys
 * that outlive it. Opening the window loads the keys into the list, and the switch, purchase and
 * nitro handlers then change both and refresh the widgets. Loading has to come first, because
 * saving writes the purchase states in the list over the stored ones. Spawns are only noted by the
 * handlers and carried out in LateUpdate, as a preview while browsing and as the real vehicle on
 * closing.
 */
#include "vehicles/VehicleShop.h"

#include <algorithm>
#include <cstdio>

#include "camera_fx/EffectsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Text.h"
#include "foundation/UIFader.h"
#include "game/Economy.h"
#include "game/SavedKeys.h"
#include "levels/MapEditorManager.h"
#include "outfits/OutfitPurchaseButton.h"
#include "ui/Localization.h"
#include "vehicles/NitroPurchaseButton.h"
#include "vehicles/VehicleManager.h"
#include "vehicles/VehicleStatDisplayer.h"

namespace sh {
namespace {

using eng::Preferences::GetInt;
using eng::Preferences::SetInt;

void PlaySound(const char* name, float volume) { EffectsManager::instance().PlaySoundOnce(name, {volume, 1.f}, 0.f); }

// Rounds to a whole number instead of cutting, so 12.6 gives "13".
std::string NoDecimals(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
  return buf;
}

}  // namespace

void VehicleShop::Awake() {
  // Only Russian replaces the labels and their font here; under another language they stay as they
  // were set up.
  if (eng::SystemInfo::Language() == eng::SystemLanguage::Russian) {
    const auto font = Localization::GetFont(eng::SystemLanguage::Russian);
    const std::pair<VehicleStatDisplayer*, const char*> names[] = {
        {speedStat.get(), "SpeedStat"}, {massStat.get(), "MassStat"},
        {suspensionStat.get(), "SuspensionStat"}, {powerStat.get(), "PowerStat"}};
    for (auto [displayer, key] : names)
      if (displayer) displayer->SetStatText(Localization::GetWord(key, eng::SystemLanguage::Russian), font);
  }
}

// The pointer leads into `stats`, so it must not be kept across a change to that vector. An id
// outside the list also gives null.
VehicleStats* VehicleShop::shown() {
  if (equipedVehicleID < 0 || equipedVehicleID >= static_cast<int>(stats.size())) return nullptr;
  return &stats[static_cast<size_t>(equipedVehicleID)];
}

bool VehicleShop::NitroBought(int vehicleID) const { return GetInt(keys::vehicle_nitro_purchased(vehicleID), 0) == 1; }

void VehicleShop::LoadData() {
  const int presets = vehicleManager ? static_cast<int>(vehicleManager->presets.size()) : static_cast<int>(stats.size());
  if (presets != static_cast<int>(stats.size()))
    eng::LogWarning("VehicleShop: ", stats.size(), " vehicles in the shop, ", presets, " presets in the level");
  // The smaller count keeps an id valid in both lists: with 5 shop entries and 4 presets, ids 0 to
  // 3 can be shown.
  maxVehicleID = std::min(presets, static_cast<int>(stats.size()));
  if (maxVehicleID <= 0) return;

  // A saved id past the list (a damaged file, a vehicle since removed) shows the vehicle the
  // vehicle manager spawns for it: the first.
  equipedVehicleID = VehicleManager::SavedVehicleId(maxVehicleID);

  for (size_t i = 0; i < stats.size(); ++i) stats[i].usesNitro = GetInt(keys::use_nitro_of(static_cast<int>(i)), 0) == 1;
  VehicleStats& equipped = stats[static_cast<size_t>(equipedVehicleID)];
  // A stored "on" without the right to nitro is cleared, both in the preferences and in memory,
  // before the chosen vehicle's flag is derived from it.
  if (!equipped.canUseNitro || !NitroBought(equipedVehicleID)) {
    SetInt(keys::use_nitro_of(equipedVehicleID), 0);
    equipped.usesNitro = false;
  }
  // "use-nitro" speaks for the chosen vehicle: another vehicle chosen outside the shop (the
  // next-vehicle button) must not keep the nitro of the one before.
  const int useNitro = equipped.canUseNitro && NitroBought(equipedVehicleID) && equipped.usesNitro ? 1 : 0;
  if (GetInt(keys::use_nitro, 0) != useNitro) SetInt(keys::use_nitro, useNitro);

  // The first vehicle is owned without payment. This must precede the loop below, which reads the
  // states back from the preferences.
  const std::string firstKey = keys::vehicle_purchase(stats.front().vehicleName);
  if (GetInt(firstKey, keys::defaults::vehicle_purchase) == keys::vehicle_not_bought)
    SetInt(firstKey, keys::vehicle_in_use);
  for (VehicleStats& s : stats) {
    s.purchaseState = GetInt(keys::vehicle_purchase(s.vehicleName), keys::defaults::vehicle_purchase);
    // The maxima start at 0 and only grow, so loading again with the same list leaves the bar
    // scales unchanged.
    maxSpeedValue = std::max(maxSpeedValue, s.speed);
    maxMassValue = std::max(maxMassValue, s.mass);
    maxSuspensionValue = std::max(maxSuspensionValue, s.suspension);
    maxPowerValue = std::max(maxPowerValue, s.power);
  }
  eng::Preferences::Save();
}

void VehicleShop::SaveData() {
  for (const VehicleStats& s : stats) SetInt(keys::vehicle_purchase(s.vehicleName), s.purchaseState);
  eng::Preferences::Save();
}

void VehicleShop::SpawnPreview(int vehicleID) { SpawnLater(vehicleID, true); }

// There is one slot, so a later request replaces an earlier one: two switches before LateUpdate
// spawn only the second vehicle.
void VehicleShop::SpawnLater(int vehicleID, bool previewMode) {
  pendingVehicleID_ = vehicleID;
  pendingPreview_ = previewMode;
}

void VehicleShop::LateUpdate() { SpawnPending(); }

void VehicleShop::SpawnPending() {
  if (pendingVehicleID_ < 0) return;
  const int id = pendingVehicleID_;
  // The slot is emptied before the call, so each request is served once and one made during the
  // spawn would not be wiped.
  pendingVehicleID_ = -1;
  if (vehicleManager) vehicleManager->SpawnCurrentVehicleComposition(id, pendingPreview_);
}

void VehicleShop::OnOpenWindow() {
  // Loading comes first because it settles which id the preview and the statistics use.
  LoadData();
  // The spawn point moves to the stand before the deferred preview is carried out; OnCloseWindow
  // puts the starting point back.
  if (MapEditorManager* editor = MapEditorManager::instance.get())
    if (vehicleSpawnAnchor) editor->vehicleSpawnPosition = vehicleSpawnAnchor;
  SpawnPreview(equipedVehicleID);
  UpdateVehicleStats();
}

void VehicleShop::OnCloseWindow() {
  if (MapEditorManager* editor = MapEditorManager::instance.get()) editor->vehicleSpawnPosition = editor->startVehicleSpawnPosition;
  // Takes the saved choice and not the shown id, so leaving while looking at an unowned vehicle
  // brings back the one chosen earlier. The lower bound of 0 keeps the index usable.
  const int chosen = std::max(0, VehicleManager::SavedVehicleId(maxVehicleID));
  if (vehicleManager) {
    // The next-vehicle button counts on from the vehicle the shop chose.
    vehicleManager->currentVehicleCompositionID = chosen;
    // This also overrides a preview still waiting in the slot.
    SpawnLater(chosen, false);
  }
  SaveData();
}

void VehicleShop::SwitchVehicle(int direction) {
  if (maxVehicleID <= 0) return;
  const int old = equipedVehicleID;
  // The ends do not wrap: with three vehicles, +1 from id 2 stays at 2, and nothing is spawned
  // again or chosen.
  const int now = std::clamp(old + direction, 0, maxVehicleID - 1);
  equipedVehicleID = now;
  if (now != old) {
    VehicleStats& next = stats[static_cast<size_t>(now)];
    // An unowned vehicle is only previewed: the saved id and the nitro flag stay with the earlier
    // choice.
    if (next.purchaseState > keys::vehicle_not_bought) {
      SetInt(keys::composition_id, now);
      next.purchaseState = keys::vehicle_in_use;
      VehicleStats& before = stats[static_cast<size_t>(old)];
      if (before.purchaseState == keys::vehicle_in_use) before.purchaseState = keys::vehicle_bought;
      // The shared nitro flag must follow the new choice, otherwise it would still describe the
      // vehicle left behind.
      SetInt(keys::use_nitro, next.canUseNitro && GetInt(keys::use_nitro_of(now), 0) == 1 ? 1 : 0);
    }
    SpawnPreview(now);
  }
  PlaySound("click", 0.05f);
  UpdateVehicleStats();
  SaveData();
}

void VehicleShop::PurchaseButtonClick() {
  VehicleStats* s = shown();
  if (s) {
    // Read before the purchase overwrites the key, since the previously chosen vehicle has to be
    // demoted afterwards.
    const int equippedBefore = GetInt(keys::composition_id, keys::defaults::composition_id);
    if (s->purchaseState == keys::vehicle_in_use) {
      if (CanvasManager* windows = CanvasManager::instance.get()) windows->OpenInGameWindow();
    } else if (s->purchaseState == keys::vehicle_not_bought) {
      Economy& account = Economy::instance();
      // An exact balance is enough: 500 with a price of 500 buys the vehicle and leaves 0.
      if (account.money() < s->price) {
        // Refused: nothing is bought, charged or written.
        PlaySound("no-money", 0.05f);
        UpdateVehicleStats();
      } else {
        account.SetMoney(account.money() - s->price);
        PlaySound("purchase", 0.035f);
        UpdateMoneyText();
        SetInt(keys::composition_id, equipedVehicleID);
        s->purchaseState = keys::vehicle_in_use;
        // The earlier vehicle drops from in use to merely bought. The range check guards against a
        // stored id outside the list, and the inequality keeps the new purchase from being
        // demoted.
        if (equippedBefore >= 0 && equippedBefore < static_cast<int>(stats.size()) && equippedBefore != equipedVehicleID)
          stats[static_cast<size_t>(equippedBefore)].purchaseState = keys::vehicle_bought;
        // A newly bought vehicle starts with nitro off, in its own key, in memory and in the
        // shared flag.
        if (s->canUseNitro) SetInt(keys::use_nitro_of(equipedVehicleID), 0);
        s->usesNitro = false;
        SetInt(keys::use_nitro, 0);
        SaveData();
        UpdateVehicleStats();
      }
    }
  }
  PlaySound("click", 0.05f);
}

void VehicleShop::NitroButtonClick() {
  VehicleStats* s = shown();
  // Nitro can be bought or switched only for a vehicle that is in use; otherwise the click changes
  // no nitro setting.
  if (s && s->canUseNitro && s->purchaseState == keys::vehicle_in_use) {
    const int id = equipedVehicleID;
    if (GetInt(keys::vehicle_nitro_purchased(id), 0) != 0) {
      // Flips the vehicle's own setting, then copies the result to the shared flag and the list so
      // that all three agree.
      const int on = GetInt(keys::use_nitro_of(id), 0) != 0 ? 0 : 1;
      SetInt(keys::use_nitro_of(id), on);
      SetInt(keys::use_nitro, on);
      s->usesNitro = on == 1;
    } else {
      Economy& account = Economy::instance();
      if (account.money() < s->nitroPrice) {
        PlaySound("no-money", 0.05f);
      } else {
        account.SetMoney(account.money() - s->nitroPrice);
        PlaySound("purchase", 0.035f);
        UpdateMoneyText();
        SetInt(keys::vehicle_nitro_purchased(id), 1);
        // Bought nitro is switched on at once, with no second click needed.
        s->usesNitro = true;
        SetInt(keys::use_nitro_of(id), 1);
        SetInt(keys::use_nitro, 1);
      }
    }
  }
  eng::Preferences::Save();
  UpdateVehicleStats();
  PlaySound("click", 0.05f);
}

void VehicleShop::UpdateVehicleStats() {
  VehicleStats* s = shown();
  // Without a shown vehicle the widgets, the money text included, keep their previous contents.
  if (!s) return;
  if (vehicleName) vehicleName->SetText(s->vehicleDisplayName);
  auto show = [](VehicleStatDisplayer* d, float value, float max) {
    if (!d) return;
    d->SetValue(NoDecimals(value));
    // A speed of 60 against a best of 120 fills half the bar. A maximum of 0 gives an empty bar
    // and avoids dividing by zero.
    d->SetProgress(max > 0 ? value / max : 0.f);
  };
  show(speedStat.get(), s->speed, maxSpeedValue);
  show(massStat.get(), s->mass, maxMassValue);
  show(suspensionStat.get(), s->suspension, maxSuspensionValue);
  show(powerStat.get(), s->power, maxPowerValue);
  if (vehiclePrice) vehiclePrice->SetText(std::to_string(s->price) + " $");

  if (NitroPurchaseButton* nitro = nitroPurchaseButton.get()) {
    const int id = equipedVehicleID;
    // The order matters: ability first, then ownership, then the on/off setting, which has a
    // meaning only once nitro is bought.
    if (!s->canUseNitro) {
      nitro->SetState(NitroPurchaseButtonState::unavailable);
    } else if (GetInt(keys::vehicle_nitro_purchased(id), 0) != 1) {
      nitro->SetState(NitroPurchaseButtonState::locked);
      nitro->SetButtonText(std::to_string(s->nitroPrice) + "$");
    } else if (GetInt(keys::use_nitro_of(id), 0) == 1) {
      nitro->SetState(NitroPurchaseButtonState::unlocked_used);
    } else {
      nitro->SetState(NitroPurchaseButtonState::unlocked_unused);
    }
  }
  // Bought and in use look the same on this button; only an unowned vehicle shows it locked.
  if (vehiclePurchaseButton)
    vehiclePurchaseButton->SetState(s->purchaseState == keys::vehicle_not_bought ? OutfitPurchaseButtonState::locked
                                                                                 : OutfitPurchaseButtonState::unlocked);
  UpdateMoneyText();
}

void VehicleShop::UpdateMoneyText() {
  if (moneyText) moneyText->SetText(Economy::instance().GetMoneyFormated());
}

void VehicleShop::FadeAlpha(bool inOrOut, eng::GameObject* target) {
  // A null target fades the shop's own object.
  UIFader::instance().Fade(FadeSettings::ForPanel(inOrOut, target ? *target : gameObject(), UIFader::standartFadeInTime,
                                                  UIFader::standartFadeOutTime, fadeExceptions));
}

}  // namespace sh
