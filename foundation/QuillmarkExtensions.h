#pragma once
// Small stateless helpers over the scene graph and input.
#include <vector>

#include "engine/core/Engine.h"

namespace sh {

class QuillmarkExtensions {
 public:
  // True when there is a touch and the first one ended or was cancelled this frame.
  static bool GetTouchUp();

  // Destroys every direct child (collected first; destroyed at the end of the frame).
  static void DestroyAllChildren(eng::Transform& node);

  // The T components of the object and its active descendants (the object's own included), then
  // the object's own T once more when it has one.
  template <class T>
  static std::vector<T*> GetComponentsInChildrenIncludeSelf(const eng::GameObject& object) {
    std::vector<T*> out = object.GetComponentsInChildren<T>(false);
    if (T* own = object.GetComponent<T>()) out.push_back(own);
    return out;
  }
  template <class T>
  static std::vector<T*> GetComponentsInChildrenIncludeSelf(const eng::Transform& node) {
    return GetComponentsInChildrenIncludeSelf<T>(node.gameObject());
  }

  // Walks from the node up to the root (skipping the node itself unless includeSource) and
  // returns the first T found. A node without a parent has none.
  template <class T>
  static T* GetComponentInParentRecursively(const eng::Transform& node, bool includeSource) {
    if (!node.parent()) return nullptr;
    for (const eng::Transform* t = &node; t; t = t->parent()) {
      if (t == &node && !includeSource) continue;
      if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }
};

}  // namespace sh
