/*
 * Drives buttons, toggles, sliders and graphic fades through a running engine and checks the
 * values and events that come out. Pointer input is scripted and takes effect when a frame runs,
 * so the tests alternate between setting the pointer and running frames. Setters such as SetValue
 * or SetInteractable are called directly and checked without a frame in between. Listeners append
 * to vectors or counters, which lets a test compare the order and number of events as well as the
 * final state. The slider tests share one slider and its change log, built anew in SetUp.
 */
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/UiFixture.h"

namespace eng::test {
namespace {

class Controls : public UiFixture {
 protected:
  // A click takes two frames: the first handles the press, the second the release at the same
  // place. Both must run, since each script call only sets the pointer state that the next frame
  // reads.
  void Click(Vec2 at) {
    Input::ScriptPointer(at, true);
    engine_->Frame();
    Input::ScriptPointer(at, false);
    engine_->Frame();
  }
};

TEST_F(Controls, RemoveAllListenersKeepsTheHandlersSetWithTheScene) {
  auto& img = MakeImage("open", canvas_->transform(), {0, 0}, {200, 80});
  auto& button = img.gameObject().AddComponent<ui::Button>();
  std::vector<std::string> calls;
  button.onClick.AddPersistentListener([&] { calls.push_back("scene"); });
  button.onClick.AddListener([&] { calls.push_back("runtime 1"); });
  Click(Screen({0, 0}));
  EXPECT_EQ(calls, (std::vector<std::string>{"scene", "runtime 1"}));

  calls.clear();
  button.onClick.RemoveAllListeners();
  button.onClick.AddListener([&] { calls.push_back("runtime 2"); });
  // The two counts are separate: "scene" is the one persistent listener, and "runtime 2" the one
  // runtime listener. Neither count includes the other kind.
  EXPECT_EQ(button.onClick.persistentListenerCount(), 1u);
  EXPECT_EQ(button.onClick.listenerCount(), 1u);
  Click(Screen({0, 0}));
  EXPECT_EQ(calls, (std::vector<std::string>{"scene", "runtime 2"}));

  // A handler that clears the list while the click runs does not cut the running call short.
  calls.clear();
  button.onClick.RemoveAllListeners();
  button.onClick.AddListener([&] {
    calls.push_back("clearing");
    button.onClick.RemoveAllListeners();
  });
  button.onClick.AddListener([&] { calls.push_back("removed mid-call"); });
  Click(Screen({0, 0}));
  // The second runtime listener was still registered when the click began, yet it is skipped
  // because the list was emptied before its turn. "scene" ran first and survives the removal.
  EXPECT_EQ(calls, (std::vector<std::string>{"scene", "clearing"}));
}

TEST_F(Controls, ButtonThatIsNotInteractableDoesNotClick) {
  auto& img = MakeImage("buy", canvas_->transform(), {0, 0}, {200, 80});
  auto& button = img.gameObject().AddComponent<ui::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  button.SetInteractable(false);
  Click(Screen({0, 0}));
  EXPECT_EQ(clicks, 0);
  button.SetInteractable(true);
  // The group sits on the canvas, an ancestor of the button. The button's own flag is true again
  // here, so the block comes from the group alone.
  auto& group = canvas_->gameObject().AddComponent<ui::CanvasGroup>();
  group.interactable = false;
  EXPECT_FALSE(button.IsInteractable());
  Click(Screen({0, 0}));
  EXPECT_EQ(clicks, 0);
  group.interactable = true;
  Click(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, ColourTintShowsPressedAndDisabledWithoutTouchingTheColour) {
  auto& img = MakeImage("gas", canvas_->transform(), {0, 0}, {200, 80}, Color::Hex(0x33AA33));
  auto& button = img.gameObject().AddComponent<ui::Button>();
  // Without a fade the tint reaches its target at once, so the exact comparisons below need no
  // waiting.
  button.colors.fadeDuration = 0;
  engine_->Frame();
  Input::ScriptPointer(Screen({0, 0}), true);
  engine_->Frame();
  EXPECT_EQ(button.currentState(), ui::Selectable::State::Pressed);
  EXPECT_EQ(img.tintColor(), button.colors.pressedColor);
  // A part that recolours the button while it is held keeps its colour.
  img.SetColor(Color::red());
  // The drawn colour is the product of the graphic's own colour and the state tint, which is why a
  // recolour while pressed keeps the tint.
  EXPECT_EQ(img.drawColor(), Color::red() * button.colors.pressedColor);
  Input::ScriptPointer(Screen({0, 0}), false);
  engine_->Frame();
  // The pointer was released but still rests on the button, so the state falls back to
  // Highlighted.
  EXPECT_EQ(button.currentState(), ui::Selectable::State::Highlighted);
  button.SetInteractable(false);
  EXPECT_EQ(img.tintColor(), button.colors.disabledColor);
  EXPECT_EQ(img.color(), Color::red());
}

TEST_F(Controls, ToggleFlipsOnClickAndReportsEveryChange) {
  auto& img = MakeImage("sound", canvas_->transform(), {0, 0}, {80, 80});
  auto& check = MakeImage("check", img.transform(), {0, 0}, {40, 40});
  auto& toggle = img.gameObject().AddComponent<ui::Toggle>();
  toggle.graphic = &check;
  std::vector<bool> changes;
  toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  engine_->Frame();
  EXPECT_TRUE(toggle.isOn());
  Click(Screen({0, 0}));
  EXPECT_FALSE(toggle.isOn());
  toggle.SetIsOn(false);  // no change, no event
  toggle.SetIsOn(true);
  toggle.SetIsOnWithoutNotify(false);
  // The click gives false, SetIsOn(false) repeats the current state and gives nothing,
  // SetIsOn(true) gives true, and the last call is silent.
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(check.crossFadeAlpha(), 0.f);  // the check hides at once without notification
}

class SliderControl : public Controls {
 protected:
  void SetUp() override {
    Controls::SetUp();
    auto& bg = MakeImage("ramp-height", canvas_->transform(), {0, 0}, {400, 40});
    slider = &bg.gameObject().AddComponent<ui::Slider>();
    auto& fill = MakeImage("fill", bg.transform(), {0, 0}, {0, 0});
    // The fill covers the background at first; the slider then moves its right anchor, so
    // anchorMax.x equals the filled share of the range.
    fill.rectTransform().Stretch();
    slider->fillRect = &fill.rectTransform();
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
  }
  // Points to the component owned by the background's game object; it is valid once SetUp has run.
  ui::Slider* slider = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderControl, SettingADifferentValueFiresTheChangeEvent) {
  // One action on the slider, with the value expected afterwards and whether it must raise exactly
  // one event.
  struct Step {
    const char* what;
    std::function<void(ui::Slider&)> act;
    float value;
    bool fires;
  };
  // The order matters, as each step starts from the value the one before left. The silent 2.5
  // becomes 3 when whole numbers are switched on, 4.4 then gives 4, 3.6 rounds to 4 again without
  // an event, and lowering the maximum to 2 pulls the value down.
  const Step steps[] = {
      {"range 0..10", [](ui::Slider& s) { s.SetMaxValue(10); }, 0, false},
      {"new value", [](ui::Slider& s) { s.SetValue(5); }, 5, true},
      {"same value", [](ui::Slider& s) { s.SetValue(5); }, 5, false},
      {"clamped above", [](ui::Slider& s) { s.SetValue(20); }, 10, true},
      {"clamped to the same", [](ui::Slider& s) { s.SetValue(11); }, 10, false},
      {"below", [](ui::Slider& s) { s.SetValue(-3); }, 0, true},
      {"without notify", [](ui::Slider& s) { s.SetValueWithoutNotify(2.5f); }, 2.5f, false},
      {"whole numbers round", [](ui::Slider& s) { s.SetWholeNumbers(true); }, 3, true},
      {"rounds down", [](ui::Slider& s) { s.SetValue(4.4f); }, 4, true},
      {"rounds to the same", [](ui::Slider& s) { s.SetValue(3.6f); }, 4, false},
      {"maximum below the value", [](ui::Slider& s) { s.SetMaxValue(2); }, 2, true},
  };
  for (const auto& st : steps) {
    size_t before = changes.size();
    st.act(*slider);
    EXPECT_FLOAT_EQ(slider->value(), st.value) << st.what;
    EXPECT_EQ(changes.size() - before, st.fires ? 1u : 0u) << st.what;
    if (st.fires && !changes.empty()) {
      EXPECT_FLOAT_EQ(changes.back(), st.value) << st.what;
    }
  }
  // The last step left value 2 with maximum 2, so the fill is full.
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.f);
}

TEST_F(SliderControl, PressAndDragSetTheValueFromThePointer) {
  // The slider spans x 440..840 on screen.
  Input::ScriptPointer({540, 360}, true);
  engine_->Frame();
  // The pointer is 100 px into a 400 px slider: (540 - 440) / 400 = 0.25.
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4);
  Input::ScriptPointer({740, 360}, true);
  engine_->Frame();
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
  Input::ScriptPointer({1000, 360}, true);  // past the end
  engine_->Frame();
  // (1000 - 440) / 400 would be 1.4, so the value is clamped to the maximum.
  EXPECT_FLOAT_EQ(slider->value(), 1.f);
  Input::ScriptPointer({1000, 360}, false);
  engine_->Frame();
  // One event for the press and one for each of the two moves; the release at the same place adds
  // none.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_NEAR(changes[0], 0.25f, 1e-4);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.f);
  // Not interactable: the pointer changes nothing.
  slider->SetInteractable(false);
  Click({540, 360});
  EXPECT_FLOAT_EQ(slider->value(), 1.f);
}

TEST_F(Controls, CrossFadeAlphaRunsInGameOrRealTime) {
  struct Case {
    float timeScale;
    bool ignoreTimeScale;
    float afterHalfSecond;
  };
  // In game time the fade loses half the time scale: at 0.1 it is 1 - 0.5 * 0.1 = 0.95, and at 0
  // it stands still. In real time it is 0.5 at any scale.
  const Case cases[] = {
      {1, false, 0.5f}, {0.1f, false, 0.95f}, {0, false, 1},
      {1, true, 0.5f},  {0.1f, true, 0.5f},   {0, true, 0.5f},
  };
  for (const auto& c : cases) {
    auto& img = MakeImage("faded", canvas_->transform(), {0, 0}, {10, 10});
    Time::SetTimeScale(c.timeScale);
    img.SetAlpha(0.8f);
    img.CrossFadeAlpha(0, 1, c.ignoreTimeScale);
    EXPECT_FLOAT_EQ(img.crossFadeAlpha(), 1.f);
    engine_->RunFrames(30);  // half a second of real time
    const std::string what =
        "scale " + std::to_string(c.timeScale) + (c.ignoreTimeScale ? " real time" : " game time");
    EXPECT_NEAR(img.crossFadeAlpha(), c.afterHalfSecond, 1e-3) << what;
    // The fade multiplies the colour's alpha, for example 0.8 * 0.95 = 0.76.
    EXPECT_NEAR(img.drawColor().a, 0.8f * c.afterHalfSecond, 1e-3) << what;
    EXPECT_FLOAT_EQ(img.alpha(), 0.8f) << "the colour's own alpha stays";
    // A new fade starts where the running one is.
    img.CrossFadeAlpha(1, 0, true);
    // A fade of zero duration reaches its target within the call, before any frame runs.
    EXPECT_FLOAT_EQ(img.crossFadeAlpha(), 1.f);
    Destroy(&img.gameObject());
  }
  // The last case left the scale at 0, and the setting is static, so it would outlive this test.
  Time::SetTimeScale(1);
  auto& img = MakeImage("redirected", canvas_->transform(), {0, 0}, {10, 10});
  img.CrossFadeAlpha(0, 1, true);
  engine_->RunFrames(30);
  img.CrossFadeAlpha(1, 1, true);
  // Redirecting does not jump: the new fade runs from 0.5 to 1 over a second, so it stands at 0.75
  // after 30 frames.
  EXPECT_NEAR(img.crossFadeAlpha(), 0.5f, 1e-3);
  engine_->RunFrames(30);
  EXPECT_NEAR(img.crossFadeAlpha(), 0.75f, 1e-3);
  engine_->RunFrames(60);
  EXPECT_FLOAT_EQ(img.crossFadeAlpha(), 1.f);
}

}  // namespace
}  // namespace eng::test
