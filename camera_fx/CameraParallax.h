#pragma once
// Depth for the side view: background items (clouds, far shapes) hang under a holder that is a
// child of the camera, and after every frame they are shifted against the camera's own movement
// by `scrollSpeed` x their `scrollFactor`, so far layers drift slower than the world. An item that
// leaves the view on one side re-enters on the other, so a few items fill an endless sky. When the
// camera zooms, the holder is scaled with it (the view box in holder units stays the same).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
}

namespace sh {

struct ParallaxItem {
  eng::Ref<eng::GameObject> root;  // a child of the holder
  // 0 keeps the item fixed on screen; larger values move faster against the camera.
  float scrollFactor = 1;
  // The item's width and height used for wrapping (doubled on creation, with the item's scale).
  eng::Vec2 clampBoxBounds{1, 1};
  eng::Vec2 clampBoxStartBounds{1, 1};
};

class CameraParallax : public eng::Component {
 public:
  // Scene-set
  eng::Ref<eng::Camera> cam;  // the camera on this object when empty
  eng::Ref<eng::GameObject> itemsHolder;
  float scrollSpeed = 10;
  std::vector<ParallaxItem> items;

  // Runtime
  eng::Vec3 motion;  // last position - position, this frame
  float defaultCamOrthSize = 5;
  eng::Vec3 lastPosition;
  float camSizeFactor = 1;
  eng::Vec3 minLocalCorner, maxLocalCorner;

  void Awake() override;
  void LateUpdate() override;

  // The view box in holder units, the holder's scale and the items' wrap bounds for the camera's
  // current size.
  void UpdateViewBox();

 private:
  bool placed_ = false;
};

}  // namespace sh
