/*
 * Feeds key, mouse, wheel, touch and quit input to the engine and checks what the Input queries
 * report frame by frame. Input arrives either through the Script calls or as real SDL events
 * pushed on the queue, and in both cases a test runs Frame before it reads the result. Down and up
 * edges, wheel turns and button events last for one frame, while held state persists until a
 * release. Each test starts with a new engine and an emptied SDL queue.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"

namespace eng::test {
namespace {

using Input::KeyCode;
using Input::TouchPhase;

class InputTest : public ::testing::Test {
 protected:
  // The flush comes last, so events queued while the engine and the input system were starting
  // can't leak into the first frame of a test.
  void SetUp() override {
    engine_ = std::make_unique<Engine>();
    InputSystem::Get();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { engine_.reset(); }
  void Frame() { engine_->Frame(); }
  // SDL copies the event into its queue, so a local is enough. The type and the state field are
  // set to agree, as they do in a real key event.
  static void PushKey(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  std::unique_ptr<Engine> engine_;
};

// The field order matches the braces in KeyEdges and in the expected tables; changing it would
// silently swap the meanings.
struct Edges {
  bool down, held, up;
};
Edges KeyEdges(KeyCode k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }

TEST_F(InputTest, KeyIsDownOnlyInTheFrameItWentDownAndUpInTheFrameItWasReleased) {
  Input::ScriptKey(KeyCode::Space, true);
  // The key is scripted once, before two frames: the first reads it as down and held, the second
  // as held only.
  const Edges expected[] = {{true, true, false}, {false, true, false}};
  for (auto e : expected) {
    Frame();
    auto got = KeyEdges(KeyCode::Space);
    EXPECT_EQ(got.down, e.down);
    EXPECT_EQ(got.held, e.held);
    EXPECT_EQ(got.up, e.up);
  }
  Input::ScriptKey(KeyCode::Space, false);
  Frame();
  auto released = KeyEdges(KeyCode::Space);
  EXPECT_FALSE(released.down);
  EXPECT_FALSE(released.held);
  EXPECT_TRUE(released.up);
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, TapWithinOneFrameReadsAsDownAndUp) {
  PushKey(SDLK_RETURN, true);
  // Both events are queued before the frame. Held shows the final state, which is released, so
  // only the two edges reveal that the tap took place.
  PushKey(SDLK_RETURN, false);
  Frame();
  auto e = KeyEdges(KeyCode::Return);
  EXPECT_TRUE(e.down);
  EXPECT_FALSE(e.held);
  EXPECT_TRUE(e.up);
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
}

TEST_F(InputTest, PhoneBackKeyReadsAsEscape) {
  // SDL reports the Android back button with this key code.
  PushKey(SDLK_AC_BACK, true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  PushKey(SDLK_AC_BACK, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, HorizontalAxisFromArrowsAndAD) {
  struct Case {
    std::vector<KeyCode> held;
    float axis;
  };
  // Opposite sides cancel: A with RightArrow is -1 + 1 = 0. Two keys for the same side count once,
  // so LeftArrow with A is -1 and not -2.
  const Case cases[] = {
      {{}, 0},
      {{KeyCode::LeftArrow}, -1},
      {{KeyCode::RightArrow}, 1},
      {{KeyCode::A}, -1},
      {{KeyCode::D}, 1},
      {{KeyCode::A, KeyCode::RightArrow}, 0},
      {{KeyCode::LeftArrow, KeyCode::A}, -1},
      {{KeyCode::W}, 0},
  };
  for (const auto& c : cases) {
    // Scripted keys stay down until changed. Without this, LeftArrow from the second case would
    // still be held in the third and cancel RightArrow to 0.
    Input::ClearScript();
    for (KeyCode k : c.held) Input::ScriptKey(k, true);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), c.axis) << "keys held: " << c.held.size();
  }
  // D is held throughout the checks below, so the zeros come from the unknown axis name and the
  // absent keyboard, not from idle keys.
  Input::ScriptKey(KeyCode::D, true);
  Frame();
  EXPECT_EQ(Input::GetAxis("Unknown"), 0);
  Input::SetKeyboardPresent(false);
  EXPECT_FALSE(Input::keyboardPresent());
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(InputTest, ScriptedPointerIsTheLeftMouseButtonAtAScreenPoint) {
  // Scripted points are already in the coordinates that mousePosition returns, so no vertical flip
  // is expected here.
  Input::ScriptPointer({100, 50}, true);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::mousePosition(), (Vec2{100, 50}));
  EXPECT_EQ(Input::touchCount(), 0);
  Input::ScriptPointer({120, 60}, false);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), (Vec2{120, 60}));
}

TEST_F(InputTest, ScriptedTouchGoesThroughItsPhases) {
  Input::ScriptTouch(3, {10, 10}, true);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // GetTouch takes a position in the list, not a finger id: finger 3 is found at index 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::ScriptTouch(3, {30, 15}, true);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The change since the previous frame: 30 - 10 = 20 and 15 - 10 = 5.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{20, 5}));
  Input::ScriptTouch(3, {30, 15}, false);
  Frame();
  // A lifted finger stays listed for one more frame so that its Ended phase can be read, and is
  // gone in the next.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  // Out of range reads as a default touch, not a crash.
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(-1).fingerId, 0);
}

TEST_F(InputTest, RealFingerPositionsArePixelsFromTheBottomLeft) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window, counted from the top left. The y axis
  // is flipped on reading: 1 - 0.25 = 0.75, or 450 pixels up on a screen 600 high.
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.25f;  // a quarter from the top
  SDL_PushEvent(&e);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  Input::Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(t.position.x, 0.25f * static_cast<float>(Input::screenWidth()));
  EXPECT_FLOAT_EQ(t.position.y, 0.75f * static_cast<float>(Input::screenHeight()));
  // The same event is sent again with only its type changed, so the finger id still matches the
  // touch that began.
  e.type = SDL_FINGERUP;
  SDL_PushEvent(&e);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, WheelTurnsAreSummedForTheFrameTheyCameIn) {
  // Two notches away, one flipped device's notch (read the other way), and a scripted half notch.
  for (auto [y, flipped] : {std::pair{1, false}, std::pair{1, false}, std::pair{1, true}}) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    // The whole and the precise amounts are both set to the same value, so the test doesn't depend
    // on which one is read.
    e.wheel.preciseY = static_cast<float>(y);
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
  }
  Input::ScriptScroll(0.5f);
  Frame();
  // 1 + 1 - 1 + 0.5 = 1.5: real and scripted turns go into one sum.
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 1.5f);
  Frame();
  EXPECT_EQ(Input::mouseScrollDelta(), 0.f) << "a turn counts in one frame only";
}

TEST_F(InputTest, QuitEventAsksTheEngineToQuit) {
  EXPECT_FALSE(engine_->quitRequested());
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  Frame();
  // The request is a flag to be read after the frame; Frame itself returns normally.
  EXPECT_TRUE(engine_->quitRequested());
}

TEST_F(InputTest, ScreenSizeFollowsTheOutput) {
  RenderDevice* d = RenderDevice::Get();
  // An assertion that stops the test here, because the pointer is used on the next line.
  ASSERT_NE(d, nullptr);
  d->SetSize(800, 600);
  // No frame is run after SetSize, so the new size has to be visible at once.
  EXPECT_EQ(Input::screenWidth(), 800);
  EXPECT_EQ(Input::screenHeight(), 600);
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// Takes x and y as SDL counts them, with y from the top, so callers compare against the screen
// height minus y.
void PushButton(bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

// Letting go of one control and pressing another within one frame (a quick pointer, or a
// frame held up by the renderer) is a release and a new press, each where it happened.
TEST(MouseButtons, AReleaseAndAPressWithinOneFrameAreBothSeenInTheirOrder) {
  Engine engine;
  InputSystem::Get();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  const float h = static_cast<float>(Input::screenHeight());
  // This press gets a frame of its own, so the button is already held when the release and the new
  // press arrive together.
  PushButton(true, 1100, 600);
  engine.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  PushButton(false, 1100, 600);
  PushButton(true, 150, 600);
  engine.Frame();
  // The button ends the frame held, with both edges set. The flags alone can't tell which came
  // first; the event list below can.
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  const auto& events = Input::mouseButtonEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_FALSE(events[0].pressed);
  // The release keeps its own position even though the pointer ended the frame elsewhere. With a
  // height of 720, y = 600 from the top would read as 120.
  EXPECT_EQ(events[0].position, (Vec2{1100, h - 600}));
  EXPECT_TRUE(events[1].pressed);
  EXPECT_EQ(events[1].position, (Vec2{150, h - 600}));
  engine.Frame();
  // The list and the edges are cleared with the new frame, but the second press is still held.
  EXPECT_TRUE(Input::mouseButtonEvents().empty());
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace eng::test
