/*
 * Keeps a value within a range and converts between it and a position along the drag area. Setters
 * and drags both end in Set, which clamps, stores, moves the visuals and then notifies, so
 * listeners see the slider already updated.
 */
#include "engine/ui/Slider.h"

#include <cmath>

namespace eng::ui {

float Slider::Clamp(float v) const {
  // Sorting the limits lets a range run backwards, with the minimum above the maximum.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = mathf::Clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  float nv = Clamp(v);
  if (nv == value_) return;
  value_ = nv;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
  if (v == min_) return;
  min_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (v == max_) return;
  max_ = v;
  Set(value_, true);
  // Needed even when the value stays the same, as Set then returns early: 5 in 0..10 sits at 0.5,
  // but at 0.25 once the maximum is 20.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  if (whole == whole_) return;
  whole_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (mathf::Approximately(min_, max_)) return 0;
  return mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float t) { SetValue(mathf::LerpUnclamped(min_, max_, mathf::Clamp01(t))); }

void Slider::Start() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  if (RectTransform* f = fillRect.get()) {
    f->anchorMin.x = 0;
    f->anchorMax.x = t;
  }
  if (RectTransform* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

namespace {
// The rectangle the handle moves in: the handle's parent, else the fill's parent, else the slider.
RectTransform& DragArea(const Slider& s) {
  for (RectTransform* r : {s.handleRect.get(), s.fillRect.get()})
    if (r && r->transform().parent())
      if (auto* area = r->transform().parent()->gameObject().GetComponent<RectTransform>()) return *area;
  return RectTransform::Of(s.gameObject());
}
}  // namespace

void Slider::UpdateDrag(const PointerEventData& d) {
  RectTransform& area = DragArea(*this);
  Rect r = area.rect();
  if (r.width() <= 0) return;
  Vec2 local = area.ScreenToLocal(d.position) - handleOffset_;
  // In an area spanning -100..100, a local x of 50 gives 150 / 200 = 0.75. Positions beyond either
  // end are clamped to the limits.
  SetNormalizedValue((local.x - r.min.x) / r.width());
}

void Slider::OnPointerDown(PointerEventData& d) {
  Selectable::OnPointerDown(d);
  if (d.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
  // Drops the offset of an earlier grab, so a press on the track goes exactly to the pointer.
  handleOffset_ = {};
  if (RectTransform* h = handleRect.get(); h && h->ContainsScreenPoint(d.position)) {
    // Grabbing the handle keeps it under the finger instead of jumping to its centre.
    RectTransform& area = DragArea(*this);
    // Goes through the screen to express the handle's centre in the drag area's space, the one
    // UpdateDrag subtracts the offset in. The rectangle's centre is used because the pivot may lie
    // elsewhere.
    Vec2 handleCentre = area.ScreenToLocal(h->LocalToScreen().Apply(h->rect().center()));
    handleOffset_ = {area.ScreenToLocal(d.position).x - handleCentre.x, 0};
  } else {
    UpdateDrag(d);
  }
}

void Slider::OnInitializePotentialDrag(PointerEventData& d) { d.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& d) {
  if (d.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(d);
}

}  // namespace eng::ui
