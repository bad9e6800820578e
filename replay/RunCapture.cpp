/*
 * Turns live input into change events, scripts such events back, and sums up a run's state for
 * comparison. The recorder remembers the last state it saw of keys and pointer and appends only
 * differences, while fingers are taken from the phase the engine reports. The player walks its
 * list with one cursor that never goes back, so events must be in ascending frame order. The
 * outcome joins the run's statistics with a hash over the bodies' poses.
 */
#include "replay/RunCapture.h"

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameController.h"
#include "game/RaceStatsManager.h"
#include "stickman/StickmanPlayer.h"

namespace sh::replay {
namespace {

// FNV-1a over the bits of the values.
struct Hash {
  uint64_t value = 1469598103934665603ull;
  // Hashes the exact bits, so the smallest difference counts and 0.0 differs from -0.0. Shifting
  // takes the low byte first whatever the machine's byte order.
  void Add(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      value ^= (bits >> (8 * i)) & 0xffu;
      value *= 1099511628211ull;
    }
  }
};

}  // namespace

void InputRecorder::Capture(int64_t frame, std::vector<InputEvent>& out) {
  using eng::Input::KeyCode;
  // Key value 0 is not polled. Since held_ starts all false, a key already down at the first call
  // is recorded as a press.
  for (size_t k = 1; k < held_.size(); ++k) {
    const bool now = eng::Input::GetKey(static_cast<KeyCode>(k));
    if (now == held_[k]) continue;
    held_[k] = now;
    InputEvent e;
    e.frame = frame;
    e.kind = InputEvent::Kind::key;
    e.key = static_cast<int>(k);
    e.down = now;
    out.push_back(e);
  }
  const bool down = eng::Input::GetMouseButton(0);
  const eng::Vec2 at = eng::Input::mousePosition();
  // The pointer counts while pressed, and where it was let go.
  if (down != pointerDown_ || (down && (at.x != pointerAt_.x || at.y != pointerAt_.y))) {
    InputEvent e;
    e.frame = frame;
    e.kind = InputEvent::Kind::pointer;
    e.x = at.x;
    e.y = at.y;
    e.down = down;
    out.push_back(e);
    pointerDown_ = down;
    pointerAt_ = at;
  }
  // Every finger that went down, moved or lifted in this frame (a finger held still adds nothing).
  for (int i = 0; i < eng::Input::touchCount(); ++i) {
    const eng::Input::Touch t = eng::Input::GetTouch(i);
    InputEvent e;
    switch (t.phase) {
      case eng::Input::TouchPhase::Began: e.touch = InputEvent::TouchPhase::down; break;
      case eng::Input::TouchPhase::Moved: e.touch = InputEvent::TouchPhase::move; break;
      case eng::Input::TouchPhase::Ended:
      case eng::Input::TouchPhase::Canceled: e.touch = InputEvent::TouchPhase::up; break;
      // Continues the loop over the fingers, so no event is pushed.
      case eng::Input::TouchPhase::Stationary: continue;
    }
    e.frame = frame;
    e.kind = InputEvent::Kind::touch;
    e.finger = t.fingerId;
    e.x = t.position.x;
    e.y = t.position.y;
    e.down = e.touch != InputEvent::TouchPhase::up;
    out.push_back(e);
  }
}

void InputPlayer::Apply(int64_t frame) {
  // With events at frames 3, 3 and 5, Apply(4) scripts the first two and Apply(5) the third: a
  // skipped frame's events come late but are not lost.
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const InputEvent& e = events_[next_++];
    switch (e.kind) {
      case InputEvent::Kind::key:
        eng::Input::ScriptKey(static_cast<eng::Input::KeyCode>(e.key), e.down);
        break;
      case InputEvent::Kind::pointer:
        eng::Input::ScriptPointer({e.x, e.y}, e.down);
        break;
      case InputEvent::Kind::touch:
        eng::Input::ScriptTouch(e.finger, {e.x, e.y}, e.touch != InputEvent::TouchPhase::up);
        break;
    }
  }
}

RunOutcome CaptureOutcome(int64_t frame) {
  RunOutcome o;
  o.frame = frame;
  GameController* game = GameController::instance.get();
  // Without an ended run the statistics keep their defaults and only position and poses are filled
  // in.
  if (game && game->finishedRuns() > 0 && RaceStatsManager::instance) {
    const RaceStats& s = RaceStatsManager::instance->currentRaceStats;
    o.finished = true;
    o.airTime = s.airTime;
    o.maxHeight = s.maxHeight;
    o.maxDistance = s.maxDistance;
    o.fracturesCount = s.fracturesCount;
    o.totalMoneyEarned = s.totalMoneyEarned;
  }
  if (game && game->player) {
    const eng::Vec3 p = game->player->transform().position();
    o.playerX = p.x;
    o.playerY = p.y;
  }
  Hash hash;
  // The hash depends on the order in which the bodies are listed, so equal poses in another order
  // give another value.
  for (eng::Rigidbody* body : eng::FindObjectsOfType<eng::Rigidbody>()) {
    const eng::Vec3 p = body->position();
    const eng::Quat q = body->rotation();
    hash.Add(p.x);
    hash.Add(p.y);
    hash.Add(q.z);
    hash.Add(q.w);
    ++o.bodies;
  }
  o.poseHash = hash.value;
  return o;
}

}  // namespace sh::replay
