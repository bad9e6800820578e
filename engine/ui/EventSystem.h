#pragma once
// Pointer events for the UI. Each frame (after input is polled) the mouse and every touch are
// cast against the graphics of all canvases, top canvas and topmost element first; the first
// raycast target hit is the element under the pointer. Components that implement the handler
// interfaces below receive the events: enter and exit along the hovered object and its
// ancestors; down, up, click and drag on the nearest object (the hit one or an ancestor) with a
// component that handles that event.
//
// Order for one press: down on press; up, then click (when released over the pressed object)
// on release; a finger also gets exit when it lifts. A pointer that leaves a pressed element
// gets exit there and enter elsewhere while the pressed element still gets the up.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace eng::ui {

class Graphic;

struct PointerEventData {
  static constexpr int kMousePointer = -1;
  int pointerId = kMousePointer;  // -1 the mouse, otherwise the finger id
  int button = 0;                 // mouse button (0 for touches)
  Vec2 position;                  // screen pixels, origin bottom-left
  Vec2 delta;
  Vec2 pressPosition;
  Ref<GameObject> pointerEnter;     // the object under the pointer (hit)
  Ref<GameObject> pointerPress;     // the object that took the press
  Ref<GameObject> rawPointerPress;  // the object hit when pressed
  Ref<GameObject> pointerDrag;      // the object taking drags
  bool dragging = false;
  // Drags begin only after the pointer moved `dragThreshold` pixels; a drag handler can switch
  // that off for its press in OnInitializePotentialDrag (sliders follow at once).
  bool useDragThreshold = true;
  bool eligibleForClick = false;
  int clickCount = 0;
  std::vector<Ref<GameObject>> hovered;  // the entered objects, innermost first
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IInitializePotentialDragHandler { virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };

class EventSystem : public EngineModule {
 public:
  // Movement in pixels after a press before a drag begins.
  float dragThreshold = 10;

  // The running engine's event system; attaches itself (and input) on first use. Every canvas
  // attaches it when it is enabled, so a scene of canvases takes the mouse and fingers as built.
  static EventSystem& Get();
  static EventSystem* TryGet();

  int order() const override { return -90; }  // right after input
  void FrameBegin() override;

  // Whether the pointer (the mouse, or with an id that finger) is over a raycast target.
  bool IsPointerOverGameObject(int pointerId = PointerEventData::kMousePointer) const;
  // Whether any pointer (mouse or finger) is over a raycast target.
  bool IsAnyPointerOverGameObject() const;

  // The topmost raycast target at a screen point (null when none), and every hit, top first.
  static Graphic* RaycastTop(Vec2 screenPoint);
  static std::vector<Graphic*> RaycastAll(Vec2 screenPoint);

  // Processes pointers now (tests can call it after scripting input; normally per frame).
  void Process();

 private:
  struct Pointer {
    PointerEventData data;
    bool seen = false;
  };
  Pointer& PointerFor(int id);
  void Hover(PointerEventData& d, GameObject* hit);
  void Press(PointerEventData& d, GameObject* hit);
  void Release(PointerEventData& d, GameObject* hit);
  void Move(PointerEventData& d);
  // Whether a trace at the mouse would find what the last one found: the mouse has not moved
  // and nothing a trace reads (canvases, their elements' rectangles, flags and order, the
  // screen) changed since. Records the present state for the next call.
  bool MouseTraceUnchanged(Vec2 position);

  std::vector<Pointer> pointers_;
  int64_t processedFrame_ = -1;
  // A digest of what the last mouse trace read and where it was made.
  uint64_t traceDigest_ = 0;
  bool traced_ = false;
};

}  // namespace eng::ui
