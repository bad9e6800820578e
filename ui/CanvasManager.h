#pragma once
// Switches a level's screen between the HUD and the two shop windows, and grants the reward of
// the HUD's rewarded video. A shop that is not in the scene cannot be opened: its button then
// only clicks.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng::ui {
class Graphic;
}

namespace sh {

class InGameCanvas;

enum class GameCanvasWindow { inGame = 0, outfit = 1, vehicle = 2 };

// What the window manager asks of a shop window (the outfit shop and the vehicle shop).
class IShopWindow {
 public:
  virtual ~IShopWindow() = default;
  virtual void OnOpenShopWindow() = 0;   // prepares before it fades in
  virtual void OnCloseShopWindow() = 0;  // before it fades out
  virtual void ShowMoneyText() = 0;
  virtual void FadeAlpha(bool inOrOut) = 0;
};

class CanvasManager : public eng::Component {
 public:
  static eng::Ref<CanvasManager> instance;  // empty once the object is gone
  static constexpr int kRewardedVideoCoins = 500;

  GameCanvasWindow currentOpenedWindow = GameCanvasWindow::inGame;
  eng::Ref<InGameCanvas> inGameCanvas;
  // Components that implement IShopWindow; either may be absent.
  eng::Ref<eng::Component> outfitManager;
  eng::Ref<eng::Component> vehicleShop;
  std::vector<eng::Ref<eng::ui::Graphic>> fadeExceptions;

  void Awake() override;
  void OnDestroy() override;

  // Fades the target (the manager's own object when null) like the HUD does.
  void FadeAlpha(bool inOrOut, eng::GameObject* target = nullptr);

  void OpenVehicleShop();
  void OpenOutfitWindow();
  void OpenInGameWindow();
  // The HUD's rewarded-video button: asks the host for a video whose reward is GrantRewardedCoins.
  void GetCoinsForRewarded();
  // The rewarded video's reward: 500 money, the plus-money animation and the new balance.
  void GrantRewardedCoins();

 private:
  static IShopWindow* Shop(const eng::Ref<eng::Component>& component);
  void OpenShop(const eng::Ref<eng::Component>& shop, GameCanvasWindow window);
  void ShowHud(bool show);
};

}  // namespace sh
