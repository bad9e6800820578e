/*
 * Scrolls background items against the camera's motion and wraps them round a view box, so that a
 * few items fill an endless backdrop. Awake records the starting camera size and scatters the
 * items; each LateUpdate then refreshes the box for the current zoom before shifting them.
 */
#include "camera_fx/CameraParallax.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"

namespace sh {
namespace {

// One axis of an item: shift by the camera's reversed motion, then wrap to the other side once
// the item (less a quarter of its wrap size) has left the view box.
float ScrollAxis(float v, float motion, float k, float bound, float minCorner, float maxCorner) {
  // With corners -16 and 16 and a bound of 8, b is 2: an item moving right to 18.5 is past 16 by
  // more than 2 and reappears at -18.
  v += motion * k;
  const float b = bound * 0.25f;
  if (motion > 0 && v - b > maxCorner) v = minCorner - b;
  else if (motion < 0 && v + b < minCorner) v = maxCorner + b;
  return v;
}

}  // namespace

void CameraParallax::UpdateViewBox() {
  if (!cam) return;
  const float s = cam->orthographicSize;
  const float a = cam->aspect();
  camSizeFactor = defaultCamOrthSize > 0 ? s / defaultCamOrthSize : 1.f;
  const float f = camSizeFactor;
  // Dividing by f keeps the box at its starting height while the holder's scale carries the zoom:
  // from size 10 to 15, f is 1.5 and s / f is still 10.
  minLocalCorner = {-s * a / f, -s / f, 0};
  maxLocalCorner = {s * a / f, s / f, 0};
  if (itemsHolder) itemsHolder->transform().SetLocalScale({f, f, f});
  for (ParallaxItem& item : items) item.clampBoxBounds = item.clampBoxStartBounds * f;
}

void CameraParallax::Awake() {
  if (!cam) cam = GetComponent<eng::Camera>();
  if (!cam) return;
  lastPosition = cam->transform().position();
  defaultCamOrthSize = cam->orthographicSize;
  // Must come before UpdateViewBox, which overwrites clampBoxBounds from these start values.
  for (ParallaxItem& item : items) item.clampBoxStartBounds = item.clampBoxBounds;
  UpdateViewBox();
  for (ParallaxItem& item : items) {
    if (!item.root) continue;
    eng::Transform& t = item.root->transform();
    t.SetLocalScale(t.localScale() * 2.f);
    item.clampBoxBounds = item.clampBoxBounds * 2.f;
    item.clampBoxStartBounds = item.clampBoxBounds;
    const eng::Vec2 b = item.clampBoxStartBounds;
    const float x = eng::Random::Range(minLocalCorner.x - b.x, maxLocalCorner.x + b.x);
    const float y = 0.5f * eng::Random::Range(minLocalCorner.y - b.y, maxLocalCorner.y + b.y);
    t.SetLocalPosition({x, y, t.localPosition().z});
  }
  placed_ = true;
}

void CameraParallax::LateUpdate() {
  if (!cam || !placed_) return;
  const eng::Vec3 position = cam->transform().position();
  // Previous minus current position: a camera moving right gives a negative x, which sends the
  // items left.
  motion = lastPosition - position;
  lastPosition = position;
  UpdateViewBox();
  for (ParallaxItem& item : items) {
    if (!item.root) continue;
    eng::Transform& t = item.root->transform();
    const float k = scrollSpeed * item.scrollFactor;
    const eng::Vec3 p = t.localPosition();
    const float x = ScrollAxis(p.x, motion.x, k, item.clampBoxBounds.x, minLocalCorner.x, maxLocalCorner.x);
    const float y = ScrollAxis(p.y, motion.y, k, item.clampBoxBounds.y, minLocalCorner.y, maxLocalCorner.y);
    t.SetLocalPosition({x, y, 100});
  }
}

}  // namespace sh
