#pragma once
// The device's back key (read as Escape) closes the registered window. A window that wants to
// close on the back key registers itself each time it opens; the key closes it once.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace sh {

class ICloseEventHandler {
 public:
  virtual ~ICloseEventHandler() = default;
  virtual void CloseEvent() = 0;
};

class KeyEventHandler : public eng::Component {
 public:
  // The handler; on first use (or after it was destroyed) a persistent object
  // "KeyEventsHandler" carrying one is made.
  static KeyEventHandler& instance();

  // Replaces the registered handler; null clears it. Handlers are scene objects (windows): one
  // that is destroyed reads as cleared.
  void SetCloseEventHandler(ICloseEventHandler* handler);
  ICloseEventHandler* currentCloseHandler() const;
  // Calls the registered handler's CloseEvent() and clears the registration.
  void FireCloseEvent();

  void Update() override;

 private:
  static eng::Ref<KeyEventHandler> _instance;
  eng::Ref<eng::Object> handlerObject_;
  ICloseEventHandler* handler_ = nullptr;  // valid while handlerObject_ lives
};

}  // namespace sh
