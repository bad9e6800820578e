/*
 * Checks the conversion between screen and canvas positions, the input event lists, and the
 * handler that closes the current window on the back key. Events are triggered directly on the
 * manager, while the key test scripts a key and steps frames so that the press travels through the
 * input system. A close handler is used up by one call and has to be registered again for the
 * next.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "game/InputManager.h"
#include "game/KeyEventHandler.h"

using namespace eng;
using sh::InputManager;
using sh::KeyEventHandler;

namespace {

// It is both a component and a close handler, so destroying its object also ends the handler the
// key code was given.
struct Window : Component, sh::ICloseEventHandler {
  int closed = 0;
  void CloseEvent() override { ++closed; }
};

}  // namespace

TEST(InputManager, ConvertsBetweenScreenAndCanvasThroughTheScenesScaler) {
  Engine engine;
  engine.AddModule<RenderDevice>(true, 1920, 1080);
  auto& scaler = CreateObject("canvas").AddComponent<ui::CanvasScaler>();
  // The modifier is reference over screen size: 960 / 1920 and 540 / 1080 both give 0.5, so screen
  // x 1000 becomes canvas x 500. Screen and scaler must be set up before the first conversion,
  // which fixes the value.
  scaler.referenceResolution = {960, 540};
  auto& input = InputManager::instance();
  EXPECT_EQ(input.canvasToScreenModifier(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(input.GetCanvasPositionFromScreenPosition({1000, 600}), Vec2(500, 300));
  EXPECT_EQ(input.GetScreenPositionFromCanvasPosition({500, 300}), Vec2(1000, 600));
  EXPECT_EQ(input.defaultCanvasScaler(), &scaler);

  // Computed once: a later change of the screen is not seen.
  RenderDevice::Get()->SetSize(960, 540);
  EXPECT_EQ(input.canvasToScreenModifier(), Vec2(0.5f, 0.5f));
}

TEST(InputManager, EventListsRunTheirHandlersInOrder) {
  Engine engine;
  auto& input = InputManager::instance();
  input.TriggerJumpInputEvent({});  // none subscribed: nothing happens
  std::vector<float> seen;
  input.OnJumpInputEvent += [&](sh::JumpEventParams p) { seen.push_back(p.jumpForce); };
  input.OnJumpInputEvent += [&](sh::JumpEventParams p) { seen.push_back(p.jumpForce * 10); };
  input.OnRunStartInputEvent += [&](sh::RunStartEventParams p) { seen.push_back(p.runForce); };
  // Run-jump shares the parameter type of jump but has its own list; the minus sign would reveal a
  // mix-up.
  input.OnRunJumpInputEvent += [&](sh::JumpEventParams p) { seen.push_back(-p.jumpForce); };
  input.TriggerJumpInputEvent({{1, 0}, 2});
  input.TriggerRunStartInputEvent({5});
  input.TriggerRunJumpInputEvent({{0, 1}, 3});
  // Force 2 passes both jump handlers as 2 and 2 * 10 = 20, then come 5 and -3.
  EXPECT_EQ(seen, (std::vector<float>{2, 20, 5, -3}));
}

TEST(KeyEventHandler, BackKeyClosesTheRegisteredWindowOnce) {
  Engine engine;
  InputSystem::Get();
  KeyEventHandler& keys = KeyEventHandler::instance();
  EXPECT_EQ(keys.gameObject().name(), "KeyEventsHandler");
  EXPECT_TRUE(engine.IsPersistent(keys.gameObject()));
  EXPECT_EQ(&KeyEventHandler::instance(), &keys);

  auto& window = CreateObject("dialog").AddComponent<Window>();
  keys.SetCloseEventHandler(&window);
  keys.FireCloseEvent();
  // The first call cleared the handler, so this one finds nothing to close.
  keys.FireCloseEvent();
  EXPECT_EQ(window.closed, 1);

  // Through the back key (Escape), going down once.
  keys.SetCloseEventHandler(&window);
  Input::ScriptKey(Input::KeyCode::Escape, true);
  engine.Frame();
  engine.Frame();  // still held: no new press
  // Releasing the key must not fire either; the total stays at 1 + 1 = 2.
  Input::ScriptKey(Input::KeyCode::Escape, false);
  engine.Frame();
  EXPECT_EQ(window.closed, 2);
  EXPECT_EQ(keys.currentCloseHandler(), nullptr);
}

TEST(KeyEventHandler, DestroyedWindowIsNotCalledAndHandlerIsRemadeAfterDestruction) {
  Engine engine;
  KeyEventHandler& keys = KeyEventHandler::instance();
  auto& window = CreateObject("dialog").AddComponent<Window>();
  keys.SetCloseEventHandler(&window);
  Destroy(&window.gameObject());
  engine.Frame();
  EXPECT_EQ(keys.currentCloseHandler(), nullptr);
  keys.FireCloseEvent();  // nothing to call

  Destroy(&keys.gameObject());
  engine.Frame();
  // The old reference is dead by now, so the handler has to be fetched again.
  KeyEventHandler& again = KeyEventHandler::instance();
  EXPECT_TRUE(again.alive());
}
