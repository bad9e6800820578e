/*
 * Turns presses, first frames and enable events into advertisement requests. ClickAD and
 * OV_ClickAD call the host directly by method name; the others go through ZQADManager, two of them
 * by adding listeners to existing controls in Start.
 */
#include "channel/AdTriggers.h"

#include "channel/ControlHooks.h"
#include "channel/ZQ_KuoZhan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Host.h"

namespace sh {

void ClickAD::OnPointerDown(eng::ui::PointerEventData&) {
  ClickTime += 1;
  // With a threshold of 2, presses 1 and 2 return here and press 3 resets the count and calls the
  // host; 0 calls on every press.
  if (ClickTime <= 弹出广告的点击次数) return;
  ClickTime = 0;
  (void)eng::Host::Get().Call(ADClassName(_adtype));  // a failure leaves no trace
}

void OV_ClickAD::ShowAD(const std::string& name) {
  if (!eng::Host::Get().Call(name)) eng::LogInfo("接口：", name, "没有实现。");
}

void ShowADOnPlay::Start() { channel::HookAllControls([] { ZQADManager::ShowADOnPlay(); }); }

void ShowADOnPlay::Reset() {
  ZQ_KuoZhan::Zero(transform());
  gameObject().SetName("ShowADOnPlay");
}

void ShowADOnAnyWhere::Start() { channel::HookAllControls([] { ZQADManager::ShowADOnAnyWhere(); }); }

void ShowADOnAnyWhere::Reset() {
  ZQ_KuoZhan::Zero(transform());
  gameObject().SetName("ShowADOnAnyWhere");
}

void ShowADOnFinish::OnEnable() { ZQADManager::ShowADOnFinish(); }

}  // namespace sh
