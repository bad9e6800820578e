/*
 * Polls the first touch, and gathers children before destroying them so that the walk does not
 * depend on an unchanged child list.
 */
#include "foundation/QuillmarkExtensions.h"

#include "engine/input/Input.h"

namespace sh {

bool QuillmarkExtensions::GetTouchUp() {
  if (eng::Input::touchCount() < 1) return false;
  auto phase = eng::Input::GetTouch(0).phase;
  return phase == eng::Input::TouchPhase::Ended || phase == eng::Input::TouchPhase::Canceled;
}

void QuillmarkExtensions::DestroyAllChildren(eng::Transform& node) {
  std::vector<eng::Ref<eng::GameObject>> children;
  for (eng::Transform* child : node.children()) children.emplace_back(&child->gameObject());
  // The handles are weak, so a child already gone is skipped.
  for (auto& child : children)
    if (child) eng::Destroy(child.get());
}

}  // namespace sh
