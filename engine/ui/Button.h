#pragma once
// A clickable control: a press released over it runs `onClick` (when interactable). Handlers
// wired with the scene go in with AddPersistentListener; onClick.RemoveAllListeners() removes
// only those added while running.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;

  void OnPointerClick(PointerEventData& data) override;
  // Runs the click as a press would (when active and interactable).
  void Press();
};

}  // namespace eng::ui
