/*
 * Lets the host decide whether controls show and what they say. A HostControlledLine registers its
 * callback in Awake, asks in OnEnable with its object's name and that callback, and Answer then
 * hides the object or hands the value to OnShown. CleanPackageData and PlayVideoIcon stand apart:
 * the first forwards a press to the host, the second follows a shared static event.
 */
#include "channel/HostControls.h"

#include "channel/ZQADManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Host.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace sh {

// A subclass that overrides Awake must call this one, or the host's answer has no handler.
void HostControlledLine::Awake() {
  RegisterMessage(callback_, [this](const std::string& value) { Answer(value); });
}

void HostControlledLine::OnEnable() {
  ZQADManager::ShowAD(hostMethod_, gameObject().name(), callback_, TestValue);
  // Runs on every enable, whether or not an answer has come.
  AfterAsking();
}

void HostControlledLine::Answer(const std::string& value) {
  // Only the exact text "-1" hides; any other value, the empty one included, goes to OnShown. A
  // hidden object asks again the next time it is enabled.
  if (value == "-1") {
    eng::LogInfo("隐藏", gameObject().name());
    gameObject().SetActive(false);
    return;
  }
  OnShown(value);
}

void HostControlledLine::Rename(const char* readyLine, const char* objectName, const char* renamedLine) {
  eng::LogInfo(readyLine);
  gameObject().SetName(objectName);
  eng::LogInfo(renamedLine);
}

void EmailManager::Reset() {
  Rename("邮箱检测器已就绪", "ZQ_EmailManager", "邮箱管理器名字已重置");
  // Takes the linked text first, then one already on the object, and adds one only when both are
  // missing, so repeating the set-up adds no second text.
  if (!EmailNum) EmailNum = GetComponent<eng::ui::Text>();
  if (!EmailNum) EmailNum = &gameObject().AddComponent<eng::ui::Text>();
  EmailNum->SetColor(eng::Color(0.5f, 0.5f, 0.5f));
  EmailNum->fontStyle = eng::ui::FontStyle::Bold;
  EmailNum->fontSize = 20;
  EmailNum->alignment = eng::ui::TextAnchor::UpperLeft;
  EmailNum->outlineWidth = 1;
  EmailNum->outlineColor = eng::Color::white();
}

void EmailManager::AfterAsking() {
  // Switches off only the button component; the object and its text stay visible.
  if (auto* b = GetComponent<eng::ui::Button>()) b->SetEnabled(false);
}

// The host sends just the part before the domain: "help" shows as "客服邮箱：help" followed by
// `mailDomain`.
void EmailManager::OnShown(const std::string& value) {
  if (EmailNum) EmailNum->SetText("客服邮箱：" + value + mailDomain);
}

void MoreGameManager::OnPointerClick(eng::ui::PointerEventData&) { (void)eng::Host::Get().Call("MoreGame"); }

void MoreGameManager::Reset() {
  Rename("更多精彩检测器已就绪", "ZQ_MoreGameManager", "更多精彩管理器名字已重置");
  if (auto* label = gameObject().GetComponentInChildren<eng::ui::Text>(true)) {
    label->SetText("更多精彩");
    eng::LogInfo("更多精彩按钮文案已重置为“更多精彩”");
  }
}

void PolicyManager::OnPointerClick(eng::ui::PointerEventData&) { (void)eng::Host::Get().Call("Policy"); }

void PolicyManager::Reset() {
  Rename("隐私政策检测器已就绪", "ZQ_PolicyManager", "隐私政策管理器名字已重置");
  if (auto* label = gameObject().GetComponentInChildren<eng::ui::Text>(true)) {
    label->SetText("隐私政策");
    eng::LogInfo("隐私政策按钮文案已重置为“隐私政策”");
  }
}

void CleanPackageData::Awake() {
  // This name and `LogOutButton_Name` are the ones the log line in OnPointerClick tells the host
  // to answer to, so change them together.
  RegisterMessage("CleanPackageCallBack", [this](const std::string&) { CleanPackageCallBack(); });
}

void CleanPackageData::OnPointerClick(eng::ui::PointerEventData&) {
  // The hint below is logged only when the host does not take the call.
  if (eng::Host::Get().Call("CleanPackageData")) return;
  eng::LogInfo(
      "CleanPackageData\n如果游戏内有需要因此清理的游戏数据，请回调(\"ZQ_LogOutButton\",\"CleanPackageCallBack\",\"\")");
}

void CleanPackageData::Reset() {
  gameObject().SetName(LogOutButton_Name);
  if (auto* label = gameObject().GetComponentInChildren<eng::ui::Text>(true)) label->SetText("注销账号");
}

void PlayVideoIcon::OnEnable() {
  // The handler holds a Ref and tests it before use, so it does nothing once the component is
  // gone.
  eng::Ref<PlayVideoIcon> self(this);
  sub_ = ShowPlayerVideoIcon.Subscribe([self](bool show) {
    if (self && self->_chi) self->_chi->SetActive(show);
  });
}

// Pairs with OnEnable; without it each re-enable would leave one more subscription behind.
void PlayVideoIcon::OnDisable() {
  ShowPlayerVideoIcon.Unsubscribe(sub_);
  sub_ = 0;
}

void PlayVideoIcon::Start() {
  // `_chi` has to be another object than this one: hiding the component's own object would disable
  // it and end the subscription that brings the icon back.
  if (_chi) _chi->SetActive(false);
}

void PlayVideoIcon::Reset() {
  gameObject().SetName("ZQ_PlayVideoIconManager");
  // Without children the link keeps its earlier value.
  if (!transform().children().empty()) _chi = &transform().children().front()->gameObject();
}

}  // namespace sh
