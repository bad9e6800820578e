#pragma once
// The level's side-view camera. Exactly one way of moving acts at a time:
//  - the free follow: each frame the camera glides toward `target` + `followOffset` (exponential
//    smoothing at `followSpeed` per second);
//  - a temporary follow: a timed re-framing on another target with its own size, in three eased
//    phases (in, follow, out), then back to the free follow at the starting size;
//  - a camera state: a fixed framing (centre and size) eased to and held until
//    ReturnFromCameraState eases back to the free follow.
// The camera size is the orthographic half-height; the preferred one is the saved "camera-size",
// and the follow offset grows with it so that a wider view looks further ahead.
//
// On top of the free and temporary follows, the view widens high above the ground so that the
// ground under the target stays in the frame's lower part (see CameraFollowFraming.h). The
// follows themselves never see that widening: it is taken off the camera before they move it
// each frame and put back on after the last of them, eased in and out.
//
// All transitions run in game time, so slow motion slows them too.
#include <cfloat>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "camera_fx/CameraFollowFraming.h"

namespace eng {
class Camera;
class Transform;
}  // namespace eng

namespace sh {

class StickmanPlayer;

// One temporary follow. A new record is all zero with no target.
struct TempFollowSettings {
  float delayBeforeFollow = 0;
  eng::Ref<eng::Transform> target;
  float targetCamSize = 0;
  eng::Vec3 offset{};
  float inTransitionTime = 0;
  float followTime = 0;
  float outTransitionTime = 0;

  // The close-up used by crash follows, bow target hits and goals: size 5 on the target itself,
  // 0.2 s in, held 1 s, 0.5 s out.
  static TempFollowSettings CloseUp(eng::Transform* target);
};

// A fixed framing: x and y of `center` and the camera size. `gizmosColor` previews it in editors.
struct CameraState {
  eng::Vec3 center{};
  float size = 10;
  eng::Color gizmosColor = eng::Color::green();
};

// How a camera state is entered or left; the curve's output is clamped to 0..1.
struct CameraStateTransition {
  float time = 1;
  eng::AnimationCurve curve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
};

// What the free follow used when a state was entered (only the size is read back).
struct CameraStateInfo {
  eng::Ref<eng::Transform> target;
  float cameraSize = 0;
  eng::Vec3 offset{};
};

class CameraFollow : public eng::Component {
 public:
  // The camera of the current scene, set on creation; empty once it is gone.
  static inline eng::Ref<CameraFollow> instance;

  // Scene-set
  eng::Ref<eng::Transform> startTarget;
  bool lockX = false, lockY = false;
  float followSpeed = 7;
  // The camera driven; when empty on creation, the camera on this object, else the main camera.
  eng::Ref<eng::Camera> cam;
  eng::AnimationCurve tempFollowCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
  std::vector<TempFollowSettings> defaultTempFollows;
  std::vector<CameraState> states;
  CameraStateTransition defaultTransition;
  GroundFraming groundFraming;

  // Computed and running state
  eng::Vec3 followOffset{};
  float startCamSize = 10;
  eng::Vec3 startCamPosition{};
  eng::Vec3 targetPosition{};
  TempFollowSettings currentRunningSettings;
  // The camera state being entered or held.
  std::optional<CameraState> currentState;
  CameraStateInfo lastFollowInfo;
  bool isLerpingCameraState = false;
  TempFollowSettings afterEnterZoneFollowSettings;

  CameraFollow();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  // The free-follow target; with a temporary follow running, it is retargeted at once too.
  eng::Transform* target() const { return target_.get(); }
  void SetCameraTarget(eng::Transform* t);
  void SetCameraTarget(eng::Transform& t) { SetCameraTarget(&t); }

  // Starts a temporary follow unless one runs or a camera state is set (then nothing happens).
  void TempFollow(const TempFollowSettings& settings);
  // Stops a running temporary follow where it is (the size stays as it was left).
  void StopTempFollow();
  bool TempFollowStopped() const;

  // The after-zone preset on `t`: size 15, offset (4, 4), 0.2 s in, held practically forever.
  void AfterEnterZoneFollow(eng::Transform& t);
  // The play-zone entry preset: the current size and offset on `limb`, held 100000 s.
  void TempFollowPlayerOnEnter(eng::Transform& limb);
  // A short slow motion and a close-up (size 4) on the player's physical "spine1".
  void TempFollowPlayerDeath(StickmanPlayer& player);
  // Puts the default preset (size 10, offset (5.73, 0), 1.5 s in, 2 s, 1 s out) first in
  // `defaultTempFollows`.
  void AddDefaultTempCameraFollow();
  // Plays `defaultTempFollows` one after the other on the current target.
  void OnStartRunning();

  // Eases to a fixed framing and holds it. `transition` null: `defaultTransition`. The index must
  // name one of `states`.
  void SetCameraState(int stateID, const CameraStateTransition* transition = nullptr);
  void SetCameraState(const CameraState& state, const CameraStateTransition* transition = nullptr);
  // Eases back to the free follow; false (and nothing happens) while a state transition runs.
  bool ReturnFromCameraState(const CameraStateTransition* transition = nullptr);

  // The camera's orthographic size (0 without a camera).
  float cameraSize() const;
  // The follow offset for a camera size: (0.21, 3.24) at 5 or less to (5, 5) at 10 or more.
  static eng::Vec3 FollowOffsetForSize(float size);

  // What the ground framing adds to the follow's framing this frame: to the camera's height and
  // to its size (both 0 near the ground).
  float groundFramingLift() const { return widening_.centerY; }
  float groundFramingGrowth() const { return widening_.size; }

 private:
  eng::Transform& CamTransform() const;
  void SetCameraSize(float size);
  // The goal of a follow on `t` with `offset`, with the axis locks; the camera's position when
  // `t` is gone.
  eng::Vec3 FollowGoal(const eng::Transform* t, eng::Vec3 offset) const;
  // One smoothed step toward a goal.
  void SmoothStepToward(eng::Vec3 goal);
  float Blend(const eng::AnimationCurve& curve, float t) const;

  eng::Routine TempFollowRoutine(TempFollowSettings settings);
  eng::Routine CameraStateRoutine(CameraState state, CameraStateTransition transition);
  eng::Routine ReturnRoutine(CameraStateTransition transition);
  eng::Routine DefaultSequence();

  // The transform the follow is framing now (the running temporary follow's, else the free one).
  const eng::Transform* FramedTarget() const;
  // Takes the ground framing off the camera (Update) and puts this frame's on (LateUpdate).
  void TakeOffGroundFraming();
  void PutOnGroundFraming();
  // The height of the ground under `p`, if there is any within the probe's reach.
  std::optional<float> GroundBelow(eng::Vec3 p) const;

  eng::Ref<eng::Transform> target_;
  eng::RoutineHandle tempFollow_;
  eng::RoutineHandle stateRoutine_;
  // The widening on the camera now (centre lift and size growth), and the camera's pose with it.
  VerticalFraming widening_{0, 0};
  bool wideningOn_ = false;
  float widenedY_ = 0, widenedSize_ = 0;
};

}  // namespace sh
