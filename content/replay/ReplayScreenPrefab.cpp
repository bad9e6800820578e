/*
 * Builds the replay controls under one canvas and wires them to a ReplayScreen component.
 * BuildReplayScreen makes the canvas, the component and a child root; BuildControls then fills the
 * component's fields with the texts, timeline, speed marks, colours and words it works with. Input
 * runs from a button or the slider through a callback holding an eng::Ref, which is checked before
 * the ReplayScreen method is called. The root is switched off last, when the whole tree under it
 * exists.
 */
#include "content/replay/ReplayScreenPrefab.h"

#include <functional>
#include <string>

#include "channel/ZQ_PausePanelController.h"
#include "content/ui/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "replay/ReplayCursor.h"
#include "replay/ReplayScreen.h"
#include "ui/Localization.h"

namespace sh::content {
namespace {

using eng::GameObject;
using eng::Vec2;
using replay::ReplayScreen;
using namespace kit;
namespace ui = eng::ui;

constexpr float kMargin = 10;
constexpr float kGap = 10;
constexpr float kButtonHeight = 64;
constexpr float kPanelHeight = 150;
constexpr int kSortingOrder = 15;  // over the HUD (10), under dialogs (20)

// A button placed by its anchor (pivoted there too), with its localized caption.
ui::Button& Control(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                    const look::ButtonStyle& style, const std::string& label, const char* key,
                    std::function<void()> onClick, eng::Input::KeyCode shortcut = eng::Input::KeyCode::None) {
  ui::Button& b = MakeButton(parent, name, At(anchor, pos, size), style, label, std::move(onClick));
  // A null key leaves the caption exactly as written, which the speed buttons use: "1/16" or "2x"
  // needs no translation.
  if (key)
    if (auto* t = b.gameObject().GetComponentInChildren<ui::Text>(true)) Localization::Apply(*t, key);
  if (shortcut != eng::Input::KeyCode::None) b.gameObject().AddComponent<ui::KeyShortcut>().key = shortcut;
  return b;
}

// Runs a screen operation if the screen still exists.
std::function<void()> On(eng::Ref<ReplayScreen> screen, void (ReplayScreen::*op)()) {
  // The callback outlives this call, so it keeps the Ref and looks the screen up at each press;
  // once the screen is gone the press does nothing. It fits only void operations without
  // arguments, so ScrubTo and SetSpeedIndex, which take a value, have lambdas of their own.
  return [screen, op] {
    if (ReplayScreen* s = screen.get()) (s->*op)();
  };
}

// Falls back to the English word when the key has no translation, so the screen's words are set
// even for a missing entry.
std::string Word(const char* key, const char* english) { return Localization::Translate(key).value_or(english); }

// Takes the screen twice on purpose: the reference is for filling its fields during the build, the
// Ref is what the callbacks keep for later.
void BuildControls(GameObject& root, ReplayScreen& screen, eng::Ref<ReplayScreen> self) {
  using Key = eng::Input::KeyCode;
  const auto strip = look::button::kNeutral.Size(look::font::kBody);
  const auto small = look::button::kNeutral.Size(look::font::kCaption);
  // Top strip: back to the end panel, and what plays how fast.
  Control(root, "Replay Back Button", kTopLeft, {kMargin, -kMargin}, {200, 72}, strip, "BACK", "HudBack",
          On(self, &ReplayScreen::Close), Key::Escape);
  Control(root, "Replay Export Button", kTopRight, {-kMargin, -kMargin}, {200, 72}, look::button::kAction.Size(
              look::font::kBody), "EXPORT", "ReplayExport", [self] {
            if (ReplayScreen* s = self.get()) s->ExportVideo();
          });
  GameObject& title = Node("Title", root, At(kTop, {0, -kMargin}, {420, 72}));
  Panel(title).raycastTarget = false;
  Localization::Apply(Label(title, "Title Text", "REPLAY", look::TextStyle{}.Align(ui::TextAnchor::MiddleLeft),
                            At(kLeft, {20, 0}, {190, 56})),
                      "ReplayTitle");
  // The title node is 420 wide: the title text covers 20 to 210 and this one 220 to 400, so
  // widening either eats into the 10 between them.
  screen.speedText = &Label(title, "Speed Text", "1x", look::text::kBalance.Size(look::font::kButton),
                            At(kRight, {-20, 0}, {180, 56}));
  ui::Text& message = Label(root, "Message", "", look::TextStyle{}.Outlined(), At(kTop, {0, -96}, {900, 44}));
  screen.messageText = &message;
  message.gameObject().SetActive(false);

  // Bottom panel: the timeline over the controls.
  GameObject& panel = eng::CreateObject("Controls", &root.transform());
  // Stretches along the bottom edge: the width is the parent's less 20, which leaves kMargin free
  // on both sides.
  ui::RectTransform::Of(panel).Set({0, 0}, {1, 0}, kBottom, {0, kMargin}, {-2 * kMargin, kPanelHeight});
  Panel(panel);
  screen.timeText = &Label(panel, "Time Text", "0.00 / 0.00 s", look::text::kCaption, At(kTopLeft, {16, -8}, {210, 40}));
  GameObject& track = eng::CreateObject("Timeline Track", &panel.transform());
  // Stretched between the time text and the panel's right edge. With a panel W wide, the track is
  // W - 264 wide and its middle sits 108 right of the panel's middle, so it runs from 240 to W -
  // 24. The time text ends at 16 + 210 = 226, just left of it.
  ui::RectTransform::Of(track).Set({0, 1}, {1, 1}, kTop, {(240 - 24) / 2.f, -12}, {-(240 + 24), 32});
  // The slider runs from 0 to 1, so ScrubTo gets a fraction of the timeline, not seconds.
  screen.timeline = &MakeSlider(track, "Timeline", At(kCentre, {0, 0}, {0, 32}), 0, 1, 0, [self](float v) {
    if (ReplayScreen* s = self.get()) s->ScrubTo(v);
  });
  // Replaces the zero-width placement given to MakeSlider, so that the slider follows the track's
  // width.
  ui::RectTransform::Of(screen.timeline->gameObject()).Set({0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0});
  screen.timeline->handleRect->sizeDelta = {40, 16};

  // The buttons' row, placed by their left (right) edges from the panel's middle line.
  const float y = 16 + kButtonHeight / 2 - kPanelHeight / 2;
  const Vec2 size{170, kButtonHeight};
  const auto caption = look::font::kCaption + 2;
  screen.directionText = Control(panel, "Replay Direction Button", kLeft, {16, y}, size,
                                 look::button::kAction.Size(caption), "REVERSE", "ReplayReverse",
                                 On(self, &ReplayScreen::ToggleReverse))
                             .gameObject()
                             .GetComponentInChildren<ui::Text>(true);
  screen.playText = Control(panel, "Replay Play Button", kLeft, {16 + size.x + kGap, y}, size,
                            look::button::kGo.Size(caption), "PAUSE", "ReplayPause", On(self, &ReplayScreen::TogglePlay))
                        .gameObject()
                        .GetComponentInChildren<ui::Text>(true);
  // Labels in the order of ReplayCursor::kSpeeds. The loop below runs over kSpeeds and indexes
  // this array and speedMarks alike, so a change to the speeds must be made here and in the
  // width's 7 and 6 too.
  const char* speeds[] = {"1/16", "1/8", "1/4", "1/2", "1x", "2x", "4x"};
  constexpr float kSpeedWidth = 70, kSpeedGap = 6;
  const float speedsWidth = 7 * kSpeedWidth + 6 * kSpeedGap;
  // Leaves 28 after the two wide buttons: 16 + 340 + 10 + 28 = 394. The row is 490 + 36 = 526 wide
  // and so ends at 920.
  const float speedsLeft = 16 + 2 * size.x + kGap + 28;
  GameObject& speedRow = Node("Speeds", panel, At(kLeft, {speedsLeft, y}, {speedsWidth, kButtonHeight}));
  for (size_t i = 0; i < replay::ReplayCursor::kSpeeds.size(); ++i) {
    const int index = static_cast<int>(i);
    ui::Button& b = Control(speedRow, std::string("Replay Speed ") + speeds[i], kLeft,
                            {static_cast<float>(i) * (kSpeedWidth + kSpeedGap), 0}, {kSpeedWidth, kButtonHeight}, small,
                            speeds[i], nullptr, [self, index] {
                              if (ReplayScreen* s = self.get()) s->SetSpeedIndex(index);
                            });
    screen.speedMarks[i] = b.gameObject().GetComponent<ui::Image>();
  }
  Control(panel, "Replay Follow Button", kRight, {-16, y}, {150, kButtonHeight}, look::button::kNeutral.Size(caption),
          "FOLLOW", "ReplayFollow", On(self, &ReplayScreen::FollowAgain));

  screen.speedLit = look::kAction;
  screen.speedUnlit = look::kNeutral;
  screen.playWord = Word("ReplayPlay", "PLAY");
  screen.pauseWord = Word("ReplayPause", "PAUSE");
  screen.forwardWord = Word("ReplayForward", "FORWARD");
  screen.reverseWord = Word("ReplayReverse", "REVERSE");
  screen.exportingWord = Word("ReplayExporting", "Exporting video");
  screen.videoSavedWord = Word("ReplayVideoSaved", "Video saved:");
  screen.videoFailedWord = Word("ReplayVideoFailed", "The video could not be written");
}

}  // namespace

ReplayScreen& BuildReplayScreen() {
  eng::Engine::BuildScope scope;
  GameObject& canvasObject = eng::CreateObject("Replay Canvas");
  ScreenCanvas(canvasObject, kSortingOrder);
  auto& screen = canvasObject.AddComponent<ReplayScreen>();
  eng::Ref<ReplayScreen> self(&screen);

  // The controls and the pause controller sit on this child, while ReplayScreen sits on the canvas
  // object above it. Hiding the child therefore leaves the object that carries the screen
  // component active.
  GameObject& root = StretchNode("Replay", canvasObject);
  screen.screenRoot = &root;
  // The game stands still while the replay shows (and gets back the time scale it had).
  root.AddComponent<ZQ_PausePanelController>();
  BuildControls(root, screen, self);
  root.SetActive(false);
  return screen;
}

}  // namespace sh::content
