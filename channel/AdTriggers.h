#pragma once
// Components a scene puts on controls and panels so that pressing, showing or enabling them asks
// the host for an advertisement. They come on top of the controls' own handlers.
//
//   ClickAD           on a control: every (弹出广告的点击次数 + 1)-th press calls the host method of _adtype
//   OV_ClickAD        ShowAD(name) for binding to a control's event; its own press does nothing
//   ShowADOnPlay      first frame: every button and toggle of the loaded scenes asks "ShowADOnPlay"
//   ShowADOnAnyWhere  the same with "ShowADOnAnyWhere"
//   ShowADOnFinish    every time it becomes enabled (its panel shows): "ShowADOnFinish"
#include <string>

#include "channel/ZQADManager.h"
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace sh {

class ClickAD : public eng::Component, public eng::ui::IPointerDownHandler {
 public:
  ADClass _adtype = ADClass::ShowADOnAnyWhere;
  int 弹出广告的点击次数 = 0;  // presses before an advertisement
  int ClickTime = 0;          // presses counted

  void OnPointerDown(eng::ui::PointerEventData& data) override;
};

class OV_ClickAD : public eng::Component, public eng::ui::IPointerDownHandler {
 public:
  // Host method `name` without arguments; "接口：name没有实现。" when the host lacks it.
  void ShowAD(const std::string& name);
  void OnPointerDown(eng::ui::PointerEventData&) override {}
};

class ShowADOnPlay : public eng::Component {
 public:
  void Start() override;
  // Set-up when first put on its object: zeroed transform, object named "ShowADOnPlay".
  void Reset();
};

class ShowADOnAnyWhere : public eng::Component {
 public:
  void Start() override;
  void Reset();
};

class ShowADOnFinish : public eng::Component {
 public:
  void OnEnable() override;
};

}  // namespace sh
