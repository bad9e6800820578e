#pragma once
// A value between a minimum and a maximum set by dragging along the slider (left to right).
// Setting a value (clamped, and rounded with whole numbers) that differs from the current one
// runs `onValueChanged`; so does pressing or dragging. The fill rect stretches from the left to
// the value, the handle sits at it.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng::ui {

class Slider : public Selectable,
               public IInitializePotentialDragHandler,
               public IDragHandler {
 public:
  UIEvent<float> onValueChanged;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool whole);

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value as a fraction 0..1 of the range.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void Start() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& data);

  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  Vec2 handleOffset_;
};

}  // namespace eng::ui
