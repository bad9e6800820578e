#pragma once
// Keyboard, mouse and touch input, polled once per frame before anything else runs.
//
// The InputSystem module takes SDL's events in FrameBegin (order -100, before physics, game
// code and the UI event system); SDL_QUIT asks the engine to quit. "Down" and "up" are true for
// the one frame in which the change was seen. Positions are pixels with the origin at the
// bottom-left of the output (y up), the same space as a camera's screen points.
//
// Headless runs (tests, autoplay) script input: a scripted key is held until released again,
// a scripted pointer is the left mouse button pressed (or released) at a point, a scripted touch
// a finger that goes down, moves and lifts.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace eng::Input {

enum class KeyCode {
  None = 0,
  Backspace, Tab, Return, Escape, Space, Delete,
  UpArrow, DownArrow, RightArrow, LeftArrow,
  Insert, Home, End, PageUp, PageDown,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Minus, Equals, Comma, Period, Slash,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// Keys. The device's back key (Android) reads as Escape.
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
bool anyKey();

// Mouse buttons: 0 left, 1 right, 2 middle.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vec2 mousePosition();  // pixels, origin bottom-left
// True once a mouse has moved or pressed a button (or a script pointed). Before that there is no
// pointer anywhere: a phone has none, and a headless run never moves one.
bool mousePresent();

// The presses and releases of the mouse buttons seen for this frame, in the order they came,
// each where it happened: a release on one control and a press on another within one frame
// are two events (GetMouseButton then reads held throughout).
struct MouseButtonEvent {
  int button = 0;
  bool pressed = false;
  Vec2 position;
};
const std::vector<MouseButtonEvent>& mouseButtonEvents();
// How far the mouse wheel turned in this frame, in notches (positive away from the user).
float mouseScrollDelta();

// "Horizontal": left/right arrows and A/D; "Vertical": up/down arrows and W/S; -1..1, unsmoothed
// (0 for other names, and without a keyboard).
float GetAxis(std::string_view name);

// Touches of this frame (ended and cancelled ones are reported for one frame).
int touchCount();
Touch GetTouch(int index);  // a default Touch for an index out of range

// True on desktops; tests can pretend to be a phone (the keyboard axis then reads 0).
bool keyboardPresent();
void SetKeyboardPresent(bool present);
int screenWidth();
int screenHeight();

// Scripted input for tests and autoplay: held keys and pointer presses at screen points.
void ScriptKey(KeyCode key, bool held);
void ScriptPointer(Vec2 screenPosition, bool pressed);
void ScriptTouch(int fingerId, Vec2 screenPosition, bool down);
// A turn of the mouse wheel seen in the next frame (notches, positive away from the user).
void ScriptScroll(float notches);
// Releases every scripted key and the scripted pointer.
void ClearScript();

}  // namespace eng::Input

namespace eng {

class InputSystem : public EngineModule {
 public:
  // The running engine's input; attaches itself on first use.
  static InputSystem& Get();
  static InputSystem* TryGet();

  InputSystem();
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  int order() const override { return -100; }
  void FrameBegin() override;

  struct State;
  State& state() { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

}  // namespace eng
