#pragma once
// The publisher's start screen on the canvas "ZQ_Canvas": a home panel with a start button; the
// start loads the game's first scene behind a loading bar (shown for at least MINI_LOADING_TIME
// seconds, the game frozen meanwhile) and then shows its pause panel with "进入游戏".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng::ui {
class Button;
class Slider;
class Text;
}  // namespace eng::ui

namespace sh {

class ZQ_CanvasController : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ_Canvas";
  static eng::Ref<ZQ_CanvasController> instance;
  static inline eng::Event<> ALL_ZQ_Panel_Close;
  static inline eng::Event<const std::string&> ShowPausePanel;

  float MINI_LOADING_TIME = 2;
  // The build index the start loads (the publisher's start screen comes before scene 1).
  int sceneToLoad = 1;
  eng::Ref<eng::GameObject> HomePanel, LoadingPanel, PausePanel;
  eng::Ref<eng::ui::Button> StartButton;
  eng::Ref<eng::ui::Slider> LoadingSlider;
  eng::Ref<eng::ui::Text> _infoText;
  float progressValue = 0;

  void Start() override;
  void OnDestroy() override;
  // Set-up when first put on its object: the name and the top sorting order.
  void Reset();

  void ShowPauseInfo(const std::string& text);
  void StartGame();
  void closeallPanel();
  // Whether the loading routine runs.
  bool loading() const { return static_cast<bool>(loading_); }

 private:
  eng::Routine Loading();
  eng::SubscriptionId closeSub_ = 0, pauseSub_ = 0;
  eng::RoutineHandle loading_;
  bool registered_ = false;
};

}  // namespace sh
