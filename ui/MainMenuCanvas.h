#pragma once
// The main menu (scene 0), drawn over the demonstration level that runs behind it.
//
//   main page     balance, PLAY (to the level page), options, social page, free money (rewarded
//                 video)
//   level page    the level carousel (ScrollUIController with one ScrollButton per level), the
//                 balance, back; the camera rises to the level page's height
//   options       sound switch, blood switch, camera-size slider
//
// It counts the program starts that reach it (blood switches on from the second), keeps the two
// demonstration vehicles at full throttle, buys levels (after a "Buy?" dialog, checking the
// balance again when "Yes" is pressed) and enters the open ones.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class AudioSource;
class GameObject;
}  // namespace eng
namespace eng::ui {
class Graphic;
class Slider;
class Text;
}  // namespace eng::ui

namespace sh {

class BloodSwitchButton;
class ScrollButton;
class UsageStatistics;
class VehicleController;

class MainMenuCanvas : public eng::Component {
 public:
  static eng::Ref<MainMenuCanvas> instance;  // empty once the object is gone
  // The program start has been counted (once per program run).
  static inline bool gameEnterIsCounted = false;
  static constexpr int kRewardedVideoCoins = 500;
  static constexpr int kCheatMoney = 100000000;
  static constexpr float kFadeTime = 0.1f;
  static constexpr float kCameraMoveTime = 0.5f;
  static constexpr float kDemoMotorTorque = 25000;

  eng::Ref<eng::ui::Text> moneyText, levelMoneyText;
  eng::Ref<BloodSwitchButton> bloodSwitchButton;
  eng::Ref<VehicleController> enemyController;
  eng::Ref<eng::GameObject> menuCamera;
  float startY = 0, targetY = 0;
  eng::Ref<eng::GameObject> menuGroup, levelButtonsGroup, optionsMenuRoot;
  eng::Ref<eng::GameObject> soundOnImage, soundOffImage;
  eng::Ref<eng::AudioSource> musicAudioSource;
  std::vector<eng::Ref<ScrollButton>> levelsButtons;
  eng::Ref<eng::ui::Slider> cameraSizeSlider;
  std::shared_ptr<UsageStatistics> usageStatistics;  // the installed client when empty
  std::vector<eng::Ref<eng::ui::Graphic>> fadeExceptions;
  // The small text file that holds the social page's address, and the address opened when it
  // cannot be fetched. Both are settings of the makers; an empty file address opens the fallback.
  std::string socialPageAddressUrl;
  std::string socialPageFallbackUrl;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Bound to the controls
  void GotoLevelsMenu(bool toLevels);
  void OpenOptions(bool open);
  void SwitchSound();
  void SetCameraSize(float value);
  void OpenFaceBookButton();
  void AddCoins();
  void SetCheatMoney();
  void LevelButtonClick(ScrollButton& button);
  void LoadLevel(int levelID);

  void UpdateLevelButtons();
  void UpdateOptions();
  void UpdateLevelMoneyText();
  void ShowMoneyText();
  // Fades a page in (left active) or out (left inactive) over 0.1 s of real time.
  void FadeAlpha(bool inOrOut, eng::GameObject* target);

  // "Yes" of the purchase dialog: buys the level if the balance covers its price now and it is not
  // bought yet; true when it was bought.
  bool PurchaseLevel(ScrollButton& button);

  // The Russian name of level p ("Level" + p) under a Russian system language, the Chinese one
  // under Chinese, else empty (the scene's English name stays).
  static std::string LocalizedLevelName(int levelID);

 private:
  UsageStatistics& Statistics();
  void SetSceneAudioMuted(bool muted);
  eng::Routine FetchSocialPage(std::string url, std::string fallback);
  eng::RoutineHandle cameraMove_;
};

}  // namespace sh
