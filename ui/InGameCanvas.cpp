/*
 * Drives the level's HUD around canvasState, which decides when map editing may begin and when a
 * press of the gas starts the run. Control arrives from three sides: the per-frame Update, the
 * handlers bound to buttons and sliders, and the game, which reports the play zone, the end of the
 * run and its results. Panels are swapped by fades through the shared UIFader. Slider values live
 * in the preferences, so a restart can simply reload the scene and Start restores them.
 */
#include "ui/InGameCanvas.h"

#include <cmath>
#include <cstdio>

#include "camera_fx/CameraFollow.h"
#include "camera_fx/EffectsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Preferences.h"
#include "engine/input/Input.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/RoutineManager.h"
#include "foundation/UIFader.h"
#include "game/DismountArrow.h"
#include "game/Economy.h"
#include "game/GameController.h"
#include "game/SavedKeys.h"
#include "game/SlowmotionManager.h"
#include "levels/MapEditorManager.h"
#include "ui/BestScores.h"
#include "ui/CustomButton.h"
#include "ui/Localization.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleManager.h"

namespace sh {

eng::Ref<InGameCanvas> InGameCanvas::instance;

namespace {

// Shows a label in the system language with its font (Russian, and Chinese from the table
// registered for English); other languages keep the scene's English.
void Localize(const eng::Ref<eng::ui::Text>& label, const std::string& key) {
  if (label) Localization::Apply(*label, key);
}

// " s", " m": the unit after a value, in the system language.
std::string Unit(const char* key, const char* english) {
  // The English unit is used only when the system language has no word table. A key missing from
  // an existing table comes back as the error marker instead, so unit keys must be in the tables.
  return " " + Localization::Translate(key).value_or(english);
}

// Decimals must be 1 or 2: any other value is rounded at two places before it is printed.
std::string FixedDecimals(float value, int decimals) {
  // Midpoints round away from zero (2.25 -> 2.3), as a decimal number reads.
  const double scale = decimals == 1 ? 10.0 : 100.0;
  // Rounding comes before printing because snprintf on its own commonly resolves the exact tie
  // 2.25 to 2.2. Here 2.25 * 10 = 22.5 rounds to 23, which prints as 2.3.
  const double rounded = std::round(static_cast<double>(value) * scale) / scale;
  char buffer[64];
  // A small negative such as -0.001 rounds to negative zero, which would print as "-0.00"; the
  // comparison matches it and puts a plain zero in its place.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded == 0 ? 0.0 : rounded);
  std::string s = buffer;
  const char sep = InGameCanvas::DecimalSeparator();
  for (char& c : s)
    if (c == '.') c = sep;
  return s;
}

}  // namespace

// Size acts as half the view's height, so raising the center by the growth keeps the bottom edge.
// On a 4:3 screen a state of size 9 centered at y = 5 becomes size 12 centered at y = 8, and the
// bottom stays at -4 in both.
CameraState InGameCanvas::FitToScreen(const CameraState& state, float aspect) {
  // A state frames 16:9 at its size; a narrower screen widens the view to keep the frame's width,
  // growing upward from the frame's bottom edge so the ground stays where the frame put it.
  constexpr float kFrameAspect = 16.f / 9.f;
  // The negated test also turns away NaN, along with a zero or negative aspect, before the
  // division below.
  if (!(aspect > 0) || aspect >= kFrameAspect) return state;
  CameraState fitted = state;
  fitted.size = state.size * kFrameAspect / aspect;
  fitted.center.y = state.center.y + (fitted.size - state.size);
  return fitted;
}

char InGameCanvas::DecimalSeparator() {
  using L = eng::SystemLanguage;
  // A language not listed gets the point, so another comma language has to be added here.
  switch (eng::SystemInfo::Language()) {
    case L::Russian: case L::Ukrainian: case L::Bulgarian: case L::Czech: case L::Danish: case L::Dutch:
    case L::Finnish: case L::French: case L::German: case L::Greek: case L::Hungarian: case L::Indonesian:
    case L::Italian: case L::Norwegian: case L::Polish: case L::Portuguese: case L::Romanian: case L::Spanish:
    case L::Swedish: case L::Turkish: case L::Vietnamese:
      return ',';
    default:
      return '.';
  }
}

// Separator and unit are chosen independently: 2.25 seconds reads "2,3 с" in Russian, but "2,3 s"
// in German, which has a comma and no word table.
std::string InGameCanvas::FormatAirTime(float seconds) { return FixedDecimals(seconds, 1) + Unit("UnitSeconds", "s"); }
std::string InGameCanvas::FormatMeters(float meters) { return FixedDecimals(meters, 2) + Unit("UnitMeters", "m"); }
std::string InGameCanvas::FormatMoneyGain(int amount) { return "+" + std::to_string(amount) + " $"; }
std::string InGameCanvas::FormatBest(const std::string& figure) {
  return Localization::Translate("HudBest").value_or("best") + " " + figure;
}

void InGameCanvas::PlayClick() { EffectsManager::instance().PlaySoundOnce("click", {0.05f, 1.f}, 0.f); }

void InGameCanvas::Awake() {
  instance = this;
  ShowMoneyText();
}

void InGameCanvas::OnDestroy() {
  // The pointer is cleared only while it still names this canvas, so a canvas that has taken it
  // over in the meantime stays reachable.
  if (instance == this) instance = nullptr;
}

void InGameCanvas::Start() {
  // Setting a slider runs its change operation when the value differs, as a drag would.
  if (distanceSlider)
    distanceSlider->SetValue(eng::Preferences::GetFloat(keys::distance_percent, keys::defaults::distance_percent));
  // When this moves the slider, OnRampHeightSliderChange runs too, so the ramp takes the saved
  // height on start and the value is saved once more.
  if (rampHeightSlider)
    rampHeightSlider->SetValue(eng::Preferences::GetFloat(keys::ramp_height, keys::defaults::ramp_height));
  ShowMoneyText();
}

void InGameCanvas::Update() {
  // The throttle is sent every frame, 0 included, so letting go of the button reaches the
  // controller as well.
  float motor = 0;
  if (gasButton && gasButton->isPressed()) {
    // Leaving before_gameplay here makes the start happen once, however long the button is held.
    // In map_edit a held button still sends throttle but does not start the run.
    if (canvasState == GameCanvasState::before_gameplay) {
      canvasState = GameCanvasState::gameplay;
      if (GameController::instance) GameController::instance->SetGameState(GameState::gameplay);
      OnStartGamePlay();
    }
    motor = 1;
  }
  if (GameController::instance) GameController::instance->VehicleInput(motor);
}

void InGameCanvas::FadeAlpha(bool inOrOut, eng::GameObject* target) {
  UIFader::instance().Fade(FadeSettings::ForPanel(inOrOut, target ? *target : gameObject(),
                                                  UIFader::standartFadeInTime, UIFader::standartFadeOutTime,
                                                  fadeExceptions));
}

// An unset reference is dropped here, because FadeAlpha would read null as the HUD's own object
// and fade the whole canvas.
void InGameCanvas::FadeObject(bool inOrOut, const eng::Ref<eng::GameObject>& target) {
  if (target) FadeAlpha(inOrOut, target.get());
}

void InGameCanvas::SwitchToMapEditMode() {
  PlayClick();
  // Both refusals come before canvasState changes, so a press during the run or during a camera
  // move leaves state and panels as they were; only the click is heard.
  if (canvasState != GameCanvasState::before_gameplay) return;
  CameraFollow* cam = CameraFollow::instance.get();
  if (cam && cam->isLerpingCameraState) return;
  canvasState = GameCanvasState::map_edit;
  if (cam && !cam->states.empty()) {
    const eng::Camera* view = eng::Camera::main();
    // The fit is computed anew on each entry, so it follows the present screen shape. Without a
    // main camera, 16:9 is assumed and the state is used unchanged.
    cam->SetCameraState(FitToScreen(cam->states[0], view ? view->aspect() : 16.f / 9.f));
  }
  FadeObject(true, editMapGroup);
  FadeObject(false, preplayGroup);
}

void InGameCanvas::SwitchBackToPrePlayMode() {
  PlayClick();
  CameraFollow* cam = CameraFollow::instance.get();
  // The camera can refuse to return. Staying in map_edit then keeps the edit panel and the camera
  // view together; without a CameraFollow the switch goes ahead.
  if (cam && !cam->ReturnFromCameraState()) return;
  canvasState = GameCanvasState::before_gameplay;
  FadeObject(false, editMapGroup);
  FadeObject(true, preplayGroup);
}

// The value is saved at once, so it survives a scene reload, and a ramp already in the scene
// follows the slider as it moves.
void InGameCanvas::OnRampHeightSliderChange(float value) {
  eng::Preferences::SetFloat(keys::ramp_height, value);
  eng::Preferences::Save();
  if (MapEditorManager* map = MapEditorManager::instance.get())
    if (map->ramp) map->ramp->SetHeightPercent(value);
}

// Unlike the ramp height, the distance is only stored; nothing in the scene is moved from here.
void InGameCanvas::OnDistanceSliderChange(float value) {
  eng::Preferences::SetFloat(keys::distance_percent, value);
  eng::Preferences::Save();
}

void InGameCanvas::SpawnNewVehicleCompositionClick() {
  GameController* gc = GameController::instance.get();
  if (gc && gc->vehicleManager) gc->vehicleManager->SpawnNewVehicleComposition();
}

void InGameCanvas::DismountPressDown() {
  GameController* gc = GameController::instance.get();
  if (!gc || !gc->dismountArrow || !gc->vehicleController) return;
  // The arrow turns about the vehicle's followRoot when one is set, otherwise about the vehicle
  // controller's own transform.
  eng::GameObject* follow = gc->vehicleController->followRoot.get();
  gc->dismountArrow->StartRotate(follow ? follow->transform() : gc->vehicleController->transform());
}

void InGameCanvas::SelectDismountDirection() {
  GameController* gc = GameController::instance.get();
  if (gc && gc->dismountArrow) gc->dismountArrow->SelectDirection();
  // The button goes even when there was no arrow to stop, so a chosen direction is not picked
  // again; OnStartGamePlay is where it is shown.
  ShowDismountButton(false);
}

void InGameCanvas::PauseButtonClick() {
  PlayClick();
  menuShown_ = true;
  FadeObject(true, menuGroup);
  // The controller's state picks the panel, not canvasState, and a missing controller counts as
  // pre-play. In other states only the menu itself fades.
  const GameState state = GameController::instance ? GameController::instance->gameState() : GameState::before_gameplay;
  if (state == GameState::before_gameplay) FadeObject(false, preplayGroup);
  else if (state == GameState::gameplay) FadeObject(false, playGroup);
}

// Undoes PauseButtonClick with the same state tests, so the two must change together. The state is
// read again: if it changed while the menu was open, the panel of the new state comes up.
void InGameCanvas::ContinueMenuClick() {
  PlayClick();
  menuShown_ = false;
  FadeObject(false, menuGroup);
  const GameState state = GameController::instance ? GameController::instance->gameState() : GameState::before_gameplay;
  if (state == GameState::before_gameplay) FadeObject(true, preplayGroup);
  else if (state == GameState::gameplay) FadeObject(true, playGroup);
}

void InGameCanvas::RestartMenuClick() {
  PlayClick();
  RestartLevel();
}

void InGameCanvas::RestartLevel() {
  // InstanceIfExist avoids creating the manager just to stop it.
  if (auto* slow = SlowmotionManager::InstanceIfExist()) slow->StopSlowmotion();
  // The time scale belongs to the engine, not to the scene, so a slowed value would carry over
  // into the reloaded level.
  eng::Engine::Get().time().timeScale = 1;
  eng::SceneManager& scenes = eng::Engine::Get().scenes();
  scenes.LoadScene(scenes.activeScene().name());
}

void InGameCanvas::MainMenuClick() {
  PlayClick();
  if (auto* slow = SlowmotionManager::InstanceIfExist()) slow->StopSlowmotion();
  eng::Engine::Get().time().timeScale = 1;
  // Scene 0 is the main menu; levels start at scene 1.
  eng::Engine::Get().scenes().LoadScene(0);
}

void InGameCanvas::ShowDismountButton(bool show) { FadeObject(show, dismountButton); }

void InGameCanvas::ShowGasButton(bool show) {
  if (gasButton) FadeAlpha(show, &gasButton->gameObject());
}

void InGameCanvas::GameEnd() {
  FadeObject(true, gameEndGroup);
  // Whatever of the run's controls is still up goes: the flight panel, the jump when the rider
  // never crossed the play-zone line, the pre-play panel when the run ended before it. A panel
  // that is not up is left alone (a fade out shows it first). The pre-play panel goes at once:
  // the flight's and the end panel's buttons come where its hint and buttons are, and a fade
  // would show them on top of each other.
  if (playGroup && playGroup->activeSelf()) FadeObject(false, playGroup);
  if (dismountButton && dismountButton->activeSelf()) ShowDismountButton(false);
  if (preplayGroup && preplayGroup->activeSelf()) HidePrePlayAtOnce();
}

void InGameCanvas::HidePrePlayAtOnce() {
  if (preplayGroup) UIFader::instance().Fade(FadeSettings::ForPanel(false, *preplayGroup, 0, 0, fadeExceptions));
}

// Only the buttons that make no sense once driving leave here. The pre-play panel stays up until
// the play zone or the end of the run.
void InGameCanvas::OnStartGamePlay() {
  FadeObject(false, editMapButton);
  FadeObject(true, dismountButton);
  FadeObject(false, outfitMenuButton);
  FadeObject(false, vehicleVariantButton);
}

void InGameCanvas::OnEnterPlayZone() {
  // Crossing the line again has no effect. The flag is never reset in this class: a reloaded scene
  // brings a new canvas with it false.
  if (fadedOnEnterPlayZone) return;
  fadedOnEnterPlayZone = true;
  // The flight panel's RESTART comes where the pre-play hint is: the hint goes at once.
  HidePrePlayAtOnce();
  FadeObject(true, playGroup);
  // The rider is off the vehicle: the jump has nothing left to aim, whether it was pressed,
  // released or never touched.
  if (dismountButton && dismountButton->activeSelf()) ShowDismountButton(false);
}

void InGameCanvas::SetDismountButtonRotateProgress(float p) {
  if (!dismountArrowRoot) return;
  // p runs from the minimum angle at 0 to the maximum at 1; with the default 0 and 90, p = 0.5
  // points the arrow at 45.
  dismountArrowRoot->transform().SetLocalRotation(
      eng::Quat::Slerp(eng::Rz(minDismountArrowAngle), eng::Rz(maxDismountArrowAngle), p));
}

// Showing the results also records them through ShowBests, so this is meant to be called once per
// finished run.
void InGameCanvas::ShowRaceStats(const RaceStats& stats) {
  if (Localization::Translated()) {
    Localize(airTimeStatText, "AirTimeStat");
    Localize(maxHeightStatText, "MaxHeightStat");
    Localize(maxDistanceStatText, "MaxDistanceStat");
    Localize(fracturesStatText, "FracturesStat");
    Localize(raceFinishedText, "RaceFinished");
  }
  if (airTimeValueText) airTimeValueText->SetText(FormatAirTime(stats.airTime));
  if (maxHeightValueText) maxHeightValueText->SetText(FormatMeters(stats.maxHeight));
  if (maxDistanceValueText) maxDistanceValueText->SetText(FormatMeters(stats.maxDistance));
  if (fracturesCountValueText) fracturesCountValueText->SetText(std::to_string(stats.fracturesCount));
  if (totalMoneyEarnedText) totalMoneyEarnedText->SetText(FormatMoneyGain(stats.totalMoneyEarned));
  ShowBests(stats);

  // A run without a goal leaves the goal group as the scene set it.
  if (!stats.goal) return;
  const LevelGoal& goal = *stats.goal;
  if (goalGroup) goalGroup->SetActive(true);
  if (levelGoalText) {
    // goalName serves as a key into the word tables, while goalDisplayName is shown as it stands.
    if (Localization::Translated()) Localize(levelGoalText, goal.goalName);
    else levelGoalText->SetText(goal.goalDisplayName);
  }
  // Any progress other than failed or completed shows neither image and leaves the reward text
  // alone.
  if (goal.progress == GoalProgress::failed) {
    if (levelGoalFailedImage) levelGoalFailedImage->SetActive(true);
  } else if (goal.progress == GoalProgress::completed) {
    if (levelGoalCompletedImage) levelGoalCompletedImage->SetActive(true);
    if (levelGoalRewardText) levelGoalRewardText->SetText(FormatMoneyGain(goal.goalReward));
  }
}

int InGameCanvas::LevelIndex() const {
  // An explicit levelIndex wins. Otherwise scene 3 gives level 2, and scene 0 or a negative build
  // index gives -1.
  if (levelIndex >= 0) return levelIndex;
  const int scene = eng::Engine::Get().scenes().activeScene().buildIndex();
  return scene >= 1 ? scene - 1 : -1;
}

namespace {
// At most one of the two marks is shown. A run that set no record on a level without a best so far
// shows neither.
void ShowMark(const InGameCanvas::BestMark& mark, bool kept, bool beat, bool hasBest, const std::string& best) {
  if (mark.newBest) mark.newBest->SetActive(kept && beat);
  if (mark.best) {
    mark.best->gameObject().SetActive(kept && !beat && hasBest);
    mark.best->SetText(best);
    // The label keeps its scene font when the system language has none of its own.
    if (auto font = Localization::SystemFont()) mark.best->font = font;
  }
}
}  // namespace

void InGameCanvas::ShowBests(const RaceStats& stats) {
  const int level = LevelIndex();
  const bool kept = level >= 0 && BestScores::kept();
  // Recording comes before reading, so the best shown below already takes this run into account.
  // When scores are not kept nothing is recorded, and ShowMark hides both marks whatever Get
  // returns.
  const NewBests beat = kept ? BestScores::Record(level, stats) : NewBests{};
  const LevelBest best = BestScores::Get(level);
  ShowMark(airTimeBest, kept, beat.airTime, best.airTime > 0, FormatBest(FormatAirTime(best.airTime)));
  ShowMark(maxDistanceBest, kept, beat.distance, best.distance > 0, FormatBest(FormatMeters(best.distance)));
  ShowMark(moneyBest, kept, beat.money, best.money > 0, FormatBest(std::to_string(best.money) + " $"));
}

void InGameCanvas::ShowMoneyText() {
  if (moneyText) moneyText->SetText(Economy::instance().GetMoneyFormated());
}

void InGameCanvas::ShowRewardedCoinsAnimation(int amount) {
  if (rewardedCoinsText) rewardedCoinsText->SetText(FormatMoneyGain(amount));
  FadeObject(true, rewardedCoinsAnimationRoot);
  // The canvas may be destroyed before the delay is over, for example by a restart; the Ref is
  // then empty and the action does nothing.
  eng::Ref<InGameCanvas> self(this);
  RoutineManager::instance().RunAction(
      [self] {
        if (self) self->FadeObject(false, self->rewardedCoinsAnimationRoot);
      },
      kRewardedCoinsShowTime);
}

}  // namespace sh
