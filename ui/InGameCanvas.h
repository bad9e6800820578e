#pragma once
// The HUD of a level: the pre-play panel (gas, map edit, next vehicle), the map edit panel (ramp
// height and start distance sliders), the flight panel, the pause menu, the end-of-run panel with
// the results and the level goal, the balance in a corner and the plus-money animation.
//
// Every frame it sends the throttle to the game controller (1 while the gas button is held) and
// starts the run on the first held frame in pre-play. The dismount button starts and stops the
// dismount arrow. Desktop keys: Space holds the gas, Enter presses the dismount button; the
// panels' buttons carry their own keys (Enter, Escape, R) in the HUD prefab.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "camera_fx/CameraFollow.h"
#include "game/RaceStats.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Graphic;
class Slider;
class Text;
}  // namespace eng::ui

namespace sh {

class CustomButton;

enum class GameCanvasState { before_gameplay = 0, map_edit = 1, gameplay = 2, after_gameplay = 3 };

class InGameCanvas : public eng::Component {
 public:
  static eng::Ref<InGameCanvas> instance;  // empty once the object is gone
  // How long the plus-money animation stays, in game seconds.
  static constexpr float kRewardedCoinsShowTime = 3.f;

  GameCanvasState canvasState = GameCanvasState::before_gameplay;

  eng::Ref<CustomButton> gasButton;
  eng::Ref<eng::ui::Slider> distanceSlider, rampHeightSlider;
  eng::Ref<eng::GameObject> editMapGroup, preplayGroup, menuGroup, playGroup, gameEndGroup;
  eng::Ref<eng::GameObject> vehicleVariantButton, dismountButton, editMapButton, outfitMenuButton;
  eng::Ref<eng::ui::Text> moneyText;
  eng::Ref<eng::GameObject> dismountArrowRoot;
  float minDismountArrowAngle = 0, maxDismountArrowAngle = 90;

  eng::Ref<eng::ui::Text> airTimeValueText, maxHeightValueText, maxDistanceValueText, fracturesCountValueText,
      totalMoneyEarnedText;
  eng::Ref<eng::ui::Text> airTimeStatText, maxHeightStatText, maxDistanceStatText, fracturesStatText,
      raceFinishedText;
  eng::Ref<eng::GameObject> goalGroup, levelGoalFailedImage, levelGoalCompletedImage;
  eng::Ref<eng::ui::Text> levelGoalText, levelGoalRewardText;
  eng::Ref<eng::ui::Text> rewardedCoinsText;
  eng::Ref<eng::GameObject> rewardedCoinsAnimationRoot;
  std::vector<eng::Ref<eng::ui::Graphic>> fadeExceptions;
  bool fadedOnEnterPlayZone = false;

  // The end panel's marks of the level's best run, for air time, distance and money: `newBest`
  // ("New best!") when the run beat the best, else `best` showing the best so far; neither while
  // best scores are not kept (a replay) or outside a level.
  struct BestMark {
    eng::Ref<eng::GameObject> newBest;
    eng::Ref<eng::ui::Text> best;
  };
  BestMark airTimeBest, maxDistanceBest, moneyBest;
  // The level whose best scores the run counts for; -1: the level of the active scene (level i is
  // scene i + 1).
  int levelIndex = -1;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Fades the target (the HUD's own object when null) in over 0.2 s, left active, or out over
  // 0.3 s, left inactive, in real time.
  void FadeAlpha(bool inOrOut, eng::GameObject* target = nullptr);

  // Bound to the controls
  void SwitchToMapEditMode();
  void SwitchBackToPrePlayMode();
  void OnRampHeightSliderChange(float value);
  void OnDistanceSliderChange(float value);
  void SpawnNewVehicleCompositionClick();
  void DismountPressDown();
  void SelectDismountDirection();
  void PauseButtonClick();
  void ContinueMenuClick();
  void RestartMenuClick();
  void RestartLevel();
  void MainMenuClick();
  void ShowDismountButton(bool show);
  void ShowGasButton(bool show);
  void GameEnd();
  void DismountClick() {}
  void DismountDirectionChoose() {}

  // Called by the game
  void OnStartGamePlay();
  void OnEnterPlayZone();
  void ShowRaceStats(const RaceStats& stats);
  void SetDismountButtonRotateProgress(float p);
  void ShowMoneyText();
  void ShowRewardedCoinsAnimation(int amount);
  // The level the HUD plays (see levelIndex), or -1 outside a level.
  int LevelIndex() const;

  // Whether the pause menu is open (Escape closes it again).
  bool menuShown() const { return menuShown_; }

  // The result formats: "2.3 s" (one decimal), "7.00 m" (two decimals), "+250 $"; the decimal
  // separator is the one of the system language's number format. A best so far: "best 2.3 s".
  static std::string FormatAirTime(float seconds);
  static std::string FormatMeters(float meters);
  static std::string FormatMoneyGain(int amount);
  static std::string FormatBest(const std::string& figure);
  static char DecimalSeparator();

  // The map edit overview for a screen of this aspect (width / height): a camera state frames
  // 16:9 at its size; on a narrower screen the view widens to keep the frame's width, growing
  // upward from the frame's bottom edge.
  static CameraState FitToScreen(const CameraState& state, float aspect);

 private:
  static void PlayClick();
  void FadeObject(bool inOrOut, const eng::Ref<eng::GameObject>& target);
  // The pre-play panel out without a fade (another panel's buttons come where its texts are).
  void HidePrePlayAtOnce();
  void ShowBests(const RaceStats& stats);

  bool menuShown_ = false;
};

}  // namespace sh
