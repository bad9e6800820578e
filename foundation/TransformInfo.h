#pragma once
// Snapshots of a node's local pose (position, scale, rotation relative to its parent) that can
// be written back. TransformInfo applies position, scale, rotation; TransformState position,
// rotation, scale.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace sh {

struct TransformInfo {
  eng::Vec3 localPosition;
  eng::Vec3 localScale{1, 1, 1};
  eng::Quat localRotation;

  TransformInfo() = default;
  explicit TransformInfo(const eng::Transform& node)
      : localPosition(node.localPosition()), localScale(node.localScale()), localRotation(node.localRotation()) {}
  void Apply(eng::Transform& node) const {
    node.SetLocalPosition(localPosition);
    node.SetLocalScale(localScale);
    node.SetLocalRotation(localRotation);
  }
};

struct TransformState {
  eng::Vec3 localPosition;
  eng::Vec3 localScale{1, 1, 1};
  eng::Quat localRotation;

  TransformState() = default;
  explicit TransformState(const eng::Transform& node)
      : localPosition(node.localPosition()), localScale(node.localScale()), localRotation(node.localRotation()) {}
  void Apply(eng::Transform& node) const {
    node.SetLocalPosition(localPosition);
    node.SetLocalRotation(localRotation);
    node.SetLocalScale(localScale);
  }
};

}  // namespace sh
