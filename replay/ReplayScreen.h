#pragma once
// The replay of the run just played, shown from the level's pose recording: while it is open
// the game stands still (no physics step runs), every recorded body that still exists is placed
// at its recorded pose of the shown moment (blended between two steps, so slow speeds play
// smoothly), bodies that did not exist then are hidden, and the camera follows the stickman's
// pelvis, free to be panned (drag) and zoomed (wheel, pinch, + and -). Closing it puts every
// body, the camera and the HUD back as they were.
//
// The screen's look is a prefab (content/replay): it sets the references below and binds its
// controls to the operations. The level kit puts one in every level.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "replay/ReplayCursor.h"
#include "replay/ReplayEffects.h"

namespace eng {
class Camera;
class GameObject;
class VideoEncoder;
class Renderer;
class Rigidbody;
class Transform;
namespace ui {
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace eng

namespace sh::replay {

class PoseRecording;
class RunRecorder;

class ReplayScreen : public eng::Component {
 public:
  static inline eng::Ref<ReplayScreen> instance;

  // Scene-set (the prefab). `screenRoot` is shown while the replay is open.
  eng::Ref<eng::GameObject> screenRoot;
  eng::Ref<eng::ui::Slider> timeline;
  eng::Ref<eng::ui::Text> playText, directionText, speedText, timeText, messageText;
  // One marker per speed of ReplayCursor::kSpeeds: the chosen one is lit.
  std::array<eng::Ref<eng::ui::Image>, ReplayCursor::kSpeeds.size()> speedMarks;
  eng::Color speedLit = eng::Color::Hex(0x1E88E5), speedUnlit = eng::Color::Hex(0x546E7A);
  // Texts of the controls that change (the prefab gives the localized ones).
  std::string playWord = "PLAY", pauseWord = "PAUSE", forwardWord = "FORWARD", reverseWord = "REVERSE";
  // The camera's size limits while zooming, and how fast it catches up with its goal (1/s).
  float minCameraSize = 2, maxCameraSize = 40;
  float cameraCatchUp = 8;
  // The camera's size when the replay opens, and how far above the middle of the screen the
  // stickman is framed (a fraction of the view's height: the controls cover the bottom).
  float followCameraSize = 8;
  float framingLift = 0.11f;
  // Run when the replay closes (the prefab shows the end panel again).
  std::function<void()> onClosed;
  // The video export: frames per second, frames written per real frame, and the words of its
  // progress and result lines.
  int videoFps = 60;
  int videoFramesPerUpdate = 4;
  std::string exportingWord = "Exporting video", videoSavedWord = "Video saved:",
              videoFailedWord = "The video could not be written";

  ReplayScreen();
  ~ReplayScreen() override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  // Opens on the start of the recording, playing at 1x; false (and a log line) when the level
  // recorded nothing.
  bool Open();
  void Close();
  bool isOpen() const { return open_; }

  void TogglePlay();
  void ToggleReverse();
  void SetSpeedIndex(int index);
  void Faster();
  void Slower();
  // The timeline: the recorded step nearest a fraction 0..1 of the recording (pauses nothing;
  // a playing replay goes on from there).
  void ScrubTo(float fraction);
  // Jumps to a recorded step and shows it at once.
  void ShowStep(int64_t step);
  // One recorded step forwards or back, paused.
  void StepBy(int steps);
  // The camera: back to following the stickman at the size it had when the replay opened.
  void FollowAgain();
  // Moves the view by a drag of `screenDelta` pixels, or zooms by `factor` (> 1 zooms out).
  void Pan(eng::Vec2 screenDelta);
  void Zoom(float factor);
  // A short line on the screen for a few seconds.
  void ShowMessage(const std::string& text);
  // Writes the whole recording as a video into the data folder ("replays/replay-N.mp4", the
  // first free N), at the output's size, shown as it plays at 1x from the start, a few frames
  // each real frame with the progress on the screen; the replay then stands where it was. False
  // when an export runs already or the video cannot be started.
  bool ExportVideo();
  bool exporting() const { return video_ != nullptr; }
  // The last video written whole ("" before).
  const std::string& lastVideo() const { return lastVideo_; }

  const ReplayCursor& cursor() const { return cursor_; }
  // The step shown now, and the bodies placed / hidden for it.
  int64_t shownStep() const { return shownStep_; }
  size_t bodiesPlaced() const { return placed_; }
  size_t bodiesHidden() const { return hidden_; }
  // Recorded bodies that no longer exist and cannot be shown.
  size_t bodiesGone() const { return gone_; }
  const ReplayEffects& effects() const { return effects_; }

 private:
  struct Body {
    eng::Ref<eng::Rigidbody> body;
    // A recorded part without a body of its own (a drawn wheel still on its vehicle), placed
    // directly and put back where it was when the screen closes.
    eng::Ref<eng::Transform> part;
    eng::Vec3 partLocalPosition;
    eng::Quat partLocalRotation;
    float z = 0;
    std::vector<eng::Ref<eng::Renderer>> renderers;  // drawn for this body (not for a body under it)
    std::vector<bool> rendererWasEnabled;
    bool hidden = false;
  };
  void ApplyPoses();
  void Hide(Body& b, bool hidden);
  void FindParts(const PoseRecording& rec);
  void RestoreBodies();
  void ReadPointer();
  void UpdateCamera(float dt);
  void RefreshControls();
  void ExportSome();

  eng::Ref<RunRecorder> recorder_;
  ReplayCursor cursor_;
  ReplayEffects effects_;
  bool open_ = false;
  std::vector<Body> bodies_;                 // by the recording's body index
  std::vector<int64_t> poseA_, poseB_;       // scratch: where each body's pose is in the two steps
  int64_t shownStep_ = -1;
  double shownPosition_ = -1;
  size_t placed_ = 0, hidden_ = 0, gone_ = 0;

  // The camera, and what the replay changed that it gives back.
  eng::Ref<eng::Camera> camera_;
  eng::Ref<eng::Transform> follow_;
  eng::Vec3 cameraRestore_;
  float sizeRestore_ = 10, followSize_ = 10, size_ = 10;
  eng::Vec2 pan_;
  bool cameraFollowWasEnabled_ = false;
  bool snapCamera_ = true;
  eng::Ref<eng::ui::CanvasGroup> hudHider_;

  // Pointer drags on the world, and the pinch of two fingers.
  bool dragging_ = false;
  eng::Vec2 dragLast_;
  float pinchLast_ = 0;

  std::unique_ptr<eng::VideoEncoder> video_;
  std::string videoPath_, lastVideo_;
  int64_t videoFrame_ = 0, videoFrames_ = 0;
  double positionBeforeVideo_ = 0;
  eng::Ref<eng::ui::CanvasGroup> uiHider_;

  float messageSeconds_ = 0;
  int shownSpeed_ = -1;
  bool shownPlaying_ = false, shownReverse_ = false;
  int64_t shownTimeCentis_ = -1;
};

}  // namespace sh::replay
