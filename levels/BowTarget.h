#pragma once
// A bow target standing edge-on in the level: the flying stickman's torso sticks into it when it
// hits faster than `connectionVelocityThreshold`, the limbs that went through hide behind it and
// freeze, the camera frames the hit in slow motion, and the hit scores by its height from the
// centre (the first band of `scoreSpaces` closer than its `dstFromCentre`). Only a 10 completes the
// level goal.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Collider;
class SpriteRenderer;
namespace ui {
class Text;
}
}  // namespace eng

namespace sh {

class StickmanPhysicsLimb;
class StickmanPhysicsController;

struct BowTargetScoreSpace {
  float dstFromCentre = 0;
  eng::Color color;
  int scoreAmount = 0;
};

class BowTarget : public eng::Component {
 public:
  eng::Ref<eng::Collider> checkCollider;
  eng::Ref<eng::SpriteRenderer> overlayBowTargetPart;
  eng::Ref<eng::ui::Text> scoreText;
  eng::Ref<eng::Animator> scoreCanvasAnimator;
  eng::Ref<eng::Transform> centrePoint;
  std::vector<BowTargetScoreSpace> scoreSpaces;
  eng::LayerMask connectionMask = 0;
  float connectionVelocityThreshold = 30;
  eng::Ref<StickmanPhysicsLimb> connectionLimb;
  eng::Ref<StickmanPhysicsController> connectedLimbController;

  void Start() override;
  void OnCollisionEnter(const eng::Collision& collision) override;
  // Sticks `limb` hit at `contactPoint` with `relativeSpeed`; false when refused.
  bool ConnectLimb(StickmanPhysicsLimb& limb, eng::Vec3 contactPoint, float relativeSpeed);
  // The band a hit `distance` from the centre falls in, or null.
  const BowTargetScoreSpace* ScoreFor(float distance) const;
  // The score of the last hit (0 when it fell outside every band or nothing hit yet).
  int lastScore() const { return lastScore_; }

 private:
  eng::Routine OnlyTorsoCanStick();
  int lastScore_ = 0;
};

}  // namespace sh
