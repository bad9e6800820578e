#pragma once
// The two placements every canvas builder of the game starts from.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sh::content::ui_nodes {

// A child of `parent` anchored at `anchor`, placed by its pivot at `pos` with `size` (canvas units).
inline eng::GameObject& Node(const std::string& name, eng::GameObject& parent, eng::Vec2 anchor, eng::Vec2 pivot,
                             eng::Vec2 pos, eng::Vec2 size) {
  eng::GameObject& o = eng::CreateObject(name, &parent.transform());
  eng::ui::RectTransform::Of(o).Set(anchor, anchor, pivot, pos, size);
  return o;
}

// A child of `parent` stretched over the whole of it.
inline eng::GameObject& StretchNode(const std::string& name, eng::GameObject& parent) {
  eng::GameObject& o = eng::CreateObject(name, &parent.transform());
  eng::ui::RectTransform::Of(o).Stretch();
  return o;
}

}  // namespace sh::content::ui_nodes
