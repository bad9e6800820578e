#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "tests/ui/UiFixture.h"

namespace eng::test {
namespace {

using ui::EventSystem;
using ui::PointerEventData;

// Writes every pointer event it receives into a shared log as "name:event" (a button that
// keeps its pointer state handles these five).
class Recorder : public Component,
                 public ui::IPointerDownHandler,
                 public ui::IPointerUpHandler,
                 public ui::IPointerClickHandler,
                 public ui::IPointerEnterHandler,
                 public ui::IPointerExitHandler {
 public:
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }

 protected:
  void Add(const std::string& e) { log_->push_back(name() + ":" + e); }
  std::vector<std::string>* log_;
};

// Also takes drags (a scrolling carousel).
class DragRecorder : public Recorder, public ui::IBeginDragHandler, public ui::IDragHandler, public ui::IEndDragHandler {
 public:
  using Recorder::Recorder;
  void OnBeginDrag(PointerEventData&) override { Add("begin-drag"); }
  void OnDrag(PointerEventData& d) override { Add("drag " + std::to_string(static_cast<int>(d.delta.x))); }
  void OnEndDrag(PointerEventData&) override { Add("end-drag"); }
};

class Events : public UiFixture {
 protected:
  void Pointer(Vec2 at, bool pressed) {
    Input::ScriptPointer(at, pressed);
    engine_->Frame();
  }
  std::vector<std::string> log;
};

TEST_F(Events, TopmostRaycastTargetIsHit) {
  auto& a = MakeImage("A", canvas_->transform(), {0, 0}, {200, 200});
  auto& b = MakeImage("B", canvas_->transform(), {50, 0}, {200, 200});
  const Vec2 overlap = Screen({20, 0}), onlyA = Screen({-90, 0}), outside = Screen({400, 0});
  auto top = [](Vec2 p) { return EventSystem::RaycastTop(p); };

  EXPECT_EQ(top(overlap), &b) << "the later sibling draws on top";
  EXPECT_EQ(top(onlyA), &a);
  EXPECT_EQ(top(outside), nullptr);

  b.raycastTarget = false;
  EXPECT_EQ(top(overlap), &a) << "a graphic that is no raycast target lets the pointer through";
  b.raycastTarget = true;

  b.gameObject().AddComponent<ui::CanvasGroup>().blocksRaycasts = false;
  EXPECT_EQ(top(overlap), &a) << "a canvas group can stop its subtree from taking hits";
  b.gameObject().GetComponent<ui::CanvasGroup>()->blocksRaycasts = true;

  b.gameObject().SetActive(false);
  EXPECT_EQ(top(overlap), &a) << "inactive elements are not hit";
  b.gameObject().SetActive(true);

  // A canvas with a higher sorting order is on top of the other, whatever the creation order.
  ui::Canvas& low = MakeCanvas("Low", -5);
  auto& c = MakeImage("C", low.transform(), {20, 0}, {50, 50});
  EXPECT_EQ(top(overlap), &b);
  low.SetSortingOrder(5);
  EXPECT_EQ(top(overlap), &c);
  EXPECT_EQ(EventSystem::RaycastAll(overlap).size(), 3u);
}

TEST_F(Events, PressSlidingOffAndBackOnStillClicks) {
  auto& img = MakeImage("btn", canvas_->transform(), {0, 0}, {200, 100});
  img.gameObject().AddComponent<Recorder>(&log);
  Pointer(Screen({0, 0}), false);
  Pointer(Screen({0, 0}), true);
  Pointer(Screen({300, 0}), true);
  Pointer(Screen({10, 0}), true);
  Pointer(Screen({10, 0}), false);
  const std::vector<std::string> expected = {"btn:enter", "btn:down", "btn:exit", "btn:enter", "btn:up", "btn:click"};
  EXPECT_EQ(log, expected);
}

TEST_F(Events, ReleaseAwayFromThePressedElementSendsUpButNoClick) {
  auto& img = MakeImage("btn", canvas_->transform(), {0, 0}, {200, 100});
  img.gameObject().AddComponent<Recorder>(&log);
  auto& other = MakeImage("other", canvas_->transform(), {400, 0}, {200, 100});
  other.gameObject().AddComponent<Recorder>(&log);
  Pointer(Screen({0, 0}), true);
  Pointer(Screen({400, 0}), true);
  Pointer(Screen({400, 0}), false);
  const std::vector<std::string> expected = {"btn:enter", "btn:down", "btn:exit", "other:enter", "btn:up"};
  EXPECT_EQ(log, expected);
}

TEST_F(Events, EventsGoToTheNearestAncestorThatHandlesThem) {
  auto& panel = MakeImage("panel", canvas_->transform(), {0, 0}, {400, 400});
  panel.gameObject().AddComponent<Recorder>(&log);
  auto& label = MakeImage("label", panel.transform(), {0, 0}, {100, 50});  // no handler of its own
  (void)label;
  Pointer(Screen({0, 0}), true);
  Pointer(Screen({0, 0}), false);
  const std::vector<std::string> expected = {"panel:enter", "panel:down", "panel:up", "panel:click"};
  EXPECT_EQ(log, expected);
  // Moving from the child onto the bare parent does not re-enter the parent.
  log.clear();
  Pointer(Screen({150, 150}), false);
  EXPECT_TRUE(log.empty());
  Pointer(Screen({600, 0}), false);
  EXPECT_EQ(log, std::vector<std::string>{"panel:exit"});
}

TEST_F(Events, FingerEntersOnTouchAndExitsWhenLifted) {
  auto& img = MakeImage("btn", canvas_->transform(), {0, 0}, {200, 100});
  img.gameObject().AddComponent<Recorder>(&log);
  auto& es = EventSystem::Get();
  Input::ScriptTouch(0, Screen({0, 0}), true);
  engine_->Frame();
  EXPECT_TRUE(es.IsPointerOverGameObject(0));
  EXPECT_TRUE(es.IsAnyPointerOverGameObject());
  Input::ScriptTouch(0, Screen({0, 0}), false);
  engine_->Frame();
  const std::vector<std::string> expected = {"btn:enter", "btn:down", "btn:up", "btn:click", "btn:exit"};
  EXPECT_EQ(log, expected);
  engine_->Frame();
  EXPECT_FALSE(es.IsPointerOverGameObject(0));
}

// The mouse stands still while the UI changes under it: every change that moves, hides or
// covers the element is seen (exit), and so is its undoing (enter); a press still lands.
TEST_F(Events, StillPointerSeesTheUiChangeUnderIt) {
  GameObject& panel = CreateObject("panel", &canvas_->transform());
  ui::RectTransform::Of(panel).Stretch();
  auto& cover = MakeImage("cover", canvas_->transform(), {80, 0}, {60, 60});
  cover.gameObject().SetActive(false);
  auto& img = MakeImage("btn", panel.transform(), {0, 0}, {200, 100});
  img.gameObject().AddComponent<Recorder>(&log);
  auto& rt = img.rectTransform();
  auto* scaler = canvas_->gameObject().GetComponent<ui::CanvasScaler>();
  ui::Canvas& top = MakeCanvas("Top", 5);
  MakeImage("topCover", top.transform(), {0, 0}, {400, 400});
  top.gameObject().SetActive(false);
  const Vec2 at = Screen({80, 0});  // inside the button, off its centre

  Pointer(at, false);
  Pointer(at, false);
  ASSERT_EQ(log, std::vector<std::string>{"btn:enter"});

  struct Change {
    const char* what;
    std::function<void()> apply, undo;
    bool hearsExit = true;  // an inactive object hears nothing, but is left all the same
  };
  const std::vector<Change> changes = {
      {"the element moves", [&] { rt.SetAnchoredPosition({300, 0}); }, [&] { rt.SetAnchoredPosition({0, 0}); }},
      {"its parent moves", [&] { panel.transform().SetLocalPosition({0, 300, 0}); },
       [&] { panel.transform().SetLocalPosition({0, 0, 0}); }},
      {"it shrinks", [&] { rt.sizeDelta = {20, 20}; }, [&] { rt.sizeDelta = {200, 100}; }},
      {"its pivot moves", [&] { rt.pivot = {1, 0.5f}; }, [&] { rt.pivot = {0.5f, 0.5f}; }},
      {"it stops being a raycast target", [&] { img.raycastTarget = false; }, [&] { img.raycastTarget = true; }},
      {"it is deactivated", [&] { img.gameObject().SetActive(false); }, [&] { img.gameObject().SetActive(true); },
       false},
      {"its graphic is disabled", [&] { img.SetEnabled(false); }, [&] { img.SetEnabled(true); }},
      {"a group stops it taking hits", [&] { img.gameObject().AddComponent<ui::CanvasGroup>().blocksRaycasts = false; },
       [&] { img.gameObject().GetComponent<ui::CanvasGroup>()->blocksRaycasts = true; }},
      {"the canvas scale changes",
       [&] {
         scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ConstantPixelSize;
         scaler->scaleFactor = 0.2f;
       },
       [&] { scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize; }},
      {"a sibling comes on top", [&] { cover.gameObject().SetActive(true); },
       [&] { cover.gameObject().SetActive(false); }},
      {"a higher canvas covers it", [&] { top.gameObject().SetActive(true); },
       [&] { top.gameObject().SetActive(false); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    log.clear();
    c.apply();
    Pointer(at, false);
    Pointer(at, false);
    EXPECT_EQ(log, c.hearsExit ? std::vector<std::string>{"btn:exit"} : std::vector<std::string>{});
    log.clear();
    c.undo();
    Pointer(at, false);
    EXPECT_EQ(log, std::vector<std::string>{"btn:enter"});
  }

  log.clear();
  Pointer(at, true);
  Pointer(at, false);
  Pointer(Screen({300, 0}), false);
  const std::vector<std::string> expected = {"btn:down", "btn:up", "btn:click", "btn:exit"};
  EXPECT_EQ(log, expected);
}

TEST_F(Events, PointerOverUiFollowsTheMouse) {
  MakeImage("panel", canvas_->transform(), {0, 0}, {200, 100});
  auto& es = EventSystem::Get();
  Pointer(Screen({0, 0}), false);
  EXPECT_TRUE(es.IsPointerOverGameObject());
  Pointer(Screen({300, 0}), false);
  EXPECT_FALSE(es.IsPointerOverGameObject());
}

// Until a mouse shows itself (moves, presses, or a script points) there is no pointer: an element
// in the corner where the mouse position starts out is not hovered by a headless run or a phone.
TEST_F(Events, NoMouseHoversNothingUntilItShowsItself) {
  auto& corner = MakeImage("corner", canvas_->transform(), {0, 0}, {4000, 4000});
  corner.gameObject().AddComponent<Recorder>(&log);
  auto& es = EventSystem::Get();
  engine_->RunFrames(3);
  EXPECT_FALSE(es.IsPointerOverGameObject());
  EXPECT_TRUE(log.empty());
  Pointer(Screen({0, 0}), false);
  EXPECT_TRUE(es.IsPointerOverGameObject());
  EXPECT_EQ(log, std::vector<std::string>{"corner:enter"});
}

TEST_F(Events, DragBeginsPastTheThresholdAndEndsOnRelease) {
  auto& img = MakeImage("knob", canvas_->transform(), {0, 0}, {400, 400});
  img.gameObject().AddComponent<DragRecorder>(&log);
  Pointer(Screen({0, 0}), true);
  Pointer(Screen({5, 0}), true);   // under the threshold: no drag yet
  Pointer(Screen({20, 0}), true);  // past it
  Pointer(Screen({30, 0}), true);
  Pointer(Screen({30, 0}), false);
  const std::vector<std::string> expected = {"knob:enter", "knob:down", "knob:begin-drag", "knob:drag 15",
                                             "knob:drag 10", "knob:up", "knob:click", "knob:end-drag"};
  EXPECT_EQ(log, expected);
}

TEST_F(Events, HandlerDestroyingItsObjectDuringAnEventIsSafe) {
  auto& img = MakeImage("btn", canvas_->transform(), {0, 0}, {200, 100});
  struct SelfDestruct : Component, ui::IPointerDownHandler {
    void OnPointerDown(PointerEventData&) override { Destroy(&gameObject()); }
  };
  img.gameObject().AddComponent<SelfDestruct>();
  img.gameObject().AddComponent<Recorder>(&log);
  Pointer(Screen({0, 0}), true);
  Pointer(Screen({0, 0}), false);  // the object is gone: no up, no click, no crash
  EXPECT_EQ(log, (std::vector<std::string>{"btn:enter", "btn:down"}));
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// The game builds canvases and nothing else: the canvas itself must bring the event system, so
// that mouse events from SDL (a real window) reach its buttons. Tests elsewhere attach the
// event system by hand, which hid that it was never there in the game.
TEST(CanvasPointers, SdlMouseEventsReachAButtonWithoutAnEventSystemSetUpByHand) {
  Engine engine;
  ASSERT_NE(RenderDevice::Get(), nullptr);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  GameObject& canvasObject = CreateObject("Canvas");
  ui::RectTransform::Of(canvasObject);
  canvasObject.AddComponent<ui::Canvas>();
  canvasObject.AddComponent<ui::CanvasScaler>();
  GameObject& buttonObject = CreateObject("Button", &canvasObject.transform());
  ui::RectTransform::Of(buttonObject).Set({1, 0}, {1, 0}, {1, 0}, {-40, 40}, {200, 120});
  buttonObject.AddComponent<ui::Image>();
  int clicks = 0;
  buttonObject.AddComponent<ui::Button>().onClick.AddListener([&] { ++clicks; });
  engine.Frame();

  // SDL's window coordinates run top-down; the button sits 40 px from the bottom-right corner.
  const int x = RenderDevice::kDefaultWidth - 140, y = RenderDevice::kDefaultHeight - 100;
  auto push = [&](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  };
  push(SDL_MOUSEMOTION);
  push(SDL_MOUSEBUTTONDOWN);
  engine.Frame();
  EXPECT_TRUE(ui::EventSystem::TryGet() && ui::EventSystem::TryGet()->IsPointerOverGameObject());
  push(SDL_MOUSEBUTTONUP);
  engine.Frame();
  EXPECT_EQ(clicks, 1);
  // A press and release within one frame (a quick click) counts too.
  push(SDL_MOUSEBUTTONDOWN);
  push(SDL_MOUSEBUTTONUP);
  engine.Frame();
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace eng::test
