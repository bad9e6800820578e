/*
 * Maps a percent to a slope height, then fits the slope's scale and colliders and the barrier's
 * sprite and box to it, skipping pieces that are not set.
 */
#include "levels/Ramp.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"

namespace sh {

float Ramp::SlopeHeight(float percent) const {
  float p = eng::mathf::Clamp01(percent);
  // With the defaults 1 and 4, percent 0.5 gives 2.5.
  return minSlopeHeight + p * (maxSlopeHeight - minSlopeHeight);
}

void Ramp::SetHeightPercent(float percent) {
  currentHeight = percent;
  const float h = SlopeHeight(percent);
  if (rampSlope) {
    eng::Transform& t = rampSlope->transform();
    eng::Vec3 s = t.localScale();
    // Starts from slopeOriginalSize, not the current y scale, so repeated calls do not compound.
    t.SetLocalScale({s.x, slopeOriginalSize.y * h, s.z});
    // Colliders take the node's scale when a setting changes: rebuild the slope's shapes.
    for (eng::PolygonCollider* c : rampSlope->GetComponentsInChildren<eng::PolygonCollider>(true))
      c->SetPoints(c->points());
    for (eng::EdgeCollider* c : rampSlope->GetComponentsInChildren<eng::EdgeCollider>(true))
      c->SetPoints(c->points());
  }
  if (!rampBarrier) return;
  float worldScaleY = rampBarrier->transform().lossyScale().y;
  if (worldScaleY == 0) worldScaleY = 1;
  // Sprite and box sizes are local, hence the division: slope height 2.5 at world scale 2 gives
  // (0.5 + 2.5) / 2 = 1.5.
  const float b = (barrierRelativeHeight + h) / worldScaleY;
  float width = 1;
  if (rampBarrierSprite) {
    width = rampBarrierSprite->size.x;
    rampBarrierSprite->size = {width, b};
  }
  if (rampBarrierCollider) {
    eng::Vec3 size = rampBarrierCollider->size();
    rampBarrierCollider->SetSize({width, b, size.z});
    // Half the height up, so the box's bottom stays at the node's origin.
    rampBarrierCollider->SetCenter({0, b / 2, 0});
  }
}

}  // namespace sh
