/*
 * Turns SDL's event queue and scripted input into per-frame key, mouse and touch state. Events and
 * scripts write into one shared State, and FrameBegin then settles it once per frame: real events
 * are polled, button events and scroll move from the incoming to the frame side, each switch
 * advances, and the touch list is rebuilt. The query functions in namespace Input read that
 * settled result, so between two FrameBegin calls keys, buttons and touches give the same answers.
 * Script calls made between frames show up at the next FrameBegin, except the scripted pointer
 * position, which applies at once.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <array>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace eng {

namespace {

using Input::KeyCode;
using Input::Touch;
using Input::TouchPhase;

// Count is the last enumerator, so this is the number of codes before it, with None taking slot 0.
constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kButtonCount = 3;
// Real fingers are keyed apart from scripted ones.
constexpr int64_t kRealFinger = int64_t{1} << 40;

// The three range checks rely on KeyCode listing A..Z, Alpha0..Alpha9 and F1..F12 without gaps and
// in SDL's order: SDLK_c is SDLK_a + 2 and so becomes A + 2, which is C. Reordering or inserting
// codes inside those runs breaks the mapping. Keys not listed give None, which FrameBegin drops.
KeyCode FromSDL(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back key
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    default: return KeyCode::None;
  }
}

// SDL numbers left, middle, right as 1, 2, 3, while here right is 1 and middle is 2, so
// subtracting one would swap them. Other buttons give -1.
int ButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// A held/down/up triple fed by real events and by scripts.
struct Switch {
  // The two sources are kept apart so that letting go of one does not release the other: with both
  // set, clearing scripted leaves held true.
  bool real = false, scripted = false;
  bool held = false, down = false, up = false;
  bool downEvent = false, upEvent = false;  // a press or release seen this frame
  bool releasedThenPressed = false;         // a release and then a new press within this frame
  // The test has to come before real is overwritten: upEvent with real false means that a release
  // came earlier in this same frame.
  void Press() {
    if (upEvent && !real) releasedThenPressed = true;
    real = true;
    downEvent = true;
  }
  void Release() {
    real = false;
    upEvent = true;
  }
  // Run once per frame, after polling, because it consumes the event flags. A tap between two
  // frames has was and held false but both event flags set, so down and up are both true for that
  // frame while held stays false. A release and new press while held has was and held true, and
  // only releasedThenPressed makes down and up true.
  void Advance() {
    bool was = held;
    held = real || scripted;
    // A tap within one frame counts too, and so does letting go and pressing again in one.
    down = (!was && (held || downEvent)) || (was && held && releasedThenPressed);
    up = (!held && (was || (downEvent && upEvent))) || (was && held && releasedThenPressed);
    downEvent = upEvent = releasedThenPressed = false;
  }
};

}  // namespace

struct InputSystem::State {
  std::array<Switch, kKeyCount> keys{};
  std::array<Switch, kButtonCount> buttons{};
  Vec2 realMouse;
  // Wheel turns: those of the events being read (and scripted), and the last frame's.
  float incomingScroll = 0, frameScroll = 0;
  // While set, the scripted point hides the real mouse, whose position is still tracked for when
  // ClearScript switches back.
  bool mouseScripted = false;
  Vec2 scriptedMouse;
  bool mouseSeen = false;  // a mouse moved or pressed a button here, or a script pointed
  bool keyboard =
#if defined(__ANDROID__)
      false;
#else
      true;
#endif

  // Touches by finger id: the position seen now, at the last frame, and what happened.
  struct Finger {
    Vec2 position, lastPosition;
    bool down = false;         // currently touching
    bool began = false;        // went down since the last frame
    bool ended = false;        // lifted since the last frame
    // Set by ClearScript alone, for scripted fingers that were still down.
    bool canceled = false;
    bool fromScript = false;
  };
  // Being an ordered map, it yields touches by ascending id, not in order of landing; scripted ids
  // are below kRealFinger and so come first.
  std::map<int64_t, Finger> fingers;
  std::vector<Touch> touches;  // this frame's, built in FrameBegin

  // Mouse presses and releases in the order they came: those of the events being read, and
  // those of the last frame (what Input::mouseButtonEvents() reports).
  std::vector<Input::MouseButtonEvent> incomingButtons, frameButtons;

  Vec2 mouse() const { return mouseScripted ? scriptedMouse : realMouse; }
};

// Creates the module when the engine has none yet, so any query or script call through S() may
// attach it.
InputSystem& InputSystem::Get() {
  Engine& e = Engine::Get();
  if (auto* m = e.GetModule<InputSystem>()) return *m;
  return e.AddModule<InputSystem>();
}

// Unlike Get, this attaches nothing and gives null when there is no engine or no input module.
InputSystem* InputSystem::TryGet() {
  Engine* e = Engine::TryGet();
  return e ? e->GetModule<InputSystem>() : nullptr;
}

InputSystem::InputSystem() : state_(std::make_unique<State>()) {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) LogWarning("Input: no SDL events: ", SDL_GetError());
}

InputSystem::~InputSystem() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

void InputSystem::FrameBegin() {
  State& s = *state_;
  // SDL's window y runs downwards, so positions are flipped with the height: at h = 720 a mouse y
  // of 100 becomes 620.
  const float h = static_cast<float>(Input::screenHeight());
  const float w = static_cast<float>(Input::screenWidth());
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        Engine::Get().RequestQuit();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (ev.key.repeat) break;
        KeyCode k = FromSDL(ev.key.keysym.sym);
        if (k == KeyCode::None) break;
        auto& sw = s.keys[static_cast<size_t>(k)];
        if (ev.type == SDL_KEYDOWN) sw.Press(); else sw.Release();
        break;
      }
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // touches are read as touches
        s.realMouse = {static_cast<float>(ev.motion.x), h - static_cast<float>(ev.motion.y)};
        s.mouseSeen = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // SDL also synthesises mouse events from touches. Without this check a tap would press
        // button 0 as well and make mousePresent true on a phone.
        if (ev.button.which == SDL_TOUCH_MOUSEID) break;
        int b = ButtonIndex(ev.button.button);
        s.realMouse = {static_cast<float>(ev.button.x), h - static_cast<float>(ev.button.y)};
        s.mouseSeen = true;
        // Extra buttons still move the pointer and mark the mouse as seen, but have no switch and
        // leave no button event.
        if (b < 0) break;
        const bool pressed = ev.type == SDL_MOUSEBUTTONDOWN;
        if (pressed) s.buttons[static_cast<size_t>(b)].Press();
        else s.buttons[static_cast<size_t>(b)].Release();
        s.incomingButtons.push_back({b, pressed, s.realMouse});
        break;
      }
      case SDL_MOUSEWHEEL: {
        // The precise value keeps fractions of a notch; the whole-number one serves when it is
        // zero. A flipped direction is negated, so -1 flipped counts as +1.
        const float turn = ev.wheel.preciseY != 0 ? ev.wheel.preciseY : static_cast<float>(ev.wheel.y);
        s.incomingScroll += ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -turn : turn;
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger coordinates are fractions of the window: with w = 1280 and h = 720, (0.5, 0.25)
        // becomes (640, 540).
        Vec2 p{ev.tfinger.x * w, h - ev.tfinger.y * h};
        // The mask keeps 31 bits of SDL's id, so that taking kRealFinger off again below leaves a
        // value that fits Touch::fingerId.
        auto& f = s.fingers[kRealFinger + (static_cast<int64_t>(ev.tfinger.fingerId) & 0x7fffffff)];
        if (ev.type == SDL_FINGERDOWN) {
          f = {};
          f.began = true;
          f.down = true;
          f.lastPosition = p;
        } else if (ev.type == SDL_FINGERUP) {
          f.down = false;
          f.ended = true;
        }
        f.position = p;
        break;
      }
      default:
        break;
    }
  }

  // Scripted events were queued before this poll, so they precede the real ones of the same frame.
  // The vector handed out by mouseButtonEvents() is refilled here, so a caller holding the
  // reference sees its contents change each frame.
  s.frameButtons.swap(s.incomingButtons);
  s.incomingButtons.clear();
  s.frameScroll = s.incomingScroll;
  s.incomingScroll = 0;
  for (auto& k : s.keys) k.Advance();
  for (auto& b : s.buttons) b.Advance();

  s.touches.clear();
  for (auto& [id, f] : s.fingers) {
    Touch t;
    t.fingerId = static_cast<int>(id >= kRealFinger ? id - kRealFinger : id);
    t.position = f.position;
    // A finger that lands and moves before the frame is read has a position different from
    // lastPosition, yet its first delta is zero.
    t.deltaPosition = f.began ? Vec2{} : f.position - f.lastPosition;
    // The order is a priority: a finger that moved and lifted in one frame is reported as Ended,
    // still with its delta.
    if (f.canceled) t.phase = TouchPhase::Canceled;
    else if (f.ended) t.phase = TouchPhase::Ended;
    else if (f.began) t.phase = TouchPhase::Began;
    else if (t.deltaPosition.sqrMagnitude() > 0) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    s.touches.push_back(t);
  }
  // Fingers reported as ended are gone from the next frame on.
  for (auto it = s.fingers.begin(); it != s.fingers.end();) {
    if (it->second.ended || it->second.canceled) {
      it = s.fingers.erase(it);
    } else {
      // Has to follow the building of touches, which reads both values; from here the next frame's
      // delta is measured.
      it->second.began = false;
      it->second.lastPosition = it->second.position;
      ++it;
    }
  }
}

namespace Input {

namespace {
InputSystem::State& S() { return InputSystem::Get().state(); }
// None and out-of-range codes share a switch that is never pressed, so callers need no check of
// their own.
const Switch& Key(KeyCode k) {
  static const Switch none;
  int i = static_cast<int>(k);
  if (i <= 0 || i >= kKeyCount) return none;
  return S().keys[static_cast<size_t>(i)];
}
const Switch& Button(int b) {
  static const Switch none;
  if (b < 0 || b >= kButtonCount) return none;
  return S().buttons[static_cast<size_t>(b)];
}
// Opposite directions cancel to 0, and two keys for the same direction still count as one, so the
// result is -1, 0 or 1.
float Pair(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
  float v = 0;
  if (GetKey(neg1) || GetKey(neg2)) v -= 1;
  if (GetKey(pos1) || GetKey(pos2)) v += 1;
  return v;
}
}  // namespace

bool GetKey(KeyCode key) { return Key(key).held; }
bool GetKeyDown(KeyCode key) { return Key(key).down; }
bool GetKeyUp(KeyCode key) { return Key(key).up; }
// Looks at held state only, mouse buttons included; touches do not count.
bool anyKey() {
  for (auto& k : S().keys)
    if (k.held) return true;
  for (auto& b : S().buttons)
    if (b.held) return true;
  return false;
}

bool GetMouseButton(int button) { return Button(button).held; }
bool GetMouseButtonDown(int button) { return Button(button).down; }
bool GetMouseButtonUp(int button) { return Button(button).up; }
Vec2 mousePosition() { return S().mouse(); }
bool mousePresent() { return S().mouseSeen; }
const std::vector<MouseButtonEvent>& mouseButtonEvents() { return S().frameButtons; }
float mouseScrollDelta() { return S().frameScroll; }

float GetAxis(std::string_view name) {
  // Only the axes depend on this flag; GetKey goes on reporting the same keys without a keyboard.
  if (!keyboardPresent()) return 0;
  if (name == "Horizontal") return Pair(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
  if (name == "Vertical") return Pair(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
  return 0;
}

int touchCount() { return static_cast<int>(S().touches.size()); }
Touch GetTouch(int index) {
  auto& t = S().touches;
  // The default Touch has finger id 0 and phase Began, so it can't be told from a real one by its
  // phase; compare the index with touchCount() first.
  if (index < 0 || index >= static_cast<int>(t.size())) return {};
  return t[static_cast<size_t>(index)];
}

bool keyboardPresent() { return S().keyboard; }
void SetKeyboardPresent(bool present) { S().keyboard = present; }

int screenWidth() {
  // With no working render device the default size is used, so headless runs still have a
  // coordinate space.
  auto* d = RenderDevice::TryGet();
  return d && d->ok() ? d->width() : RenderDevice::kDefaultWidth;
}
int screenHeight() {
  auto* d = RenderDevice::TryGet();
  return d && d->ok() ? d->height() : RenderDevice::kDefaultHeight;
}

void ScriptKey(KeyCode key, bool held) {
  int i = static_cast<int>(key);
  if (i <= 0 || i >= kKeyCount) return;
  S().keys[static_cast<size_t>(i)].scripted = held;
}

void ScriptPointer(Vec2 screenPosition, bool pressed) {
  auto& s = S();
  s.mouseScripted = true;
  s.mouseSeen = true;
  s.scriptedMouse = screenPosition;
  // Compared before the flag changes, so repeated calls with the same pressed value move the
  // pointer without queuing further button events.
  if (s.buttons[0].scripted != pressed) s.incomingButtons.push_back({0, pressed, screenPosition});
  s.buttons[0].scripted = pressed;
}

void ScriptScroll(float notches) { S().incomingScroll += notches; }

void ScriptTouch(int fingerId, Vec2 screenPosition, bool down) {
  auto& s = S();
  auto it = s.fingers.find(fingerId);
  if (down) {
    // A finger whose end is still waiting to be reported starts afresh as a new touch; one still
    // down only moves.
    if (it == s.fingers.end() || it->second.ended || it->second.canceled) {
      auto& f = s.fingers[fingerId];
      f = {};
      f.began = true;
      f.down = true;
      f.fromScript = true;
      f.lastPosition = screenPosition;
      f.position = screenPosition;
    } else {
      it->second.position = screenPosition;
    }
  } else if (it != s.fingers.end() && it->second.down) {
    it->second.position = screenPosition;
    it->second.down = false;
    it->second.ended = true;
  }
}

void ClearScript() {
  auto& s = S();
  for (auto& k : s.keys) k.scripted = false;
  // Queued before the flags are cleared, since the scripted flag tells whether a release is due;
  // it happens at the last scripted point.
  if (s.buttons[0].scripted) s.incomingButtons.push_back({0, false, s.scriptedMouse});
  for (auto& b : s.buttons) b.scripted = false;
  s.mouseScripted = false;
  for (auto& [id, f] : s.fingers)
    if (f.fromScript && f.down) {
      f.down = false;
      f.canceled = true;
    }
}

}  // namespace Input
}  // namespace eng
