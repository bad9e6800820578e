/*
 * Turns presses into advertisement requests. Each scene load advances a counter, and a scene whose
 * number differs from the last hooked one has its controls collected and given a listener. The
 * listener finds the manager through the static instance and passes the object's name to
 * ClickEvent, which first edits the lists by held keys and then looks the name up in them.
 * TouchDetection enters at ClickEvent directly, so names of colliders go through the same lists.
 */
#include "channel/ShowADManager.h"

#include <algorithm>

#include "channel/ControlHooks.h"
#include "channel/ZQADManager.h"
#include "channel/ZQ_KuoZhan.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "foundation/RoutineManager.h"

namespace sh {

using eng::Input::KeyCode;

eng::Ref<ShowADManager> ShowADManager::_instance;
std::shared_ptr<ADList> ShowADManager::_ADList;

void ShowADManager::Awake() {
  // A duplicate leaves before subscribing, so its sceneSub_ stays 0 and its OnDestroy neither
  // unsubscribes nor clears the registered instance.
  if (_instance && _instance.get() != this) {
    eng::Destroy(&gameObject());
    return;
  }
  _instance = this;
  _ADList = ADList::Load();
  eng::DontDestroyOnLoad(gameObject());
  sceneSub_ = eng::Engine::Get().scenes().sceneLoaded.Subscribe([this](eng::Scene&) {
    // Counting loads instead of comparing names makes a reload of the same scene count as new, so
    // its fresh controls get hooked.
    ++sceneLoads_;
    isNewScene();
  });
  // Covers the scene that is already active now. The counters start at 1 and 0, so this first call
  // passes the check.
  isNewScene();
}

void ShowADManager::OnDestroy() {
  if (sceneSub_) eng::Engine::Get().scenes().sceneLoaded.Unsubscribe(sceneSub_);
  sceneSub_ = 0;
  if (_instance.get() == this) _instance.reset();
}

void ShowADManager::Reset() {
  ZQ_KuoZhan::Zero(transform());
  eng::LogInfo("按钮检测器已就绪");
  if (!GetComponent<ZQADManager>()) gameObject().AddComponent<ZQADManager>();
  gameObject().SetName(ZQADManager::kObjectName);
}

ADList& ShowADManager::list() {
  // Lets the lists be used even when no Awake has loaded them yet.
  if (!_ADList) _ADList = ADList::Load();
  return *_ADList;
}

void ShowADManager::isNewScene() {
  eng::LogInfo("检测场景加载是否完成");
  if (_thisScene == sceneLoads_) return;
  eng::Scene& active = eng::Engine::Get().scenes().activeScene();
  if (!active.isLoaded()) {
    // The retry runs half a second later, when this component may be gone, so it holds a Ref and
    // tests it.
    eng::Ref<ShowADManager> self(this);
    RoutineManager::instance().RunAction([self] {
      if (self) self->isNewScene();
    }, 0.5f);
    return;
  }
  // Recorded only once the scene is loaded; marking it earlier would make the retry return without
  // hooking. When several retries wait for one load, the first to pass this point hooks and the
  // others stop at the check above.
  _thisScene = sceneLoads_;
  eng::LogInfo("新场景已加载，场景名字", active.name());
  HookActiveScene();
}

void ShowADManager::HookActiveScene() {
  _allButton.clear();
  _allToggle.clear();
  channel::ForEachControl([&](eng::ui::Button& b) { _allButton.emplace_back(&b); },
                          [&](eng::ui::Toggle& t) { _allToggle.emplace_back(&t); });
  // Drops controls that no longer exist, so the list does not grow with every scene. Live ones
  // stay listed, which keeps a control that survived the load from getting a second listener.
  std::erase_if(hooked_, [](const eng::Ref<eng::ui::Selectable>& r) { return !r; });
  for (auto& b : _allButton) Hook(*b);
  for (auto& t : _allToggle) Hook(*t);
}

bool ShowADManager::AlreadyHooked(const eng::ui::Selectable& control) const {
  return std::any_of(hooked_.begin(), hooked_.end(), [&](const auto& r) { return r.get() == &control; });
}

// The handler reads the control's name at the moment of the press.
bool ShowADManager::Hook(eng::ui::Button& button) {
  // A second listener would run ClickEvent twice for one press and ask for its advertisements
  // twice.
  if (AlreadyHooked(button)) return false;
  hooked_.emplace_back(&button);
  eng::Ref<eng::GameObject> object(&button.gameObject());
  button.onClick.AddListener([object] {
    if (ShowADManager* m = _instance.get(); m && object) m->ClickEvent(object->name());
  });
  return true;
}

bool ShowADManager::Hook(eng::ui::Toggle& toggle) {
  if (AlreadyHooked(toggle)) return false;
  hooked_.emplace_back(&toggle);
  eng::Ref<eng::GameObject> object(&toggle.gameObject());
  // The new value is ignored: switching on and switching off both count as a press.
  toggle.onValueChanged.AddListener([object](bool) {
    if (ShowADManager* m = _instance.get(); m && object) m->ClickEvent(object->name());
  });
  return true;
}

void ShowADManager::RefreshBtnList() {
  eng::LogInfo("更新列表");
  eng::Ref<ShowADManager> self(this);
  RoutineManager::instance().RunAction([self] {
    if (!self) return;
    channel::ForEachControl(
        [&](eng::ui::Button& b) {
          // Hook returns true only for a control it has not met before, so the list gains no
          // duplicates.
          if (self->Hook(b)) self->_allButton.emplace_back(&b);
        },
        [&](eng::ui::Toggle& t) {
          if (self->Hook(t)) self->_allToggle.emplace_back(&t);
        });
  }, 1.f);
}

bool ShowADManager::checkButton(ADType type, const std::string& name) { return list().list(type).Contains(name); }

// The result tells whether the name is in the list, not whether an action ran; an empty action is
// allowed and serves as a plain test with a tip.
bool ShowADManager::checkButton(ADType type, const std::string& name, const std::function<void()>& action) {
  if (!checkButton(type, name)) return false;
  ShowClickTipe(name + " 在列表 " + std::string(ADTypeName(type)) + " 中");
  if (action) action();
  return true;
}

void ShowADManager::AdAddBtn(KeyCode key1, KeyCode key2, ADType type, const std::string& name) {
  if (!eng::Input::GetKey(key1) || !eng::Input::GetKey(key2)) return;
  BtnList& l = list().list(type);
  if (l.Contains(name)) {
    ShowClickTipe(name + " 已在列表 " + l.name + " 中");
    return;
  }
  l.Add(name);
  ShowClickTipe("已将 " + name + " 加入列表 " + l.name);
}

void ShowADManager::AdRemoveBtn(KeyCode key1, KeyCode key2, const std::string& name) {
  if (!eng::Input::GetKey(key1) || !eng::Input::GetKey(key2)) return;
  for (BtnList& l : list().按钮列表) {
    if (!l.Contains(name)) continue;
    l.Remove(name);
    ShowClickTipe("已将 " + name + " 从列表 " + l.name + " 移除");
  }
}

void ShowADManager::ShowClickTipe(const std::string& info) { eng::LogDebug(info); }

// List edits come before the lookups, so they already apply to the press that made them. Pressing
// "Shop" with A and O held adds it to the OPPO list, and step 2 of the same call then asks for
// ShowOPPO. Removal runs after the additions, so it wins when both key pairs are held.
void ShowADManager::ClickEvent(const std::string& name) {
  // 1. Reclassification by held keys.
  AdAddBtn(KeyCode::A, KeyCode::N, ADType::OV都弹广告按钮, name);
  AdAddBtn(KeyCode::A, KeyCode::O, ADType::OPPO广告的按钮, name);
  AdAddBtn(KeyCode::A, KeyCode::V, ADType::VIVO广告的按钮, name);
  AdAddBtn(KeyCode::T, KeyCode::N, ADType::测试原生的按钮, name);
  AdAddBtn(KeyCode::T, KeyCode::I, ADType::测试插屏的按钮, name);
  AdAddBtn(KeyCode::T, KeyCode::P, ADType::游戏操作的按钮, name);
  AdAddBtn(KeyCode::T, KeyCode::V, ADType::激励广告的按钮, name);
  AdAddBtn(KeyCode::H, KeyCode::D, ADType::不接广告的按钮, name);
  AdAddBtn(KeyCode::T, KeyCode::C, ADType::更新列表的按钮, name);
  AdRemoveBtn(KeyCode::T, KeyCode::D, name);
  // 2. The lists that ask for their own advertisement, each independently.
  checkButton(ADType::OV都弹广告按钮, name, [] { ZQADManager::ShowOV(); });
  checkButton(ADType::OPPO广告的按钮, name, [] { ZQADManager::ShowOPPO(); });
  checkButton(ADType::VIVO广告的按钮, name, [] { ZQADManager::ShowVIVO(); });
  checkButton(ADType::测试原生的按钮, name, [] { ZQADManager::ShowTestNative(); });
  checkButton(ADType::测试插屏的按钮, name, [] { ZQADManager::ShowTestTable(); });
  checkButton(ADType::更新列表的按钮, name, [this] { RefreshBtnList(); });
  // 3. The interstitial of the press.
  if (checkButton(ADType::游戏操作的按钮, name, [] { ZQADManager::ShowADOnPlay(); })) return;
  if (checkButton(ADType::激励广告的按钮, name) || checkButton(ADType::不接广告的按钮, name)) {
    ShowClickTipe(name + " 不弹插屏");
    return;
  }
  ShowClickTipe(name + " 不在任何列表中，弹出 ShowADOnAnyWhere");
  ZQADManager::ShowADOnAnyWhere();
}

}  // namespace sh
