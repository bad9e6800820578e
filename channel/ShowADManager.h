#pragma once
// Makes every button and toggle of every loaded scene a trigger for the host's advertisements,
// without touching the game's own code. Whenever a scene has loaded it adds a handler to all of
// them; a press reports the control's object name to ClickEvent, and the button list
// ("btnManager") decides which advertisement, if any, the press asks for (by default
// "ShowADOnAnyWhere"). Holding two keys while pressing reclassifies the control (see ClickEvent).
//
// It lives on the persistent object "ZQ_ADManager" beside ZQADManager.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "channel/ADList.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

namespace eng::ui {
class Button;
class Selectable;
class Toggle;
}  // namespace eng::ui

namespace sh {

class ShowADManager : public eng::Component {
 public:
  static eng::Ref<ShowADManager> _instance;
  static std::shared_ptr<ADList> _ADList;
  // The controls found by the last hooking, in discovery order.
  std::vector<eng::Ref<eng::ui::Button>> _allButton;
  std::vector<eng::Ref<eng::ui::Toggle>> _allToggle;

  static ShowADManager* ShowADOnAnyWhereInstance() { return _instance.get(); }
  static void doNothing() {}

  void Awake() override;
  void OnDestroy() override;
  // Set-up when first put on its object: zeroed transform, ZQADManager beside it, the name.
  void Reset();

  // Hooks the active scene unless it was hooked already; waits for a scene still loading.
  void isNewScene();
  // One second later, hooks the controls that appeared since the last hooking.
  void RefreshBtnList();
  // The dispatch of one press of the control named `name`.
  void ClickEvent(const std::string& name);

  bool checkButton(ADType type, const std::string& name);
  bool checkButton(ADType type, const std::string& name, const std::function<void()>& action);
  // With both keys held, adds `name` to list `type` (once).
  void AdAddBtn(eng::Input::KeyCode key1, eng::Input::KeyCode key2, ADType type, const std::string& name);
  // With both keys held, removes `name` from every list that holds it.
  void AdRemoveBtn(eng::Input::KeyCode key1, eng::Input::KeyCode key2, const std::string& name);
  // Receives a tip for each classification step; shows nothing (a debug log line).
  void ShowClickTipe(const std::string& info);

 private:
  void HookActiveScene();
  // Adds the press handler to a control unless this manager hooked it before.
  bool Hook(eng::ui::Button& button);
  bool Hook(eng::ui::Toggle& toggle);
  bool AlreadyHooked(const eng::ui::Selectable& control) const;
  ADList& list();

  uint64_t _thisScene = 0;    // load number of the scene last hooked (0: none)
  uint64_t sceneLoads_ = 1;   // load number of the active scene
  eng::SubscriptionId sceneSub_ = 0;
  std::vector<eng::Ref<eng::ui::Selectable>> hooked_;
};

}  // namespace sh
