#pragma once
// An on/off control. A click flips `isOn`; every change of the value (by click or SetIsOn)
// runs `onValueChanged` with the new value. The check graphic shows while on.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng::ui {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<bool> onValueChanged;
  Ref<Graphic> graphic;  // the check mark

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void Start() override;
  void OnPointerClick(PointerEventData& data) override;

 private:
  void ShowGraphic(bool instant);
  bool isOn_ = true;
};

}  // namespace eng::ui
