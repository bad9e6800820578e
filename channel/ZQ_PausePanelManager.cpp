/*
 * Interrupts play in two steps: a tip panel, then, once its button is pressed, a pause panel whose
 * own button lets the game go on. Tips come from a timer that re-arms itself or from other
 * components, and one of them may leave a call to be made after the pause. That call is kept in
 * static fields, so there is room for one at a time, and a non-empty preCallerName marks it as
 * waiting and holds back ordinary tips. Reset builds the panels, and Start wires their buttons and
 * hides both.
 */
#include "channel/ZQ_PausePanelManager.h"

#include "channel/ChannelWidgets.h"
#include "channel/ZQ_PausePanelController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Host.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sh {
namespace {

// Searches depth first and returns the first match: a child is tested, then its whole subtree,
// before the next sibling. The root's own name is not tested.
eng::GameObject* FindChild(eng::GameObject& root, std::string_view name) {
  for (eng::Transform* child : root.transform().children()) {
    if (child->gameObject().name() == name) return &child->gameObject();
    if (eng::GameObject* deeper = FindChild(child->gameObject(), name)) return deeper;
  }
  return nullptr;
}

void SetShown(const eng::Ref<eng::GameObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

}  // namespace

eng::Ref<ZQ_PausePanelManager> ZQ_PausePanelManager::instance;
eng::Ref<eng::GameObject> ZQ_PausePanelManager::CallerObject;
std::string ZQ_PausePanelManager::preCallerName;
std::string ZQ_PausePanelManager::MethodName;
std::string ZQ_PausePanelManager::CallBackValue;

void ZQ_PausePanelManager::Awake() {
  if (instance && instance.get() != this) {
    eng::Destroy(&gameObject());
    return;
  }
  instance = this;
  if (跨场景展示) eng::DontDestroyOnLoad(gameObject());
}

void ZQ_PausePanelManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void ZQ_PausePanelManager::Reset() {
  using eng::Color;
  gameObject().SetName(kObjectName);
  auto* canvas = GetComponent<eng::ui::Canvas>();
  if (!canvas) canvas = &channel::MakeCanvas(gameObject(), kSortingOrder);
  canvas->SetSortingOrder(kSortingOrder);
  if (!TipPanel) {
    eng::GameObject& tip = channel::UiNode("TipPanel", gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600});
    channel::MakeImage(tip, Color::white(), 24);
    eng::GameObject& text = channel::UiNode("Text", tip, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {600, 300});
    auto& label = channel::MakeText(text, "记得修改一下这个的尺寸", 45, Color::black());
    label.horizontalOverflow = eng::ui::HorizontalWrapMode::Wrap;
    label.verticalOverflow = eng::ui::VerticalWrapMode::Overflow;
    channel::MakePanelButton(tip, "Button", "好的");
    TipPanel = &tip;
    TipPanelText = &label;
  }
  if (!PausePanel) {
    eng::GameObject& pause = channel::UiFill("PausePanel", gameObject());
    channel::MakeImage(pause, Color(0.05f, 0.07f, 0.1f, 0.92f));
    channel::MakePanelButton(pause, "Button", "继续游戏", 350);
    // The controller's Reset renames this object from "PausePanel" to the PanelName that Start
    // searches for. It also picks up the button, which is why the button is made first.
    pause.AddComponent<ZQ_PausePanelController>().Reset();
    pause.SetActive(false);
    PausePanel = &pause;
  }
}

void ZQ_PausePanelManager::Start() {
  if (TipPanel) {
    if (auto* b = TipPanel->GetComponentInChildren<eng::ui::Button>(true)) {
      tipButton_ = &b->gameObject();
      eng::Ref<ZQ_PausePanelManager> self(this);
      b->onClick.AddListener([self] {
        if (!self) return;
        SetShown(self->TipPanel, false);
        if (self->PausePanel)
          if (auto* picture = self->PausePanel->GetComponent<eng::ui::Image>()) {
            // With no pictures RandomImage returns null, and the panel keeps the image it has.
            if (auto image = self->RandomImage()) picture->sprite = std::move(image);
          }
        // Activating the panel also enables its ZQ_PausePanelController, which notes the current
        // time scale and stops game time.
        SetShown(self->PausePanel, true);
        ShowOV();
      });
    }
  }
  if (!PausePanel) PausePanel = FindChild(gameObject(), ZQ_PausePanelController::PanelName);
  if (PausePanel) {
    if (auto* b = PausePanel->GetComponentInChildren<eng::ui::Button>(true)) {
      eng::Ref<ZQ_PausePanelManager> self(this);
      b->onClick.AddListener([self] {
        if (!self) return;
        if (CallerObject) {
          // The lambda takes the Ref as a parameter because parameters are copied into the
          // coroutine's frame, whereas captures would die with the temporary lambda at the first
          // suspension. The 0.1 s is game time, so it passes only once the scale is no longer 0.
          self->StartRoutine([](eng::Ref<ZQ_PausePanelManager> m) -> eng::Routine {
            co_await eng::WaitSeconds(0.1f);
            if (m) m->CallBack();
          }(self));
        }
        SetShown(self->PausePanel, false);
        eng::Time::SetTimeScale(self->m_TimeScale);
      });
    }
  }
  // Reset leaves the tip panel active, so it is hidden here before play begins.
  SetShown(TipPanel, false);
  SetShown(PausePanel, false);
  if (定时提示) {
    // The first tip waits one and a half times the interval: with TipDelay 30 it comes after 45 s,
    // and ShowTip then repeats it every 30 s. As game time is counted, an open pause panel holds
    // the timer.
    StartRoutine([](eng::Ref<ZQ_PausePanelManager> m, float delay) -> eng::Routine {
      co_await eng::WaitSeconds(delay);
      if (m) m->ShowTip();
    }(eng::Ref<ZQ_PausePanelManager>(this), static_cast<float>(TipDelay) * 1.5f));
  }
}

void ZQ_PausePanelManager::ShowTipPanel(const std::string& text) {
  if (TipPanelText) TipPanelText->SetText(text);
  SetShown(TipPanel, true);
}

// Notes the scale for the pause button to restore. While a deferred call waits, the tip itself is
// skipped but the next one is still scheduled, so the reminders resume once CallBack has cleared
// the name.
void ZQ_PausePanelManager::ShowTip() {
  m_TimeScale = eng::Time::timeScale();
  if (preCallerName.empty()) ShowTipPanel(健康提示);
  StartRoutine([](eng::Ref<ZQ_PausePanelManager> m, float delay) -> eng::Routine {
    co_await eng::WaitSeconds(delay);
    if (m) m->ShowTip();
  }(eng::Ref<ZQ_PausePanelManager>(this), static_cast<float>(TipDelay)));
}

void ZQ_PausePanelManager::ShowTip(const std::string& info) {
  m_TimeScale = eng::Time::timeScale();
  eng::LogDebug(preCallerName);
  if (!preCallerName.empty()) return;
  ShowTipPanel(info);
}

void ZQ_PausePanelManager::ShowTip(const std::string& info, int delay) {
  if (countdown_) {  // a new countdown replaces a running one and starts from the button's own text
    // Countdown takes whatever the label shows as the button's own text. Without putting the
    // original back, a restart with 5 at "好的(3)" would count on as "好的(3)(5)".
    countdown_.Stop();
    if (tipButton_)
      if (eng::ui::Text* label = channel::ButtonLabel(*tipButton_)) label->SetText(countdownLabel_);
  }
  countdown_ = StartRoutine(Countdown(delay));
  ShowTip(info);
}

// Locks the tip button and counts in real seconds, so a stopped game does not hold it up. A delay
// of 3 shows "好的(3)", "好的(2)" and "好的(1)", one second each, then restores the text and unlocks; a
// delay of 0 skips the loop and unlocks at once.
eng::Routine ZQ_PausePanelManager::Countdown(int delay) {
  eng::Ref<eng::GameObject> buttonObject = tipButton_;
  if (!buttonObject && TipPanel)
    if (auto* b = TipPanel->GetComponentInChildren<eng::ui::Button>(true)) buttonObject = &b->gameObject();
  if (!buttonObject) co_return;
  auto* button = buttonObject->GetComponent<eng::ui::Button>();
  eng::ui::Text* label = channel::ButtonLabel(*buttonObject);
  const std::string original = label ? label->text : std::string();
  countdownLabel_ = original;
  button->SetInteractable(false);
  for (int k = delay; k >= 1; --k) {
    if (label) label->SetText(original + "(" + std::to_string(k) + ")");
    co_await eng::WaitRealSeconds(1);
    // The plain pointers to button and label are good only while their object lives, so the Ref is
    // tested after each wait.
    if (!buttonObject) co_return;
  }
  if (label) label->SetText(original);
  button->SetInteractable(true);
}

void ZQ_PausePanelManager::ShowTip(eng::GameObject& object, const std::string& method, const std::string& value,
                                   const std::string& info) {
  const std::string name = object.name();
  eng::LogInfo(name, "(", name, ZQ_TYPE, ")的 ", method, " 方法调用了弹窗.\n值为：", value, " ,提示信息为： ", info);
  CallerObject = &object;
  preCallerName = name;
  // The suffix is how CallBack finds the object again: "Shop" becomes "Shop_RTZQ" until the call
  // is made. The object must not be renamed in between.
  object.SetName(name + ZQ_TYPE);
  MethodName = method;
  CallBackValue = value;
  ShowTipPanel(info);
}

// Restores the time scale, delivers the waiting call if its object can be found, and then gives
// the object its old name and clears the static fields. An undeliverable call is logged and
// dropped, so that it cannot block later tips.
void ZQ_PausePanelManager::CallBack() {
  eng::Time::SetTimeScale(m_TimeScale);
  eng::LogInfo("CallBack");
  if (!CallerObject) {
    if (!preCallerName.empty()) {
      // The waiting object went away while the panel was open: the call cannot be delivered,
      // and a name left behind would keep every later tip suppressed.
      eng::LogWarning("CallBack: ", preCallerName, ZQ_TYPE, " is gone; ", MethodName, " is dropped");
      preCallerName.clear();
      MethodName.clear();
      CallBackValue.clear();
    }
    return;
  }
  if (eng::GameObject* target = eng::GameObject::Find(preCallerName + ZQ_TYPE)) {
    // preCallerName is still set while the method runs, so a plain ShowTip(info) made from inside
    // it shows nothing.
    target->SendMessage(MethodName, CallBackValue);
  } else {
    eng::LogWarning("CallBack: ", preCallerName, ZQ_TYPE, " is not active; ", MethodName, " is dropped");
  }
  // Tested again because the method just called may have destroyed the object.
  if (CallerObject) CallerObject->SetName(preCallerName);
  CallerObject.reset();
  preCallerName.clear();
  MethodName.clear();
  CallBackValue.clear();
  eng::LogInfo("CallBack：");
}

void ZQ_PausePanelManager::ShowOV() {
  (void)eng::Host::Get().Call("ShowOPPO");
  (void)eng::Host::Get().Call("ShowVIVO");
}

void ZQ_PausePanelManager::ShowAD(const std::string& name) { (void)eng::Host::Get().Call(name); }

std::shared_ptr<eng::Texture> ZQ_PausePanelManager::RandomImage() const {
  if (宣传图.empty()) return nullptr;
  // Relies on the upper bound being exclusive: with 3 pictures the index must be 0, 1 or 2.
  return 宣传图[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(宣传图.size())))];
}

}  // namespace sh
