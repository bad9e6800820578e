/*
 * Runs the start screen from home panel to loading panel to pause panel, with at most one of its
 * three panels meant to be open at a time. Each change of panel first raises ALL_ZQ_Panel_Close,
 * which this object also listens to, and then opens the one it wants. The object outlives the
 * scene change, so the loading routine can carry on in the new scene and finish by raising
 * ShowPausePanel.
 */
#include "channel/ZQ_CanvasController.h"

#include <algorithm>

#include "channel/ZQADManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace sh {

eng::Ref<ZQ_CanvasController> ZQ_CanvasController::instance;

void ZQ_CanvasController::Reset() {
  gameObject().SetName(kObjectName);
  if (auto* canvas = GetComponent<eng::ui::Canvas>()) canvas->SetSortingOrder(32767);
}

void ZQ_CanvasController::Start() {
  // A second copy leaves before it subscribes, so its subscription ids stay 0 and registered_
  // stays false; OnDestroy relies on both.
  if (instance && instance.get() != this) {
    eng::Destroy(&gameObject());
    return;
  }
  eng::Ref<ZQ_CanvasController> self(this);
  closeSub_ = ALL_ZQ_Panel_Close.Subscribe([self] {
    if (self) self->closeallPanel();
  });
  pauseSub_ = ShowPausePanel.Subscribe([self](const std::string& text) {
    if (self) self->ShowPauseInfo(text);
  });
  instance = this;
  registered_ = true;
  eng::DontDestroyOnLoad(gameObject());
  if (LoadingSlider) LoadingSlider->SetInteractable(false);
  // Works on this object's own panels only because the subscription above already exists; the home
  // panel is opened afterwards.
  ALL_ZQ_Panel_Close.Invoke();
  if (StartButton) StartButton->onClick.AddListener([self] {
    if (self) self->StartGame();
  });
  if (HomePanel) HomePanel->SetActive(true);
}

void ZQ_CanvasController::OnDestroy() {
  if (closeSub_) ALL_ZQ_Panel_Close.Unsubscribe(closeSub_);
  if (pauseSub_) ShowPausePanel.Unsubscribe(pauseSub_);
  closeSub_ = pauseSub_ = 0;
  if (registered_ && instance.get() == this) instance.reset();
}

void ZQ_CanvasController::closeallPanel() {
  for (auto* panel : {&HomePanel, &LoadingPanel, &PausePanel})
    if (*panel) (*panel)->SetActive(false);
}

void ZQ_CanvasController::StartGame() {
  if (loading_) return;  // one load at a time
  ALL_ZQ_Panel_Close.Invoke();
  if (LoadingPanel) LoadingPanel->SetActive(true);
  loading_ = StartRoutine(Loading());
}

eng::Routine ZQ_CanvasController::Loading() {
  eng::SceneManager& scenes = eng::Engine::Get().scenes();
  progressValue = 0;
  if (LoadingSlider) LoadingSlider->SetValueWithoutNotify(0);
  // A refused load brings the home panel back and ends the routine, so StartGame can be tried
  // again.
  if (!scenes.LoadScene(sceneToLoad)) {
    eng::LogError("Start screen: scene ", sceneToLoad, " is not in the build; the start screen stays");
    ALL_ZQ_Panel_Close.Invoke();
    if (HomePanel) HomePanel->SetActive(true);
    co_return;
  }
  float elapsed = 0;
  // Scenes are built in one piece at the end of the frame: the load reports no progress until
  // it is done, then 1.
  while (scenes.hasPendingLoad()) {
    if (LoadingSlider) LoadingSlider->SetValueWithoutNotify(progressValue);
    co_await eng::NextFrame();
    elapsed += eng::Time::unscaledDeltaTime();
  }
  progressValue = 1;
  if (elapsed < MINI_LOADING_TIME) {
    // With game time stopped, the wait must count unscaled time. For a load of 0.5 s and a minimum
    // of 2 s, the bar starts at 0.5 / 2 = 0.25 of its maximum.
    eng::Time::SetTimeScale(0);
    // The bar fills over the rest of the minimum time, so that the wait reads as loading.
    while (elapsed < MINI_LOADING_TIME) {
      if (LoadingSlider)
        LoadingSlider->SetValueWithoutNotify(std::clamp(elapsed / std::max(MINI_LOADING_TIME, 1e-3f), 0.f, 1.f) *
                                             LoadingSlider->maxValue());
      co_await eng::NextFrame();
      elapsed += eng::Time::unscaledDeltaTime();
    }
  }
  if (LoadingSlider) LoadingSlider->SetValueWithoutNotify(LoadingSlider->maxValue());
  // Must come before the pause panel opens: a ZQ_PausePanelController on that panel notes the
  // current scale and restores it on closing, so a 0 left here would come back as the game's
  // scale.
  eng::Time::SetTimeScale(1);
  ALL_ZQ_Panel_Close.Invoke();
  ShowPausePanel.Invoke("进入游戏");
}

void ZQ_CanvasController::ShowPauseInfo(const std::string& text) {
  ZQADManager::ShowOPPO();
  ZQADManager::ShowVIVO();
  if (PausePanel) PausePanel->SetActive(true);
  if (_infoText) _infoText->SetText(text);
}

}  // namespace sh
