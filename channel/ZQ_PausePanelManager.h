#pragma once
// The publisher's interruptions: a tip panel with a healthy-gaming reminder on a timer (and any
// text another component asks for) and, once the tip is confirmed, a pause panel with a random
// promotional picture that stops game time while open and asks the host for both store
// advertisements. A component may leave a deferred call (`method(value)` on its object) that is
// carried out when the pause panel closes; meanwhile its object carries the suffix "_RTZQ".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class Texture;
}
namespace eng::ui {
class Text;
}

namespace sh {

class ZQ_PausePanelManager : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ_PausePanelManager";
  static constexpr int kSortingOrder = 32767;
  static eng::Ref<ZQ_PausePanelManager> instance;

  std::string 健康提示 = "健康游戏提醒：请合理安排游戏时间。";
  std::vector<std::shared_ptr<eng::Texture>> 宣传图;
  bool 定时提示 = false;
  int TipDelay = 30;
  bool 跨场景展示 = true;
  eng::Ref<eng::GameObject> TipPanel;
  eng::Ref<eng::ui::Text> TipPanelText;
  eng::Ref<eng::GameObject> PausePanel;

  static eng::Ref<eng::GameObject> CallerObject;
  static std::string preCallerName;
  static std::string MethodName, CallBackValue;
  std::string ZQ_TYPE = "_RTZQ";
  float m_TimeScale = 1;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Set-up when first put on its object: names it, puts its canvas on top (1280 x 720
  // reference) and builds the tip and pause panels that are missing.
  void Reset();

  // The timed tip; re-arms itself every TipDelay seconds of game time.
  void ShowTip();
  // Shows `info` in the tip panel unless a deferred call is waiting.
  void ShowTip(const std::string& info);
  // The same, and locks the tip's button for `delay` real seconds with a countdown.
  void ShowTip(const std::string& info, int delay);
  // Shows `info` and defers `method(value)` on `object` until the pause panel closes.
  void ShowTip(eng::GameObject& object, const std::string& method, const std::string& value, const std::string& info);
  // Carries out the deferred call.
  void CallBack();

  // Host "ShowOPPO" then "ShowVIVO" / host method `name`; failures are swallowed.
  static void ShowOV();
  static void ShowAD(const std::string& name);
  // One of 宣传图 at random; none when the list is empty.
  std::shared_ptr<eng::Texture> RandomImage() const;

 private:
  void ShowTipPanel(const std::string& text);
  eng::Routine Countdown(int delay);
  eng::Ref<eng::GameObject> tipButton_;
  eng::RoutineHandle countdown_;
  std::string countdownLabel_;  // the tip button's own text while a countdown runs
};

}  // namespace sh
