#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

namespace {

// The live, enabled components of an object that implement I (collected before any call, so a
// handler may change the object).
template <class I>
std::vector<Ref<Component>> HandlersOn(GameObject* go) {
  std::vector<Ref<Component>> out;
  if (!go || !go->activeInHierarchy() || go->destroying()) return out;
  for (const auto& c : go->components())
    if (dynamic_cast<I*>(c.get()) && c->enabled() && !c->destroying()) out.emplace_back(c.get());
  return out;
}

template <class I>
GameObject* HandlerObject(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (!HandlersOn<I>(&t->gameObject()).empty()) return &t->gameObject();
  return nullptr;
}

template <class I, class F>
bool Execute(GameObject* go, F&& call) {
  auto handlers = HandlersOn<I>(go);
  for (auto& h : handlers)
    if (Component* c = h.get())
      if (c->isActiveAndEnabled()) call(*dynamic_cast<I*>(c));
  return !handlers.empty();
}

std::vector<GameObject*> Chain(GameObject* hit) {
  std::vector<GameObject*> chain;
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) chain.push_back(&t->gameObject());
  return chain;
}

uint64_t Bits(float f) {
  uint32_t u;  // the float's bits (no std::bit_cast: the web build's library lacks it)
  std::memcpy(&u, &f, sizeof u);
  return u;
}
uint64_t Bits(Vec2 v) { return Bits(v.x) << 32 | Bits(v.y); }

// A 64-bit digest of a sequence of values (each step a full avalanche of the state).
struct Digest {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  void Add(uint64_t v) {
    uint64_t z = h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    h = z ^ (z >> 31);
  }
};

// Adds what a trace reads of one component; true when it is a canvas. The engine's own UI
// types are told by their exact type (nothing derives from them), graphics by a cast.
bool AddComponentState(const Component& c, Digest& out) {
  out.Add(c.instanceId() << 2 | (c.enabled() ? 1u : 0u) | (c.destroying() ? 2u : 0u));
  const std::type_info& type = typeid(c);
  if (type == typeid(RectTransform)) {
    auto& rt = static_cast<const RectTransform&>(c);
    for (Vec2 v : {rt.anchorMin, rt.anchorMax, rt.pivot, rt.sizeDelta}) out.Add(Bits(v));
  } else if (type == typeid(Canvas)) {
    return true;
  } else if (type == typeid(CanvasGroup)) {
    out.Add(static_cast<const CanvasGroup&>(c).blocksRaycasts);
  } else if (auto* g = dynamic_cast<const Graphic*>(&c)) {
    out.Add(g->raycastTarget);
  }
  return false;
}

// What a trace reads at a node of a canvas and below it: the walk of Canvas::Collect, and the
// local poses and rectangles RectTransform takes from the chain up to the canvas.
void AddTraceState(const Transform& t, bool isRoot, Digest& out) {
  const GameObject& go = t.gameObject();
  out.Add(go.instanceId() << 1 | (go.activeSelf() ? 1 : 0));
  if (!go.activeSelf()) return;
  out.Add(t.version());
  bool canvas = false;
  for (const auto& c : go.components()) canvas |= AddComponentState(*c, out);
  if (!isRoot && canvas) return;  // traced as a canvas of its own
  out.Add(t.children().size());
  for (const Transform* child : t.children()) AddTraceState(*child, false, out);
}

}  // namespace

EventSystem& EventSystem::Get() {
  Engine& e = Engine::Get();
  InputSystem::Get();
  if (auto* m = e.GetModule<EventSystem>()) return *m;
  return e.AddModule<EventSystem>();
}

EventSystem* EventSystem::TryGet() {
  Engine* e = Engine::TryGet();
  return e ? e->GetModule<EventSystem>() : nullptr;
}

void EventSystem::FrameBegin() { Process(); }

bool EventSystem::MouseTraceUnchanged(Vec2 position) {
  Digest now;
  now.Add(static_cast<uint64_t>(ScreenWidth()) << 32 | static_cast<uint32_t>(ScreenHeight()));
  now.Add(Bits(position));
  for (Canvas* canvas : Canvas::SortedCanvases()) {
    // Its order among the canvases and its scale (what its scaler makes of the screen).
    now.Add(static_cast<uint64_t>(static_cast<uint32_t>(canvas->sortingOrder())) << 32 | Bits(canvas->scaleFactor()));
    // The objects above the canvas: their groups block raycasts, and hovering walks up to them.
    for (const Transform* t = canvas->transform().parent(); t; t = t->parent()) {
      now.Add(t->gameObject().instanceId());
      if (auto* group = t->gameObject().GetComponent<CanvasGroup>()) AddComponentState(*group, now);
    }
    AddTraceState(canvas->transform(), true, now);
  }
  const bool same = traced_ && now.h == traceDigest_;
  traceDigest_ = now.h;
  traced_ = true;
  return same;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 p) {
  std::vector<Graphic*> hits;
  auto canvases = Canvas::SortedCanvases();
  std::vector<Canvas::Element> elements;
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    elements.clear();
    (*it)->Collect(elements);
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
      if (!e->graphic->raycastTarget || !e->blocksRaycasts) continue;
      if (e->graphic->Raycast(p)) hits.push_back(e->graphic);
    }
  }
  return hits;
}

Graphic* EventSystem::RaycastTop(Vec2 p) {
  auto hits = RaycastAll(p);
  return hits.empty() ? nullptr : hits.front();
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
  for (auto& p : pointers_)
    if (p.data.pointerId == id) return p;
  pointers_.push_back({});
  pointers_.back().data.pointerId = id;
  return pointers_.back();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (auto& p : pointers_)
    if (p.data.pointerId == pointerId) return static_cast<bool>(p.data.pointerEnter);
  return false;
}

bool EventSystem::IsAnyPointerOverGameObject() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](auto& p) { return static_cast<bool>(p.data.pointerEnter); });
}

void EventSystem::Hover(PointerEventData& d, GameObject* hit) {
  std::vector<GameObject*> now = Chain(hit);
  auto inNow = [&](GameObject* g) { return std::find(now.begin(), now.end(), g) != now.end(); };
  auto old = d.hovered;
  for (auto& o : old)  // innermost first
    if (GameObject* g = o.get(); g && !inNow(g)) Execute<IPointerExitHandler>(g, [&](auto& h) { h.OnPointerExit(d); });
  d.pointerEnter = hit;
  for (GameObject* g : now) {
    bool was = std::any_of(old.begin(), old.end(), [&](auto& o) { return o.get() == g; });
    if (!was) Execute<IPointerEnterHandler>(g, [&](auto& h) { h.OnPointerEnter(d); });
  }
  d.hovered.clear();
  for (GameObject* g : now) d.hovered.emplace_back(g);
}

void EventSystem::Press(PointerEventData& d, GameObject* hit) {
  d.pressPosition = d.position;
  d.delta = {};
  d.eligibleForClick = true;
  d.dragging = false;
  d.useDragThreshold = true;
  d.rawPointerPress = hit;
  GameObject* down = HandlerObject<IPointerDownHandler>(hit);
  if (down) Execute<IPointerDownHandler>(down, [&](auto& h) { h.OnPointerDown(d); });
  d.pointerPress = down ? down : HandlerObject<IPointerClickHandler>(hit);
  d.pointerDrag = HandlerObject<IDragHandler>(hit);
  if (GameObject* drag = d.pointerDrag.get())
    Execute<IInitializePotentialDragHandler>(drag, [&](auto& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(PointerEventData& d) {
  GameObject* drag = d.pointerDrag.get();
  if (!drag) return;
  if (!d.dragging) {
    float moved = (d.position - d.pressPosition).magnitude();
    if (d.useDragThreshold && moved < dragThreshold) return;
    if (!d.useDragThreshold && moved <= 0 && d.delta.sqrMagnitude() <= 0) return;
    d.dragging = true;
    Execute<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(d); });
    // A drag taken by another object ends the press of the pressed one.
    if (GameObject* press = d.pointerPress.get(); press && press != drag) {
      Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(d); });
      d.eligibleForClick = false;
      d.pointerPress.reset();
    }
  }
  if (d.dragging && d.delta.sqrMagnitude() > 0 && (drag = d.pointerDrag.get())) Execute<IDragHandler>(drag, [&](auto& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerEventData& d, GameObject* hit) {
  GameObject* press = d.pointerPress.get();
  if (press) Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(d); });
  GameObject* clickTarget = HandlerObject<IPointerClickHandler>(hit);
  if (press && press == clickTarget && d.eligibleForClick) {
    ++d.clickCount;
    Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(d); });
  }
  if (d.dragging)
    if (GameObject* drag = d.pointerDrag.get()) Execute<IEndDragHandler>(drag, [&](auto& h) { h.OnEndDrag(d); });
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress.reset();
  d.rawPointerPress.reset();
  d.pointerDrag.reset();
}

void EventSystem::Process() {
  processedFrame_ = Time::frameCount();
  auto objectAt = [](Vec2 p) -> GameObject* {
    Graphic* g = RaycastTop(p);
    return g ? &g->gameObject() : nullptr;
  };

  const int touches = Input::touchCount();
  for (int i = 0; i < touches; ++i) {
    Input::Touch t = Input::GetTouch(i);
    Pointer& p = PointerFor(t.fingerId);
    PointerEventData& d = p.data;
    d.button = 0;
    d.delta = t.phase == Input::TouchPhase::Began ? Vec2{} : t.position - d.position;
    d.position = t.position;
    GameObject* hit = objectAt(t.position);
    switch (t.phase) {
      case Input::TouchPhase::Began:
        Hover(d, hit);
        Press(d, hit);
        p.seen = true;
        break;
      case Input::TouchPhase::Moved:
      case Input::TouchPhase::Stationary:
        Hover(d, hit);
        if (!p.seen) {
          Press(d, hit);
          p.seen = true;
        }
        Move(d);
        break;
      case Input::TouchPhase::Ended:
      case Input::TouchPhase::Canceled:
        if (!p.seen) {  // down and up within one frame
          Hover(d, hit);
          Press(d, hit);
        }
        Move(d);
        Release(d, hit);
        Hover(d, nullptr);  // a lifted finger leaves what it touched
        p.seen = false;
        break;
    }
  }
  // Fingers no longer reported are gone.
  pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                 [&](Pointer& p) {
                                   if (p.data.pointerId == PointerEventData::kMousePointer) return false;
                                   for (int i = 0; i < touches; ++i)
                                     if (Input::GetTouch(i).fingerId == p.data.pointerId) return !p.seen;
                                   return true;
                                 }),
                  pointers_.end());
  if (touches > 0) return;  // a touch screen's fingers are not also the mouse
  if (!Input::mousePresent()) return;  // no mouse has shown itself yet: nothing is hovered

  Pointer& m = PointerFor(PointerEventData::kMousePointer);
  PointerEventData& d = m.data;
  d.button = 0;
  auto moveTo = [&](Vec2 pos) {
    d.delta = pos - d.position;
    d.position = pos;
  };
  // Presses and releases of the left button in the order they came, each where it happened: a
  // release on one control and a press on another within one frame are both delivered.
  const bool buttonEvents = !Input::mouseButtonEvents().empty();
  for (const Input::MouseButtonEvent& e : Input::mouseButtonEvents()) {
    if (e.button != 0) continue;
    moveTo(e.position);
    GameObject* hit = objectAt(e.position);
    Hover(d, hit);
    if (e.pressed) {
      if (d.pointerPress || d.pointerDrag) Release(d, hit);  // a release that was never reported
      Press(d, hit);
    } else {
      Move(d);
      Release(d, hit);
    }
  }
  moveTo(Input::mousePosition());
  // A still mouse over an unchanged UI hovers what it hovered: the trace is skipped.
  if (!MouseTraceUnchanged(d.position) || buttonEvents) Hover(d, objectAt(d.position));
  if (Input::GetMouseButton(0)) Move(d);
}

}  // namespace eng::ui
