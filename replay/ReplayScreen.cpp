/*
 * Plays a recorded run back by moving the level's own bodies to recorded poses, without
 * simulating. Open matches the recorded entries with live bodies and wheel parts, remembers the
 * camera's and renderers' state and hides the HUD; Close puts these back. In between, Update turns
 * keys, pointer and time into cursor movement, and LateUpdate places the bodies at the cursor's
 * position, then the camera, then the controls. A video export takes the cursor over: while video_
 * is set, Update does nothing and LateUpdate seeks from one video frame to the next.
 */
#include "replay/ReplayScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "camera_fx/CameraFollow.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/render/RenderDevice.h"
#include "engine/video/VideoEncoder.h"
#include "game/GameController.h"
#include "replay/ReplayFolder.h"
#include "replay/RunRecorder.h"
#include "stickman/StickmanPlayer.h"
#include "ui/InGameCanvas.h"
#include "vehicles/VehicleController.h"

namespace sh::replay {
namespace {

constexpr float kMessageSeconds = 3;
// Both zoom constants are factors on the view's size, where a smaller size is a closer view. One
// notch up gives 1 / 1.15, about 0.87 of the size; a key held for a second gives 2.5 or 1 / 2.5 =
// 0.4 of it, whatever the frame rate.
constexpr float kWheelZoomPerNotch = 1.15f;
constexpr float kKeyZoomPerSecond = 2.5f;

// The plane angle (radians) of a recorded rotation about Z.
float AngleOf(const BodyPose& p) { return 2.f * std::atan2(p.qz, p.qw); }

float WrapPi(float a) {
  while (a > eng::kPi) a -= 2 * eng::kPi;
  while (a < -eng::kPi) a += 2 * eng::kPi;
  return a;
}

}  // namespace

ReplayScreen::ReplayScreen() = default;
ReplayScreen::~ReplayScreen() = default;

void ReplayScreen::Awake() { instance = this; }

// Closing first gives the camera, the HUD and the recorder back, and also runs onClosed. The
// instance is cleared only if it is still this screen, as another one's Awake may have replaced
// it.
void ReplayScreen::OnDestroy() {
  if (open_) Close();
  if (instance.get() == this) instance = nullptr;
}

// An open screen returns at once; running on would save the replay's own camera and poses as the
// state to restore. The recorder is checked before anything in the level is changed, so a refusal
// leaves nothing to undo.
bool ReplayScreen::Open() {
  if (open_) return true;
  RunRecorder* recorder = recorder_.get();
  if (!recorder) recorder = eng::FindObjectOfType<RunRecorder>();
  recorder_ = recorder;
  if (!recorder || recorder->recording().frameCount() == 0) {
    eng::LogWarning("Replay: the level recorded nothing to show");
    return false;
  }
  const PoseRecording& rec = recorder->recording();
  // From here on the recording has to stay as it is: the cursor's range and the body table are
  // taken from it once. Close lets the recorder go on.
  recorder->SetPaused(true);

  // The recorded bodies that still exist, by their recording index; their renderers, so that a
  // body can be hidden at a moment it did not exist yet.
  bodies_.assign(rec.bodies().size(), {});
  // Starts at the full count and loses one for each entry matched here or in FindParts: of 20
  // recorded bodies, 15 found bodies and 2 wheel parts leave 3 gone.
  gone_ = rec.bodies().size();
  if (eng::PhysicsWorld* world = eng::PhysicsWorld::TryGet()) {
    for (eng::Rigidbody* rb : world->bodies()) {
      const int64_t index = rec.FindBody(rb->gameObject().instanceId());
      if (index < 0) continue;
      Body& b = bodies_[static_cast<size_t>(index)];
      b.body = rb;
      // Playback takes only x, y and the angle from the recording, so the depth is kept from the
      // live body.
      b.z = rb->transform().position().z;
      for (eng::Renderer* r : rb->gameObject().GetComponentsInChildren<eng::Renderer>(true)) {
        // A renderer under a nested body belongs to that body, which may exist at moments when
        // this one does not.
        if (r->gameObject().GetComponentInParent<eng::Rigidbody>() != rb) continue;
        b.renderers.emplace_back(r);
        // Runs parallel to renderers, so that showing the body again leaves off what was off
        // before.
        b.rendererWasEnabled.push_back(r->enabled());
      }
      --gone_;
    }
  }
  // Has to follow the loop above: it fills only entries that no live body has claimed.
  FindParts(rec);
  poseA_.assign(bodies_.size(), -1);
  poseB_.assign(bodies_.size(), -1);

  // The camera: the follow camera lets go while the replay drives it.
  camera_ = eng::Camera::main();
  if (CameraFollow* follow = CameraFollow::instance.get()) {
    cameraFollowWasEnabled_ = follow->enabled();
    follow->SetEnabled(false);
    if (!camera_ && follow->cam) camera_ = follow->cam.get();
  }
  if (eng::Camera* cam = camera_.get()) {
    cameraRestore_ = cam->transform().position();
    sizeRestore_ = cam->orthographicSize;
    // followSize_ is the size FollowAgain goes back to, while sizeRestore_ is the game's own, for
    // Close.
    followSize_ = size_ = std::clamp(followCameraSize, minCameraSize, maxCameraSize);
  }
  follow_ = nullptr;
  if (GameController* game = GameController::instance.get(); game && game->player)
    follow_ = game->player->GetSkeletonLimb("spine0");
  pan_ = {};
  snapCamera_ = false;

  // The HUD stays where it is, unseen and untouchable, so that nothing of it runs again.
  if (InGameCanvas* hud = InGameCanvas::instance.get()) {
    eng::GameObject& root = hud->gameObject();
    auto* hider = root.GetComponent<eng::ui::CanvasGroup>();
    // Close only disables the group, so a second Open finds it here and has to enable it again.
    if (!hider) hider = &root.AddComponent<eng::ui::CanvasGroup>();
    hider->SetEnabled(true);
    hider->alpha = 0;
    hider->interactable = false;
    hider->blocksRaycasts = false;
    hudHider_ = hider;
  }

  cursor_ = ReplayCursor{};
  // The last argument is steps per second: a step of 0.02 s gives 50. The lower bound keeps a zero
  // step length from dividing by zero.
  cursor_.SetRange(rec.firstStep(), rec.lastStep(), 1.0 / std::max(1e-4f, eng::Time::fixedDeltaTime()));
  cursor_.Seek(static_cast<double>(rec.firstStep()));
  cursor_.Play();
  open_ = true;
  // Values the cursor does not take, so that the first RefreshControls writes every label; a
  // negative shownSpeed_ is also what forces the play and direction words.
  shownPosition_ = -1;
  shownSpeed_ = -1;
  shownTimeCentis_ = -1;
  if (eng::GameObject* root = screenRoot.get()) root->SetActive(true);
  eng::LogInfo("Replay: ", rec.frameCount(), " steps of ", rec.bodies().size() - gone_, " bodies (", gone_,
               " recorded bodies are gone)");
  ApplyPoses();
  RefreshControls();
  return true;
}

void ReplayScreen::Close() {
  if (!open_) return;
  if (video_) {
    video_->Abandon();
    video_.reset();
    eng::LogWarning("Replay: the video export was stopped");
  }
  if (eng::ui::CanvasGroup* hider = uiHider_.get()) hider->alpha = 1;
  // Cleared before the callback at the end, so that a Close called from onClosed returns at once.
  open_ = false;
  dragging_ = false;
  effects_.Clear();
  RestoreBodies();
  if (eng::Camera* cam = camera_.get()) {
    cam->transform().SetPosition(cameraRestore_);
    cam->orthographicSize = sizeRestore_;
  }
  if (CameraFollow* follow = CameraFollow::instance.get()) follow->SetEnabled(cameraFollowWasEnabled_);
  if (eng::ui::CanvasGroup* hider = hudHider_.get()) hider->SetEnabled(false);
  if (RunRecorder* recorder = recorder_.get()) recorder->SetPaused(false);
  if (eng::GameObject* root = screenRoot.get()) root->SetActive(false);
  eng::LogInfo("Replay closed");
  if (onClosed) onClosed();
}

// Finds recorded wheels that have no Rigidbody of their own. They are matched by the visual's
// instance id and later moved through their transform, since there is no body to pass to
// Physics::ShowPose.
void ReplayScreen::FindParts(const PoseRecording& rec) {
  for (VehicleController* vehicle : eng::FindObjectsOfType<VehicleController>()) {
    for (const WheelJoint& wheel : vehicle->wheels) {
      eng::GameObject* visual = wheel.wheelCollision.get();
      if (!visual || visual->GetComponent<eng::Rigidbody>()) continue;  // a loose wheel is a body
      const int64_t index = rec.FindBody(visual->instanceId());
      if (index < 0) continue;
      Body& b = bodies_[static_cast<size_t>(index)];
      // An entry already matched is left alone, which keeps gone_ at one decrement per entry.
      if (b.body || b.part) continue;
      eng::Transform& t = visual->transform();
      b.part = &t;
      // Kept relative to the parent, so RestoreBodies can put the wheel back whether its vehicle's
      // body is restored before or after it.
      b.partLocalPosition = t.localPosition();
      b.partLocalRotation = t.localRotation();
      b.z = t.position().z;
      --gone_;
    }
  }
}

void ReplayScreen::RestoreBodies() {
  // Nothing was simulated meanwhile: each body's own pose is still the live one.
  for (Body& b : bodies_) {
    if (eng::Transform* t = b.part.get()) {
      t->SetLocalPosition(b.partLocalPosition);
      t->SetLocalRotation(b.partLocalRotation);
    }
    eng::Rigidbody* rb = b.body.get();
    if (!rb) continue;
    Hide(b, false);
    eng::Physics::ShowPose(*rb, rb->position(), rb->rotation());
  }
  bodies_.clear();
}

// Acts only on a change. Showing a body gives each renderer the state it had at Open rather than
// switching all of them on.
void ReplayScreen::Hide(Body& b, bool hidden) {
  if (b.hidden == hidden) return;
  b.hidden = hidden;
  for (size_t i = 0; i < b.renderers.size(); ++i)
    if (eng::Renderer* r = b.renderers[i].get()) r->SetEnabled(hidden ? false : static_cast<bool>(b.rendererWasEnabled[i]));
}

// Shows the cursor's position: looks up each body in the poses of the current step and, when the
// cursor is between steps, of the next one, then blends the two. With a blend of 0.25, an x going
// from 4 to 8 is shown at 5.
void ReplayScreen::ApplyPoses() {
  RunRecorder* recorder = recorder_.get();
  if (!recorder) return;
  const PoseRecording& rec = recorder->recording();
  const int64_t step = cursor_.step();
  const float blend = cursor_.blend();
  shownStep_ = step;
  shownPosition_ = cursor_.position();
  // A step lists only the bodies it has poses for, so indices left from the previous call would
  // point at the wrong poses. -1 means the body is not in that step.
  std::fill(poseA_.begin(), poseA_.end(), -1);
  std::fill(poseB_.begin(), poseB_.end(), -1);
  const std::span<const BodyPose> a = rec.PosesAt(step);
  const std::span<const BodyPose> b = blend > 0 ? rec.PosesAt(step + 1) : std::span<const BodyPose>{};
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].body < poseA_.size()) poseA_[a[i].body] = static_cast<int64_t>(i);
  for (size_t i = 0; i < b.size(); ++i)
    if (b[i].body < poseB_.size()) poseB_[b[i].body] = static_cast<int64_t>(i);
  placed_ = hidden_ = 0;
  for (size_t index = 0; index < bodies_.size(); ++index) {
    Body& body = bodies_[index];
    eng::Rigidbody* rb = body.body.get();
    eng::Transform* part = rb ? nullptr : body.part.get();
    // Neither a live body nor a part: the entry was never matched, or its object has been
    // destroyed since.
    if (!rb && !part) continue;
    if (poseA_[index] < 0) {  // not there at this moment
      if (!rb) continue;      // a part is drawn with its vehicle's body
      Hide(body, true);
      ++hidden_;
      continue;
    }
    if (rb) Hide(body, false);
    const BodyPose& p = a[static_cast<size_t>(poseA_[index])];
    float x = p.x, y = p.y, angle = AngleOf(p);
    // A body missing from the next step stays at its pose in this one, unblended, until the cursor
    // gets there.
    if (poseB_[index] >= 0) {
      const BodyPose& q = b[static_cast<size_t>(poseB_[index])];
      x += (q.x - x) * blend;
      y += (q.y - y) * blend;
      angle += WrapPi(AngleOf(q) - angle) * blend;
    }
    // Bodies come before the parts riding on them in the recording, so a part is placed after
    // the body that carries it.
    if (rb)
      eng::Physics::ShowPose(*rb, {x, y, body.z}, eng::Rz(angle * eng::kRad2Deg));
    else
      part->SetPositionAndRotation({x, y, body.z}, eng::Rz(angle * eng::kRad2Deg));
    ++placed_;
  }
}

// Moves the cursor but places nothing; LateUpdate does that. It stands still during an export,
// which seeks the cursor itself. Time is unscaled, so the game's time scale does not change the
// replay's speed.
void ReplayScreen::Update() {
  if (!open_ || video_) return;
  const float dt = eng::Time::unscaledDeltaTime();
  using eng::Input::KeyCode;
  if (eng::Input::GetKeyDown(KeyCode::Space)) TogglePlay();
  if (eng::Input::GetKeyDown(KeyCode::Backspace)) ToggleReverse();
  if (eng::Input::GetKeyDown(KeyCode::UpArrow) || eng::Input::GetKeyDown(KeyCode::Period)) Faster();
  if (eng::Input::GetKeyDown(KeyCode::DownArrow) || eng::Input::GetKeyDown(KeyCode::Comma)) Slower();
  if (eng::Input::GetKeyDown(KeyCode::RightArrow)) StepBy(1);
  if (eng::Input::GetKeyDown(KeyCode::LeftArrow)) StepBy(-1);
  if (eng::Input::GetKeyDown(KeyCode::F)) FollowAgain();
  if (eng::Input::GetKey(KeyCode::Equals)) Zoom(std::pow(kKeyZoomPerSecond, -dt));
  if (eng::Input::GetKey(KeyCode::Minus)) Zoom(std::pow(kKeyZoomPerSecond, dt));
  ReadPointer();
  // Read after the keys, which may seek: effects_ is then told only of the stretch that Advance
  // played through, not of a jump made by StepBy.
  const double before = cursor_.position();
  cursor_.Advance(dt);
  effects_.SetSpeed(cursor_.playing() ? cursor_.speed() : 0);
  if (RunRecorder* recorder = recorder_.get()) effects_.Moved(recorder->effects(), before, cursor_.position());
  if (messageSeconds_ > 0) {
    messageSeconds_ -= dt;
    if (messageSeconds_ <= 0)
      if (eng::ui::Text* t = messageText.get()) t->gameObject().SetActive(false);
  }
}

void ReplayScreen::LateUpdate() {
  if (!open_) return;
  if (video_) ExportSome();
  // Placed after every Update, so that nothing of the standing game moves the bodies back.
  ApplyPoses();
  // Comes after the poses, because the camera aims at the followed limb's transform where it
  // stands now.
  UpdateCamera(eng::Time::unscaledDeltaTime());
  RefreshControls();
}

void ReplayScreen::ReadPointer() {
  using namespace eng::Input;
  eng::ui::EventSystem* events = eng::ui::EventSystem::TryGet();
  // Two fingers pinch; one finger or the mouse drags the view (where no control is).
  if (touchCount() >= 2) {
    const Touch t0 = GetTouch(0), t1 = GetTouch(1);
    const float span = (t0.position - t1.position).magnitude();
    // Fingers moving from 100 to 200 pixels apart give a factor of 0.5, halving the size and so
    // zooming in. A pinchLast_ of 0 means that no pinch is under way, so its first frame only
    // stores the distance.
    if (pinchLast_ > 0 && span > 1) Zoom(pinchLast_ / span);
    pinchLast_ = span;
    // When one finger of a pinch lifts, the other does not start to drag: that takes a new press.
    dragging_ = false;
    return;
  }
  pinchLast_ = 0;
  if (const float wheel = mouseScrollDelta(); wheel != 0) Zoom(std::pow(kWheelZoomPerNotch, -wheel));
  eng::Vec2 at;
  bool down = false, pressed = false;
  if (touchCount() == 1) {
    const Touch t = GetTouch(0);
    at = t.position;
    down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    pressed = t.phase == TouchPhase::Began;
  } else {
    at = mousePosition();
    down = GetMouseButton(0);
    pressed = GetMouseButtonDown(0);
  }
  // Whether a press drags the view is settled once, when it begins. One that starts on a control
  // never turns into a drag by sliding off it.
  if (pressed) {
    const bool overControl = events && (touchCount() == 1 ? events->IsPointerOverGameObject(GetTouch(0).fingerId)
                                                          : events->IsPointerOverGameObject());
    dragging_ = !overControl && !eng::ui::EventSystem::RaycastTop(at);
    dragLast_ = at;
    return;
  }
  if (!down) {
    dragging_ = false;
    return;
  }
  if (dragging_) {
    Pan(at - dragLast_);
    dragLast_ = at;
  }
}

// Moves the camera a share of the way to its goal, in x and y only. The goal is the followed limb,
// or the camera's position at Open when there is none, plus the user's pan.
void ReplayScreen::UpdateCamera(float dt) {
  eng::Camera* cam = camera_.get();
  if (!cam) return;
  cam->orthographicSize = size_;
  eng::Vec3 goal = cam->transform().position();
  if (eng::Transform* t = follow_.get()) {
    // The stickman in the middle of the view left free above the controls.
    const eng::Vec3 p = t->position();
    // framingLift is a share of the view's height, 2 * size_. With 0.1 and a size of 5 the camera
    // aims 1 unit below the limb, which therefore appears above the middle.
    goal.x = p.x + pan_.x;
    // (A video has no controls over it: the stickman in the middle.)
    goal.y = p.y - (video_ ? 0.f : framingLift) * 2 * size_ + pan_.y;
  } else {
    goal.x = cameraRestore_.x + pan_.x;
    goal.y = cameraRestore_.y + pan_.y;
  }
  eng::Vec3 now = cam->transform().position();
  // The exponential makes the catch-up independent of the frame rate: at a rate of 5, one frame of
  // 0.1 s covers 39% of the gap, and so do two of 0.05 s at 22% of what is left each time. A snap
  // covers all of it, even with a dt of 0.
  const float k = snapCamera_ ? 1.f : 1.f - std::exp(-cameraCatchUp * std::max(0.f, dt));
  snapCamera_ = false;
  now.x += (goal.x - now.x) * k;
  now.y += (goal.y - now.y) * k;
  cam->transform().SetPosition(now);
}

// Compares the cursor with the shown values and rewrites only labels that changed, as it runs
// every frame.
void ReplayScreen::RefreshControls() {
  if (eng::ui::Slider* s = timeline.get()) {
    const float f = static_cast<float>(cursor_.fraction());
    // Without notifying, so that the slider following the cursor is not taken for the user moving
    // it.
    if (s->value() != f) s->SetValueWithoutNotify(f);
  }
  if (shownPlaying_ != cursor_.playing() || shownSpeed_ < 0)
    if (eng::ui::Text* t = playText.get()) t->SetText(cursor_.playing() ? pauseWord : playWord);
  // The label names what a press will do, not the present state: forwardWord while playing in
  // reverse.
  if (shownReverse_ != cursor_.reverse() || shownSpeed_ < 0)
    if (eng::ui::Text* t = directionText.get()) t->SetText(cursor_.reverse() ? forwardWord : reverseWord);
  if (shownSpeed_ != cursor_.speedIndex()) {
    for (size_t i = 0; i < speedMarks.size(); ++i)
      if (eng::ui::Image* img = speedMarks[i].get())
        img->SetColor(static_cast<int>(i) == cursor_.speedIndex() ? speedLit : speedUnlit);
  }
  const double seconds = (cursor_.position() - static_cast<double>(cursor_.firstStep())) * eng::Time::fixedDeltaTime();
  const double total = static_cast<double>(cursor_.lastStep() - cursor_.firstStep()) * eng::Time::fixedDeltaTime();
  // Hundredths are as fine as the text shows, so smaller movements do not rewrite it.
  const auto centis = static_cast<int64_t>(std::floor(seconds * 100));
  if (centis != shownTimeCentis_ || shownSpeed_ != cursor_.speedIndex() || shownReverse_ != cursor_.reverse() ||
      shownPlaying_ != cursor_.playing()) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f / %.2f s", seconds, total);
    if (eng::ui::Text* t = timeText.get()) t->SetText(text);
    const float speed = cursor_.speed();
    // A triangle pointing the way it plays (U+25C0, U+25B6), or two bars while paused (U+275A),
    // then the speed.
    const char* way = !cursor_.playing() ? "\xE2\x9D\x9A\xE2\x9D\x9A " : cursor_.reverse() ? "\xE2\x97\x80 " : "\xE2\x96\xB6 ";
    // Slow speeds are written as a fraction: 0.25 becomes "1/4x", since 1 / 0.25 rounds to 4.
    if (speed < 1)
      std::snprintf(text, sizeof text, "%s1/%dx", way, static_cast<int>(std::lround(1 / speed)));
    else
      std::snprintf(text, sizeof text, "%s%dx", way, static_cast<int>(std::lround(speed)));
    if (eng::ui::Text* t = speedText.get()) t->SetText(text);
    shownTimeCentis_ = centis;
  }
  // Stored last, because several checks above compare against the old values.
  shownSpeed_ = cursor_.speedIndex();
  shownPlaying_ = cursor_.playing();
  shownReverse_ = cursor_.reverse();
}

void ReplayScreen::TogglePlay() {
  if (!open_) return;
  if (cursor_.playing()) {
    cursor_.Pause();
    return;
  }
  // At the end of the way it plays, it starts over from the other end.
  const bool atEnd = cursor_.reverse() ? cursor_.position() <= static_cast<double>(cursor_.firstStep())
                                       : cursor_.position() >= static_cast<double>(cursor_.lastStep());
  if (atEnd)
    cursor_.Seek(static_cast<double>(cursor_.reverse() ? cursor_.lastStep() : cursor_.firstStep()));
  cursor_.Play();
}

void ReplayScreen::ToggleReverse() { cursor_.SetReverse(!cursor_.reverse()); }
void ReplayScreen::SetSpeedIndex(int index) { cursor_.SetSpeedIndex(index); }
void ReplayScreen::Faster() { cursor_.Faster(); }
void ReplayScreen::Slower() { cursor_.Slower(); }

void ReplayScreen::ScrubTo(float fraction) {
  if (!open_) return;
  // The timeline lands on a recorded step: what it shows is a pose the run had.
  cursor_.SeekFraction(fraction);
  cursor_.Seek(std::round(cursor_.position()));
  // Effects still on show belong to the moment just left, and a jump does not play through those
  // in between.
  effects_.Clear();
  ApplyPoses();
}

// Brings bodies, camera and controls to the step within this call instead of waiting for
// LateUpdate. The snap is needed because UpdateCamera(0) would otherwise not move the camera.
void ReplayScreen::ShowStep(int64_t step) {
  if (!open_) return;
  cursor_.Seek(static_cast<double>(step));
  effects_.Clear();
  ApplyPoses();
  snapCamera_ = true;
  UpdateCamera(0);
  RefreshControls();
}

// Pauses first; otherwise the next Advance would carry the cursor off the chosen step.
void ReplayScreen::StepBy(int steps) {
  cursor_.Pause();
  ShowStep(cursor_.step() + steps);
}

void ReplayScreen::FollowAgain() {
  pan_ = {};
  size_ = followSize_;
}

// The camera goes against the drag, so the world stays under the finger: 50 pixels to the right at
// 25 pixels per unit move it 2 units left. pan_ takes the same shift, which keeps UpdateCamera
// from pulling the view back.
void ReplayScreen::Pan(eng::Vec2 screenDelta) {
  eng::Camera* cam = camera_.get();
  if (!cam) return;
  const float perPixel = 1.f / cam->pixelsPerUnit();
  pan_.x -= screenDelta.x * perPixel;
  pan_.y -= screenDelta.y * perPixel;
  // A drag moves the view with the finger at once.
  eng::Vec3 p = cam->transform().position();
  p.x -= screenDelta.x * perPixel;
  p.y -= screenDelta.y * perPixel;
  cam->transform().SetPosition(p);
}

// A factor above 1 shows more of the world. The new size reaches the camera in UpdateCamera. A
// factor that is not finite or not positive is ignored, as clamping would let a NaN through into
// size_.
void ReplayScreen::Zoom(float factor) {
  if (!std::isfinite(factor) || factor <= 0) return;
  size_ = std::clamp(size_ * factor, minCameraSize, maxCameraSize);
}

// Only prepares the export; ExportSome then writes the frames from LateUpdate. The video's size is
// fixed here to the device's present size.
bool ReplayScreen::ExportVideo() {
  eng::RenderDevice* device = eng::RenderDevice::TryGet();
  if (!open_ || video_ || !device || !device->ok()) return false;
  // The first free name in the data folder's replay folder.
  std::string why;
  const std::filesystem::path folder = ReplayFolder(why);
  if (folder.empty()) {
    ShowMessage(videoFailedWord);
    eng::LogError("Replay: no folder for videos (", why, ")");
    return false;
  }
  const std::filesystem::path path = FirstFreeReplayName(folder, ".mp4");
  auto video = std::make_unique<eng::VideoEncoder>();
  if (path.empty() || !video->Open(path, device->width(), device->height(), videoFps)) {
    ShowMessage(videoFailedWord);
    return false;
  }
  // Handed over only once the encoder has opened, so after a failure video_ stays empty and the
  // replay goes on.
  video_ = std::move(video);
  videoPath_ = path.string();
  videoFrame_ = 0;
  const double steps = static_cast<double>(cursor_.lastStep() - cursor_.firstStep());
  // The extra one is the frame at time 0. For example, 502 steps of 0.02 s at 30 frames per second
  // make 301.2, so 302 frames, the last at about step 501.7, still inside the recording.
  videoFrames_ = static_cast<int64_t>(std::floor(steps * eng::Time::fixedDeltaTime() * videoFps)) + 1;
  positionBeforeVideo_ = cursor_.position();
  cursor_.Pause();
  effects_.Clear();
  if (eng::GameObject* root = screenRoot.get()) {
    auto* hider = root->GetComponent<eng::ui::CanvasGroup>();
    if (!hider) hider = &root->AddComponent<eng::ui::CanvasGroup>();
    uiHider_ = hider;
  }
  eng::LogInfo("Replay: exporting ", videoFrames_, " frames to ", videoPath_);
  return true;
}

// Writes up to videoFramesPerUpdate frames per call, so the game keeps running between batches.
// When the last frame is in or one fails, it finishes or abandons the file and puts the cursor
// back where it was.
void ReplayScreen::ExportSome() {
  eng::RenderDevice* device = eng::RenderDevice::TryGet();
  eng::ui::CanvasGroup* hider = uiHider_.get();
  if (hider) hider->alpha = 0;  // the video shows the world and the HUD as played, not these controls
  bool ok = device && device->ok();
  // With steps of 0.02 s and 30 frames per second this is about 1.67, so many frames fall between
  // two steps and show blended poses.
  const double stepsPerFrame = 1.0 / (eng::Time::fixedDeltaTime() * videoFps);
  for (int n = 0; ok && n < videoFramesPerUpdate && videoFrame_ < videoFrames_; ++n, ++videoFrame_) {
    cursor_.Seek(static_cast<double>(cursor_.firstStep()) + static_cast<double>(videoFrame_) * stepsPerFrame);
    ApplyPoses();
    // The first frame starts right on the goal. After that the camera catches up by the video's
    // frame time, not the real time an export takes, so its motion does not depend on the
    // machine's speed.
    snapCamera_ = videoFrame_ == 0;
    UpdateCamera(1.f / static_cast<float>(videoFps));
    if (device->drawing()) device->Render();  // the frame as it is now (a capture draws it otherwise)
    SDL_Surface* shot = device->CaptureFrame();
    // The encoder was opened for one size, so a capture of another size, as after a window resize,
    // ends the export as failed.
    ok = shot && shot->w == video_->width() && shot->h == video_->height() &&
         video_->AddFrame(shot->pixels, shot->pitch);
    if (shot) SDL_FreeSurface(shot);
  }
  if (hider) hider->alpha = 1;
  if (ok && videoFrame_ < videoFrames_) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %d %%", exportingWord.c_str(),
                  static_cast<int>(100 * videoFrame_ / std::max<int64_t>(1, videoFrames_)));
    ShowMessage(text);
    return;
  }
  ok = ok && video_->Finish();
  if (!ok) video_->Abandon();
  // Reset before LateUpdate goes on to the camera, which then frames the view for the controls
  // again.
  video_.reset();
  cursor_.Seek(positionBeforeVideo_);
  ApplyPoses();
  if (ok) {
    // Set only for a finished video, so a failed export leaves the previous path in place.
    lastVideo_ = videoPath_;
    eng::LogInfo("Replay: video saved to ", videoPath_);
    ShowMessage(videoSavedWord + " " + videoPath_);
  } else {
    eng::LogError("Replay: the video ", videoPath_, " could not be written (a frame of another size, or the encoder)");
    ShowMessage(videoFailedWord);
  }
}

void ReplayScreen::ShowMessage(const std::string& text) {
  eng::ui::Text* t = messageText.get();
  if (!t) return;
  t->SetText(text);
  t->gameObject().SetActive(true);
  // Counted down in Update, which is idle during an export: the progress text therefore stays up
  // throughout, and the closing message gets its full time afterwards.
  messageSeconds_ = kMessageSeconds;
}

}  // namespace sh::replay
