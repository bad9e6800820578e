#pragma once
// One limb of either model of the stickman. The animated model and the physical model are made of
// the same fourteen limbs, found by name.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng {
class SpriteRenderer;
}

namespace sh {

class EquipmentItem;

// Only `child` limbs have a hinge joint that the ragdoll drives.
enum class PhysicsLimbType { none = 0, root = 1, child = 2 };

class StickmanSkeletonLimb : public eng::Component {
 public:
  std::string limbName;
  // The node that carries the limb; its own node when not set.
  eng::Ref<eng::Transform> limb;

  virtual const std::string& GetLimbName() const { return limbName; }
  virtual eng::Transform* GetLimbTransform() const { return limb ? limb.get() : &transform(); }
  virtual PhysicsLimbType GetPhysicsLimbType() const { return PhysicsLimbType::none; }
};

// A limb of the animated model: the stiffness its physical twin's joint should get.
class StickmanAnimationLimb : public StickmanSkeletonLimb {
 public:
  eng::Ref<eng::SpriteRenderer> spriteRenderer;
  float spring = 200;
  float damper = 0;
};

// A model of the stickman whose limbs can be posed and dressed.
class IStickmanSkeletonHolder {
 public:
  virtual ~IStickmanSkeletonHolder() = default;
  virtual std::vector<StickmanSkeletonLimb*> GetSkeletonLimbs() const = 0;
  virtual const std::vector<eng::Ref<EquipmentItem>>& GetCurrentEquipedItems() const = 0;
  virtual void SetCurrentEquipedItems(std::vector<eng::Ref<EquipmentItem>> items) = 0;
};

}  // namespace sh
