/*
 * Tracks which of the three windows is showing and cross-fades between them. currentOpenedWindow
 * gates the moves: a shop opens only from the HUD and the way back works only from a shop, so
 * going from one shop to the other passes through the HUD. The rewarded video is separate from
 * this, its callback paying the coins into Economy.
 */
#include "ui/CanvasManager.h"

#include "camera_fx/EffectsManager.h"
#include "channel/ZQADManager.h"
#include "engine/core/GameObject.h"
#include "foundation/UIFader.h"
#include "game/Economy.h"
#include "ui/InGameCanvas.h"

namespace sh {

eng::Ref<CanvasManager> CanvasManager::instance;

void CanvasManager::Awake() { instance = this; }

void CanvasManager::OnDestroy() {
  // Only the current holder clears the reference, so a manager destroyed after a newer one woke
  // leaves the newer one in place.
  if (instance == this) instance = nullptr;
}

void CanvasManager::FadeAlpha(bool inOrOut, eng::GameObject* target) {
  UIFader::instance().Fade(FadeSettings::ForPanel(inOrOut, target ? *target : gameObject(),
                                                  UIFader::standartFadeInTime, UIFader::standartFadeOutTime,
                                                  fadeExceptions));
}

IShopWindow* CanvasManager::Shop(const eng::Ref<eng::Component>& component) {
  // The cast gives null both for an empty reference and for a component that is not a shop window,
  // so callers need a single check.
  return dynamic_cast<IShopWindow*>(component.get());
}

void CanvasManager::ShowHud(bool show) {
  if (!inGameCanvas) return;
  inGameCanvas->FadeAlpha(show);
  if (show) inGameCanvas->ShowMoneyText();
}

void CanvasManager::OpenShop(const eng::Ref<eng::Component>& component, GameCanvasWindow window) {
  EffectsManager::instance().PlaySoundOnce("click", {0.05f, 1.f}, 0.f);
  if (currentOpenedWindow != GameCanvasWindow::inGame) return;
  IShopWindow* shop = Shop(component);
  // Leaves before the HUD is hidden, so a missing shop keeps the HUD on screen.
  if (!shop) return;
  shop->OnOpenShopWindow();
  ShowHud(false);
  shop->FadeAlpha(true);
  shop->ShowMoneyText();
  currentOpenedWindow = window;
}

void CanvasManager::OpenVehicleShop() { OpenShop(vehicleShop, GameCanvasWindow::vehicle); }

void CanvasManager::OpenOutfitWindow() { OpenShop(outfitManager, GameCanvasWindow::outfit); }

void CanvasManager::OpenInGameWindow() {
  EffectsManager::instance().PlaySoundOnce("click", {0.05f, 1.f}, 0.f);
  if (currentOpenedWindow == GameCanvasWindow::inGame) return;
  // The window is not inGame at this point, so anything but vehicle means the outfit shop.
  IShopWindow* shop = Shop(currentOpenedWindow == GameCanvasWindow::vehicle ? vehicleShop : outfitManager);
  // The shop may have gone since it was opened; the HUD still returns and the state is still
  // reset, or no shop could be opened again.
  if (shop) shop->OnCloseShopWindow();
  ShowHud(true);
  if (shop) shop->FadeAlpha(false);
  currentOpenedWindow = GameCanvasWindow::inGame;
}

void CanvasManager::GetCoinsForRewarded() {
  eng::Ref<CanvasManager> self(this);
  ZQADManager::ShowVideo([self] {
    if (CanvasManager* m = self.get()) m->GrantRewardedCoins();
    else Economy::instance().AddMoney(kRewardedVideoCoins);  // watched, then left the level: still paid
  });
}

void CanvasManager::GrantRewardedCoins() {
  // Paid before the HUD is touched, so the coins do not depend on inGameCanvas being there and the
  // balance shown last includes them.
  Economy::instance().AddMoney(kRewardedVideoCoins);
  if (inGameCanvas) {
    inGameCanvas->ShowRewardedCoinsAnimation(kRewardedVideoCoins);
    inGameCanvas->ShowMoneyText();
  }
}

}  // namespace sh
