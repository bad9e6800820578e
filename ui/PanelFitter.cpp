/*
 * The height is worked out afresh from fullHeight on each fit, so repeated fits do not add up
 * their deductions.
 */
#include "ui/PanelFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sh {

void PanelFitter::Fit() {
  float height = fullHeight;
  // An empty reference counts as a row that is not shown.
  for (const Row& r : optionalRows)
    if (!r.row || !r.row->activeSelf()) height -= r.height;
  auto& rect = eng::ui::RectTransform::Of(gameObject());
  if (rect.sizeDelta.y != height) rect.sizeDelta.y = height;
}

}  // namespace sh
