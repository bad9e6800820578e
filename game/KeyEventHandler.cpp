/*
 * Keeps at most one close handler and calls it once when Escape goes down, from Update through
 * FireCloseEvent.
 */
#include "game/KeyEventHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace sh {

eng::Ref<KeyEventHandler> KeyEventHandler::_instance;

KeyEventHandler& KeyEventHandler::instance() {
  if (KeyEventHandler* live = _instance.get()) return *live;
  eng::GameObject& object = eng::CreateObject("KeyEventsHandler");
  eng::DontDestroyOnLoad(object);
  KeyEventHandler& handler = object.AddComponent<KeyEventHandler>();
  _instance = &handler;
  return handler;
}

void KeyEventHandler::SetCloseEventHandler(ICloseEventHandler* handler) {
  // The old registration goes first, so a null or refused handler leaves none behind.
  handlerObject_.reset();
  handler_ = nullptr;
  if (!handler) return;
  // The interface itself is not an engine object; the cast finds the object behind it, whose
  // lifetime the reference can follow.
  auto* object = dynamic_cast<eng::Object*>(handler);
  if (!object) {
    eng::LogWarning("Close handler refused: it is not a scene object");
    return;
  }
  handlerObject_ = object;
  handler_ = handler;
}

ICloseEventHandler* KeyEventHandler::currentCloseHandler() const { return handlerObject_ ? handler_ : nullptr; }

void KeyEventHandler::FireCloseEvent() {
  ICloseEventHandler* handler = currentCloseHandler();
  if (!handler) return;
  handler->CloseEvent();
  // Runs after CloseEvent, so a handler registered during that call is cleared as well.
  SetCloseEventHandler(nullptr);
}

void KeyEventHandler::Update() {
  if (eng::Input::GetKeyDown(eng::Input::KeyCode::Escape)) FireCloseEvent();
}

}  // namespace sh
