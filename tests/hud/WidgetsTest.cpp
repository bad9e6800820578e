/*
 * Drives on-screen buttons, a dialog and a stored on/off switch with simulated pointer and key
 * input, then checks widget state, the order of the handlers that ran and the text shown. Widgets
 * builds a canvas for each test and MakeButton hangs a button on it; Dialog adds a dialog wired by
 * hand under that same canvas. Input is sent first and results are read afterwards, and the dialog
 * tests call SettleFades before they look at what is active. Handlers write into local vectors or
 * counters, so a test can compare exactly what ran and in which order.
 */
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/hud/HudFixture.h"
#include "ui/BloodSwitchButton.h"
#include "ui/CustomButton.h"
#include "ui/DialogWindow.h"

namespace hudtest {
namespace {

using sh::CustomButton;
using sh::CustomButtonPressureState;
using sh::CustomButtonState;

class Widgets : public HudFixture {
 protected:
  void SetUp() override {
    // The base set-up comes before any object is created here, and Dialog follows the same order
    // so that canvas_ exists when it builds on it.
    HudFixture::SetUp();
    canvas_ = &eng::CreateObject("Canvas");
    eng::ui::RectTransform::Of(*canvas_);
    canvas_->AddComponent<eng::ui::Canvas>();
    canvas_->AddComponent<eng::ui::CanvasScaler>();
  }
  // Builds a 200 by 200 button placed by pos relative to the canvas centre. The Image is added
  // before B, so it is already on the object when B is attached.
  template <class B>
  B& MakeButton(const std::string& name, eng::Vec2 pos) {
    eng::GameObject& o = eng::CreateObject(name, &canvas_->transform());
    eng::ui::RectTransform::Of(o).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {200, 200});
    o.AddComponent<eng::ui::Image>();
    return o.AddComponent<B>();
  }
  // A plain pointer that this fixture never deletes. It is set again for each test, because the
  // test framework makes a new fixture object every time.
  eng::GameObject* canvas_ = nullptr;
};

TEST_F(Widgets, CustomButtonStaysPressedWhileTheFingerSlidesOff) {
  auto& b = MakeButton<CustomButton>("Gas", {0, 0});
  std::vector<std::string> events;
  // The handler outlives this call, so what is captured by value; it points to a string literal,
  // which stays valid. The events vector is captured by reference so that all five handlers append
  // to one list.
  auto log = [&](const char* what) {
    return sh::MakePointerEventAction([&events, what](eng::ui::PointerEventData&) { events.push_back(what); });
  };
  b.AddEvent(sh::CustomButtonEventType::pointer_down, log("down"));
  b.AddEvent(sh::CustomButtonEventType::pointer_exit, log("exit"));
  b.AddEvent(sh::CustomButtonEventType::pointer_enter, log("enter"));
  b.AddEvent(sh::CustomButtonEventType::pointer_up, log("up"));
  b.AddEvent(sh::CustomButtonEventType::click, log("click"));

  const eng::Vec2 on = CentreOf(b.gameObject()), off = on + eng::Vec2{400, 0};
  // Start away from the button, so that the first step is a real entry and produces "enter".
  PointerTo(off, false);
  struct Step {
    eng::Vec2 at;
    bool pressed;
    CustomButtonState state;
    CustomButtonPressureState pressure;
  };
  // Each row is one pointer move and the state expected after it. In the third row the finger is
  // outside but still down, and both states stay pressed; only the release in the fifth row ends
  // the press.
  const Step steps[] = {
      {on, false, CustomButtonState::hovered, CustomButtonPressureState::released},
      {on, true, CustomButtonState::pressed, CustomButtonPressureState::pressed},
      {off, true, CustomButtonState::pressed, CustomButtonPressureState::pressed},
      {on, true, CustomButtonState::pressed, CustomButtonPressureState::pressed},
      {on, false, CustomButtonState::hovered, CustomButtonPressureState::released},
      {off, false, CustomButtonState::none, CustomButtonPressureState::released},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    PointerTo(steps[i].at, steps[i].pressed);
    EXPECT_EQ(b.customButtonState, steps[i].state) << "step " << i;
    EXPECT_EQ(b.customButtonPressureState, steps[i].pressure) << "step " << i;
  }
  // By step: 0 gives enter, 1 down, 2 exit, 3 enter, 4 up and then click, 5 exit. Enter and exit
  // are still reported during the press although the pressed state ignores them.
  EXPECT_EQ(events, (std::vector<std::string>{"enter", "down", "exit", "enter", "up", "click", "exit"}));
}

TEST_F(Widgets, SameHandlerTwiceIsLoggedAndRemovedOneAtATime) {
  auto& b = MakeButton<CustomButton>("Button", {0, 0});
  int runs = 0;
  // One action object is registered twice below, so the button can recognise it as the same
  // handler.
  auto h = sh::MakePointerEventAction([&runs](eng::ui::PointerEventData&) { ++runs; });
  eng::LogCapture log;
  b.AddEvent(sh::CustomButtonEventType::click, h);
  EXPECT_FALSE(log.Contains("Same event action added!"));
  b.AddEvent(sh::CustomButtonEventType::pointer_down, h);  // recorded under click still
  EXPECT_EQ(log.Count("Same event action added!"), 1);
  EXPECT_EQ(b.OnPointerClickEvent.size(), 1u);
  // The message is a notice, not a refusal: the handler was added to the second list as well.
  EXPECT_EQ(b.OnPointerDownEvent.size(), 1u);

  b.RemoveEvent(h);  // from the click list, where it was recorded first
  EXPECT_TRUE(b.OnPointerClickEvent.empty());
  EXPECT_EQ(b.OnPointerDownEvent.size(), 1u);
  b.RemoveEvent(h);  // no longer recorded: ignored
  EXPECT_EQ(b.OnPointerDownEvent.size(), 1u);

  // The click list is empty by now, so a full click reaches the handler once, through its press.
  Click(b.gameObject());
  EXPECT_EQ(runs, 1);  // the down handler left behind
}

TEST_F(Widgets, HoldKeyPressesLikeAFinger) {
  auto& b = MakeButton<CustomButton>("Dismount", {0, 0});
  b.holdKey = eng::Input::KeyCode::Return;
  std::vector<std::string> events;
  b.AddEvent(sh::CustomButtonEventType::pointer_down,
             sh::MakePointerEventAction([&](eng::ui::PointerEventData&) { events.push_back("down"); }));
  b.AddEvent(sh::CustomButtonEventType::pointer_up,
             sh::MakePointerEventAction([&](eng::ui::PointerEventData&) { events.push_back("up"); }));
  // The scripted key stays down until it is scripted up, so the three frames below are one long
  // hold and must give a single "down".
  eng::Input::ScriptKey(eng::Input::KeyCode::Return, true);
  engine_->RunFrames(3);
  EXPECT_TRUE(b.isPressed());
  eng::Input::ScriptKey(eng::Input::KeyCode::Return, false);
  engine_->Frame();
  EXPECT_FALSE(b.isPressed());
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));

  // A key does nothing to a hidden button.
  b.gameObject().SetActive(false);
  eng::Input::ScriptKey(eng::Input::KeyCode::Return, true);
  engine_->Frame();
  EXPECT_FALSE(b.isPressed());
}

TEST_F(Widgets, DevelopmentButtonLogsItsEvents) {
  auto& b = MakeButton<sh::TEMPCustomButton>("Dev", {0, 0});
  eng::LogCapture log;
  const eng::Vec2 on = CentreOf(b.gameObject());
  // Being placed outside first adds no line of its own, and makes the next move count as an entry.
  PointerTo(on + eng::Vec2{400, 0}, false);
  PointerTo(on, false);
  PointerTo(on, true);
  PointerTo(on, false);
  PointerTo(on + eng::Vec2{400, 0}, false);
  std::vector<std::string> lines;
  for (const auto& l : log.lines()) lines.push_back(l.text);
  // The whole captured log is compared, so an extra line from anywhere would fail the test. The
  // release over the button logs UP and no separate line for the click.
  EXPECT_EQ(lines, (std::vector<std::string>{"ENTER", "DOWN", "UP", "EXIT"}));
}

class Dialog : public Widgets {
 protected:
  // Wires the dialog by hand: root, question text, then a group with one button and a group with
  // two. The root is switched off only at the end, so a test that finds it active knows that
  // ShowWindow opened it.
  void SetUp() override {
    Widgets::SetUp();
    dialogObject_ = &eng::CreateObject("Dialog Root", &canvas_->transform());
    eng::ui::RectTransform::Of(*dialogObject_).Stretch();
    dialog_ = &dialogObject_->AddComponent<sh::DialogWindow>();
    dialog_->canvasRoot = dialogObject_;
    dialog_->dialogText = &Text(*dialogObject_, "Question");
    // The pairs hold pointers to the groups, so the loop fills the dialog's own groups and not
    // copies.
    for (auto [group, count] : {std::pair{&dialog_->singleButtonGroup, 1}, std::pair{&dialog_->doubleButtonGroup, 2}}) {
      eng::GameObject& root = eng::CreateObject("Group", &dialogObject_->transform());
      eng::ui::RectTransform::Of(root).Stretch();
      group->groupRoot = &root;
      for (int i = 0; i < count; ++i) {
        eng::GameObject& o = eng::CreateObject("Button", &root.transform());
        // The buttons sit at x = -150 and x = 150. At 200 wide they cover -250 to -50 and 50 to
        // 250, so they don't overlap and a click at one centre can't land on the other.
        eng::ui::RectTransform::Of(o).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {i * 300.f - 150, -100}, {200, 80});
        sh::DialogButton db;
        db.buttonImage = &o.AddComponent<eng::ui::Image>();
        db.buttonComponent = &o.AddComponent<eng::ui::Button>();
        db.buttonText = &Text(o, "Label");
        group->buttons.push_back(db);
      }
    }
    dialogObject_->SetActive(false);
  }
  static eng::ui::Text& Text(eng::GameObject& parent, const std::string& name) {
    eng::GameObject& o = eng::CreateObject(name, &parent.transform());
    eng::ui::RectTransform::Of(o).Stretch();
    auto& t = o.AddComponent<eng::ui::Text>();
    // The text stretches over its whole parent, so it is kept out of raycasts and can't take a
    // pointer hit meant for a button.
    t.raycastTarget = false;
    return t;
  }
  eng::GameObject* dialogObject_ = nullptr;
  sh::DialogWindow* dialog_ = nullptr;
};

TEST_F(Dialog, LatestDialogReplacesTextsColoursAndActions) {
  std::vector<std::string> ran;
  dialog_->ShowWindow("Buy?", {{"Yes", dialog_->defaultYesColor, [&] { ran.push_back("yes 1"); }},
                               {"No", dialog_->defaultNoColor, [&] { ran.push_back("no 1"); }}});
  // The second call comes with no frame in between, so it replaces a dialog that has only just
  // been asked for.
  dialog_->ShowWindow("Sell?", {{"Sure", eng::Color::Hex(0x123456), [&] { ran.push_back("yes 2"); }},
                                {"Never", dialog_->defaultNeutralColor, [&] { ran.push_back("no 2"); }}});
  SettleFades();
  EXPECT_TRUE(dialogObject_->activeSelf());
  EXPECT_EQ(dialog_->dialogText->text, "Sell?");
  EXPECT_FALSE(dialog_->singleButtonGroup.groupRoot->activeSelf());
  EXPECT_TRUE(dialog_->doubleButtonGroup.groupRoot->activeSelf());
  auto& yes = dialog_->doubleButtonGroup.buttons[0];
  EXPECT_EQ(yes.buttonText->text, "Sure");
  // Only the red channel is compared.
  EXPECT_EQ(yes.buttonImage->color().r, eng::Color::Hex(0x123456).r);
  EXPECT_EQ(dialog_->doubleButtonGroup.buttons[1].buttonText->text, "Never");

  Click(yes.buttonComponent->gameObject());
  // A single entry shows that the first dialog's action was dropped, not queued behind the new
  // one.
  EXPECT_EQ(ran, (std::vector<std::string>{"yes 2"}));
  SettleFades();
  EXPECT_FALSE(dialogObject_->activeSelf());  // every button closes the dialog
}

TEST_F(Dialog, OneButtonEmptyListAndMissingAction) {
  int ran = 0;
  // Opening with two buttons first means the notification has to switch groups, not merely fill
  // the single one. "B" is given an empty action.
  dialog_->ShowWindow("Two", {{"A", dialog_->defaultYesColor, [&] { ++ran; }}, {"B", dialog_->defaultNoColor, {}}});
  dialog_->ShowDefaultNotification("Saved", "OK", {});
  SettleFades();
  EXPECT_TRUE(dialog_->singleButtonGroup.groupRoot->activeSelf());
  EXPECT_FALSE(dialog_->doubleButtonGroup.groupRoot->activeSelf());
  auto& ok = dialog_->singleButtonGroup.buttons[0];
  EXPECT_EQ(ok.buttonText->text, "OK");
  EXPECT_EQ(ok.buttonImage->color().b, dialog_->defaultNeutralColor.b);

  // No settings: the text changes, the buttons keep what the last dialog gave them.
  dialog_->ShowWindow("Nothing to choose", {});
  SettleFades();
  EXPECT_EQ(dialog_->dialogText->text, "Nothing to choose");
  // An empty list doesn't switch groups either, so the "OK" button is still there to close the
  // dialog.
  EXPECT_TRUE(dialog_->singleButtonGroup.groupRoot->activeSelf());
  EXPECT_EQ(ok.buttonText->text, "OK");

  Click(ok.buttonComponent->gameObject());  // no action: only closes
  SettleFades();
  EXPECT_FALSE(dialogObject_->activeSelf());
  // Still zero: the action of "A" went away with its dialog and wasn't carried over to "OK".
  EXPECT_EQ(ran, 0);
}

TEST_F(Widgets, BloodSwitchReadsOnlyOneAsOn) {
  PassQuietSecond();
  struct Case {
    int stored;
    const char* shown;
    int written;
    const char* shownAfter;
  };
  // Stored 0 and 1 swap as expected. A stored 5 is shown as OFF, yet pressing writes 0 and not 1,
  // so the label stays OFF; by the first row, it would take another press to reach ON.
  const Case cases[] = {{0, "OFF", 1, "ON"}, {1, "ON", 0, "OFF"}, {5, "OFF", 0, "OFF"}};
  for (const Case& c : cases) {
    eng::Preferences::SetInt("blood-enabled", c.stored);
    eng::GameObject& o = eng::CreateObject("Blood", &canvas_->transform());
    // Kept inactive while it is put together, because activation writes to the label and sw.text
    // must be set by then.
    o.SetActive(false);
    auto& sw = o.AddComponent<sh::BloodSwitchButton>();
    eng::GameObject& label = eng::CreateObject("Label", &o.transform());
    sw.text = &label.AddComponent<eng::ui::Text>();
    o.SetActive(true);  // becoming active refreshes the label
    EXPECT_EQ(sw.text->text, c.shown) << c.stored;
    // The count carries on from case to case, so the check below is on the difference.
    const int clicks = Clicks();
    sw.OnClick();
    // The default of -1 is none of the expected values, so a missing key can't pass as a written
    // one.
    EXPECT_EQ(eng::Preferences::GetInt("blood-enabled", -1), c.written) << c.stored;
    EXPECT_EQ(sw.text->text, c.shownAfter) << c.stored;
    EXPECT_EQ(Clicks(), clicks + 1);
    // The old switch is destroyed and a frame is run before the next case stores its value and
    // builds its own.
    eng::Destroy(&o);
    engine_->Frame();
  }
}

}  // namespace
}  // namespace hudtest
