#include "content/ui/HudPrefab.h"

#include <functional>
#include <initializer_list>
#include <string>

#include "channel/AdTriggers.h"
#include "channel/ZQ_PausePanelController.h"
#include "content/ui/HudLayout.h"
#include "content/ui/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "replay/ReplayScreen.h"
#include "replay/SaveReplayControl.h"
#include "ui/CanvasManager.h"
#include "ui/CustomButton.h"
#include "ui/DialogWindow.h"
#include "ui/InGameCanvas.h"
#include "ui/Localization.h"
#include "ui/PanelFitter.h"

namespace sh::content {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
namespace ui = eng::ui;
using namespace kit;
namespace text = look::text;
namespace font = look::font;

// A node placed in its layout slot.
GameObject& SlotNode(const hud::Slot& slot, GameObject& parent) {
  return Node(slot.name, parent, slot.anchor, slot.pivot, slot.position, slot.size);
}

ui::Button& SlotButton(const hud::Slot& slot, GameObject& parent, const ButtonStyle& style, const std::string& label,
                       std::function<void()> onClick) {
  return ButtonOn(SlotNode(slot, parent), style, label, std::move(onClick));
}

// Keys that click a button: Enter for a panel's main button, Escape for back, R for restart.
ui::Button& Keys(ui::Button& b, std::initializer_list<eng::Input::KeyCode> keys, int priority = 0) {
  for (eng::Input::KeyCode k : keys) {
    auto& shortcut = b.gameObject().AddComponent<ui::KeyShortcut>();
    shortcut.key = k;
    shortcut.priority = priority;
  }
  return b;
}
using Key = eng::Input::KeyCode;

// Runs a HUD operation if the HUD still exists.
std::function<void()> Call(eng::Ref<InGameCanvas> hud, void (InGameCanvas::*op)()) {
  return [hud, op] {
    if (InGameCanvas* h = hud.get()) (h->*op)();
  };
}

// A slider under its caption, in the map edit panel.
ui::Slider& CaptionedSlider(GameObject& parent, const std::string& name, const std::string& caption, Vec2 pos,
                            std::function<void(float)> onChange) {
  constexpr float kWidth = 540, kHeight = 34;
  Label(parent, name + " Caption", caption, look::TextStyle{font::kStrip}.Align(ui::TextAnchor::LowerLeft),
        {kTop, {0.5f, 0}, {pos.x, pos.y + 34}, {kWidth + 40, 40}});
  return MakeSlider(parent, name, {kTop, kCentre, pos, {kWidth, kHeight}}, 0, 1, 0.5f, std::move(onChange));
}

// Two bars: the pause sign.
void PauseGlyph(GameObject& button) {
  for (float x : {-13.f, 13.f}) {
    GameObject& bar = Node("Bar", button, kCentre, kCentre, {x, 0}, {14, 40});
    Flat(bar, look::kText, 4);
  }
}

// A held button, a pill in the bottom strip: the gas and the dismount. The label sits left of
// centre with the key beneath it; `labelShift` moves both (the jump keeps its right end for the
// small arrow).
CustomButton& HoldButton(GameObject& parent, const hud::Slot& slot, Color color, const std::string& label,
                         const std::string& keyHint, eng::Input::KeyCode key, float labelShift = 0) {
  GameObject& o = SlotNode(slot, parent);
  Panel(o, color, slot.size.y / 2, look::kOutline + 1);
  auto& b = o.AddComponent<CustomButton>();
  b.holdKey = key;
  const float w = slot.size.x - 40;
  Label(o, "Label", label, look::TextStyle{font::kValue}, CentredAt(kCentre, {labelShift, 10}, {w, 40}));
  Label(o, "Key", keyHint, look::TextStyle{font::kKeyHint, look::kKeyHint, false},
        CentredAt(kCentre, {labelShift, -21}, {w, 22}));
  return b;
}

void BuildMoney(GameObject& root, InGameCanvas& hud) {
  hud.moneyText = &BalanceBox(root, {hud::kMoney.anchor, hud::kMoney.pivot, hud::kMoney.position, hud::kMoney.size});

  GameObject& gain = SlotNode(hud::kRewardedCoins, root);
  hud.rewardedCoinsText =
      &Label(gain, "Rewarded Coins Text", "+500 $", text::kBalance.Size(36).Colour(look::kGain).Outlined(2),
             CentredAt(kCentre, {-6, 0}, {216, 50}));
  hud.rewardedCoinsAnimationRoot = &gain;
  gain.SetActive(false);
}

void BuildPrePlay(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  GameObject& group = StretchNode("PrePlay", root);
  hud.preplayGroup = &group;

  CustomButton& gas = HoldButton(group, hud::kGas, look::kGo, "GAS", "hold  Space", eng::Input::KeyCode::Space);
  hud.gasButton = &gas;

  auto& edit = SlotButton(hud::kEditMap, group, look::button::kAction.Size(font::kStrip), "EDIT RAMP",
                          Call(self, &InGameCanvas::SwitchToMapEditMode));
  hud.editMapButton = &edit.gameObject();
  auto& next = SlotButton(hud::kVehicleVariant, group, look::button::kNeutral.Size(font::kStrip), "NEXT VEHICLE",
                          Call(self, &InGameCanvas::SpawnNewVehicleCompositionClick));
  hud.vehicleVariantButton = &next.gameObject();

  // The two shops, in the sky below the pause button; they fade out together when the run starts.
  GameObject& shops = SlotNode(hud::kShops, group);
  eng::Ref<CanvasManager> windows(root.GetComponent<CanvasManager>());
  const float shopHeight = (hud::kShops.size.y - hud::kGap) / 2;
  MakeButton(shops, "Vehicle Shop Button", At(kTopLeft, {0, 0}, {hud::kShops.size.x, shopHeight}),
             look::button::kAction.Size(font::kStrip), "VEHICLES", [windows] {
               if (windows) windows->OpenVehicleShop();
             });
  MakeButton(shops, "Outfit Shop Button", At(kTopLeft, {0, -shopHeight - hud::kGap}, {hud::kShops.size.x, shopHeight}),
             look::button::kAction.Size(font::kStrip), "OUTFITS", [windows] {
               if (windows) windows->OpenOutfitWindow();
             });
  hud.outfitMenuButton = &shops;

  // The hint fills the top strip between the pause button and the balance, wrapping to two
  // lines where a language needs them.
  GameObject& hint = eng::CreateObject(hud::kHint.name, &group.transform());
  ui::RectTransform::Of(hint).Set({0, 1}, {1, 1}, {0.5f, 1}, {(hud::kHintLeft - hud::kHintRight) / 2, hud::kHint.position.y},
                                  {-(hud::kHintLeft + hud::kHintRight), hud::kHint.size.y});
  Panel(hint).raycastTarget = false;
  ui::Text& t = FillLabel(hint, "Hold GAS to ride, hold and release JUMP to aim", look::text::kBody.Size(26));
  t.gameObject().SetName("Hint Text");
  ui::RectTransform::Of(t.gameObject()).Stretch(14, 4, 14, 4);
}

void BuildDismount(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  CustomButton& b =
      HoldButton(root, hud::kDismount, look::kDanger, "JUMP", "press  Enter", eng::Input::KeyCode::Return, -40);
  // Pressing starts the arrow's swing, lifting chooses the direction.
  b.AddEvent(CustomButtonEventType::pointer_down, MakePointerEventAction([self](eng::ui::PointerEventData&) {
               if (self) self->DismountPressDown();
             }));
  b.AddEvent(CustomButtonEventType::pointer_up, MakePointerEventAction([self](eng::ui::PointerEventData&) {
               if (self) self->SelectDismountDirection();
             }));
  // The small arrow turns about a point near the right end, from pointing right (0) to up (90),
  // and stays inside the button.
  const float pivotX = hud::kDismount.size.x / 2 - 74;
  GameObject& arrowRoot = Node("Dismount Arrow", b.gameObject(), kCentre, kCentre, {pivotX, -14}, {0, 0});
  constexpr float kTip = 46;
  GameObject& shaft = Node("Shaft", arrowRoot, kCentre, {1, 0.5f}, {kTip - 2, 0}, {40, 8});
  Flat(shaft, look::kText, 4);
  for (float barb : {35.f, -35.f}) {
    GameObject& head = Node("Head", arrowRoot, kCentre, {1, 0.5f}, {kTip, 0}, {20, 8});
    ui::RectTransform::Of(head).SetRotation(barb);
    Flat(head, look::kText, 4);
  }
  hud.dismountArrowRoot = &arrowRoot;
  hud.dismountButton = &b.gameObject();
  b.gameObject().SetActive(false);
}

void BuildMapEdit(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  GameObject& group = StretchNode("EditMap", root);
  hud.editMapGroup = &group;
  GameObject& panel = SlotNode(hud::kMapEditPanel, group);
  Panel(panel);
  hud.rampHeightSlider = &CaptionedSlider(panel, "Ramp Height Slider", "RAMP HEIGHT", {0, -76}, [self](float v) {
    if (self) self->OnRampHeightSliderChange(v);
  });
  hud.distanceSlider = &CaptionedSlider(panel, "Distance Slider", "START DISTANCE", {0, -170}, [self](float v) {
    if (self) self->OnDistanceSliderChange(v);
  });
  Keys(SlotButton(hud::kBack, group, look::button::kNeutral.Size(font::kStrip), "BACK",
                  Call(self, &InGameCanvas::SwitchBackToPrePlayMode)),
       {Key::Escape, Key::Return});
  group.SetActive(false);
}

void BuildFlight(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  GameObject& group = StretchNode("Play", root);
  hud.playGroup = &group;
  Keys(SlotButton(hud::kRestart, group, look::button::kNeutral.Size(font::kStrip), "RESTART",
                  Call(self, &InGameCanvas::RestartMenuClick)),
       {Key::R});
  group.SetActive(false);
}

void BuildPauseMenu(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  GameObject& group = StretchNode("Menu", root);
  hud.menuGroup = &group;
  Dimmer(group);  // also keeps touches off the world behind

  GameObject& panel = SlotNode(hud::kPausePanel, group);
  Panel(panel);
  Label(panel, "Title", "PAUSED", text::kPanelTitle, At(kTop, {0, -28}, {440, 64}));
  const Vec2 kSize{380, look::kTouchHeight};
  Keys(MakeButton(panel, "Continue Button", At(kTop, {0, -110}, kSize), look::button::kGo, "CONTINUE",
                  Call(self, &InGameCanvas::ContinueMenuClick)),
       {Key::Escape, Key::Return});
  Keys(MakeButton(panel, "Restart Button", At(kTop, {0, -208}, kSize), look::button::kAction, "RESTART",
                  Call(self, &InGameCanvas::RestartMenuClick)),
       {Key::R});
  MakeButton(panel, "Main Menu Button", At(kTop, {0, -306}, kSize), look::button::kNeutral, "MAIN MENU",
             Call(self, &InGameCanvas::MainMenuClick));
  group.SetActive(false);
}

// A mark of the level's best run beside a result: the gold "New best!" tag, or the best so far.
InGameCanvas::BestMark BestMark(GameObject& parent, const Place& place) {
  InGameCanvas::BestMark mark;
  GameObject& tag = Node("New Best", parent, place);
  Flat(tag, look::kMoney, place.size.y / 2);
  FillLabel(tag, "New best!", look::TextStyle{font::kBadge, look::kOnGold});
  tag.SetActive(false);
  mark.newBest = &tag;
  mark.best = &Label(parent, "Best", "", look::TextStyle{font::kBadge, look::kMuted, false}, place);
  mark.best->gameObject().SetActive(false);
  return mark;
}

void BuildGameEnd(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  GameObject& group = StretchNode("GameEnd", root);
  hud.gameEndGroup = &group;
  GameObject& panel = SlotNode(hud::kEndPanel, group);
  Panel(panel);
  const float rowWidth = hud::kEndPanel.size.x - 60;
  hud.raceFinishedText = &Label(panel, "Race Finished", "Race finished!", text::kPanelTitle.Size(font::kHeadline),
                                At(kTop, {0, -20}, {rowWidth, 56}));

  // Each result's name on the left, its figure on the right and, for air time and distance, the
  // level's best between them.
  struct Row {
    const char* name;
    const char* label;
    eng::Ref<ui::Text>* statText;
    eng::Ref<ui::Text>* valueText;
    InGameCanvas::BestMark* best;
  };
  const Row rows[] = {
      {"Air Time", "Air time:", &hud.airTimeStatText, &hud.airTimeValueText, &hud.airTimeBest},
      {"Max Height", "Max height:", &hud.maxHeightStatText, &hud.maxHeightValueText, nullptr},
      {"Max Distance", "Max distance:", &hud.maxDistanceStatText, &hud.maxDistanceValueText, &hud.maxDistanceBest},
      {"Fractures", "Fractures:", &hud.fracturesStatText, &hud.fracturesCountValueText, nullptr},
  };
  // Between the longest name ("Макс. дистанция:") and the widest figure ("104,75 м").
  constexpr Vec2 kMarkSize{210, 34};
  constexpr float kMarkRight = 178;
  float y = -90;
  for (const Row& r : rows) {
    GameObject& line = Node(r.name, panel, At(kTop, {0, y}, {rowWidth, 50}));
    Flat(line, look::kInset, look::kRowRadius);
    *r.statText = &Label(line, "Stat", r.label, text::kStatName, At(kLeft, {18, 0}, {380, 44}));
    *r.valueText = &Label(line, "Value", "0", text::kStatValue, At(kRight, {-18, 0}, {220, 44}));
    if (r.best) *r.best = BestMark(line, CentredAt(kRight, {-kMarkRight - kMarkSize.x / 2, 0}, kMarkSize));
    y -= 54;
  }
  hud.totalMoneyEarnedText =
      &Label(panel, "Money Earned", "+0 $", look::TextStyle{50, look::kMoney}, At(kTop, {0, y - 4}, {rowWidth, 60}));
  hud.moneyBest = BestMark(panel, CentredAt(kTop, {rowWidth / 2 - 18 - kMarkSize.x / 2, y - 34}, kMarkSize));

  constexpr float kGoalHeight = 52, kGoalGap = 6;
  GameObject& goal = Node("Goal", panel, At(kTop, {0, y - 64 - kGoalGap}, {rowWidth, kGoalHeight}));
  Flat(goal, look::kInset, look::kRowRadius);
  hud.goalGroup = &goal;
  hud.levelGoalText = &Label(goal, "Goal Text", "", look::TextStyle{font::kBody}.Align(ui::TextAnchor::MiddleLeft),
                             At(kLeft, {70, 0}, {rowWidth - 260, 48}));
  hud.levelGoalRewardText =
      &Label(goal, "Goal Reward", "", text::kStatValue.Colour(look::kGain), At(kRight, {-18, 0}, {160, 48}));
  // A red cross for a missed goal, a green tick for a reached one.
  GameObject& failed = Node("Goal Failed", goal, At(kLeft, {12, 0}, {44, 44}));
  Flat(failed, look::kFail, 22);
  FillLabel(failed, "\xC3\x97", text::kButton);  // multiplication sign
  hud.levelGoalFailedImage = &failed;
  GameObject& completed = Node("Goal Completed", goal, At(kLeft, {12, 0}, {44, 44}));
  Flat(completed, look::kSuccess, 22);
  FillLabel(completed, "\xE2\x9C\x93", text::kButton.Size(font::kBody));  // check mark
  hud.levelGoalCompletedImage = &completed;
  failed.SetActive(false);
  completed.SetActive(false);
  goal.SetActive(false);
  // A level without a goal has no goal row: the buttons close up under the money.
  auto& fitter = panel.AddComponent<PanelFitter>();
  fitter.fullHeight = hud::kEndPanel.size.y;
  fitter.optionalRows.push_back({&goal, kGoalHeight + kGoalGap});

  // The buttons stand on the panel's bottom edge, the save row over them.
  constexpr Vec2 kEndButton{228, 76};
  constexpr float kSaveWidth = 420, kSaveHeight = 52, kSaveGap = 8;
  constexpr float kEndButtonStep = kEndButton.x + 12;
  Keys(MakeButton(panel, "Restart Button", {kBottom, {0.5f, 0}, {-kEndButtonStep, 16}, kEndButton}, look::button::kGo,
                  "RESTART", Call(self, &InGameCanvas::RestartMenuClick)),
       {Key::Return, Key::R});
  Keys(MakeButton(panel, "Menu Button", {kBottom, {0.5f, 0}, {kEndButtonStep, 16}, kEndButton}, look::button::kNeutral,
                  "MENU", Call(self, &InGameCanvas::MainMenuClick)),
       {Key::Escape});
  // The run just ended, again, from its recording.
  MakeButton(panel, "Replay Button", {kBottom, {0.5f, 0}, {0, 16}, kEndButton}, look::button::kAction, "REPLAY", [] {
    if (replay::ReplayScreen* screen = replay::ReplayScreen::instance.get()) screen->Open();
  });
  // Over the buttons: the run's replay file written into the replay folder, then the file's
  // name where the button was.
  GameObject& saveRow = Node("Save Replay", panel, At(kBottom, {0, 16 + kEndButton.y + kSaveGap}, {rowWidth, kSaveHeight}));
  auto& save = saveRow.AddComponent<replay::SaveReplayControl>();
  eng::Ref<replay::SaveReplayControl> saveRef(&save);
  save.button = &MakeButton(saveRow, "Save Replay Button", CentredAt(kCentre, {0, 0}, {kSaveWidth, kSaveHeight}),
                            look::button::kNeutral.Size(font::kBody), "SAVE REPLAY", [saveRef] {
                              if (replay::SaveReplayControl* c = saveRef.get()) c->Save();
                            })
                     .gameObject();
  save.messageText = &Label(saveRow, "Save Replay Message", "", look::TextStyle{font::kBody},
                            CentredAt(kCentre, {0, 0}, {rowWidth, kSaveHeight}));
  save.messageText->gameObject().SetActive(false);
  save.savedColor = look::kGain;
  save.failedColor = look::kNitro;  // a warm red that reads on the dark panel
  if (auto word = Localization::Translate("HudReplaySaved")) save.savedWord = *word;
  if (auto word = Localization::Translate("HudReplayNotSaved")) save.failedWord = *word;
  if (eng::ui::Text* t = save.messageText.get(); t && Localization::Translated()) Localization::Apply(*t, "HudReplaySaved");
  group.SetActive(false);
}

// The HUD's English texts and their word keys: under a Russian or Chinese system language every
// label takes the word and the font of that language when the HUD is built.
struct Wording {
  const char* english;
  const char* key;
};
const Wording kWordings[] = {
    {"GAS", "HudGas"},
    {"hold  Space", "HudGasKey"},
    {"JUMP", "HudJump"},
    {"press  Enter", "HudJumpKey"},
    {"EDIT RAMP", "HudEditRamp"},
    {"NEXT VEHICLE", "HudNextVehicle"},
    {"Hold GAS to ride, hold and release JUMP to aim", "HudHint"},
    {"RAMP HEIGHT", "HudRampHeight"},
    {"START DISTANCE", "HudStartDistance"},
    {"BACK", "HudBack"},
    {"RESTART", "HudRestart"},
    {"PAUSED", "HudPaused"},
    {"CONTINUE", "HudContinue"},
    {"MAIN MENU", "HudMainMenu"},
    {"MENU", "HudMenu"},
    {"REPLAY", "HudReplay"},
    {"SAVE REPLAY", "HudSaveReplay"},
    {"Race finished!", "RaceFinished"},
    {"Air time:", "AirTimeStat"},
    {"Max height:", "MaxHeightStat"},
    {"Max distance:", "MaxDistanceStat"},
    {"Fractures:", "FracturesStat"},
    {"+500 $  VIDEO", "HudRewardedVideo"},
    {"VEHICLES", "HudVehicles"},
    {"OUTFITS", "HudOutfits"},
    {"New best!", "HudNewBest"},
};

void LocalizeTexts(GameObject& root) {
  if (!Localization::Translated()) return;
  for (ui::Text* t : root.GetComponentsInChildren<ui::Text>(true))
    for (const Wording& w : kWordings)
      if (t->text == w.english) {
        Localization::Apply(*t, w.key);
        break;
      }
}

}  // namespace

DialogWindow& BuildDialog(GameObject& parent) {
  eng::Engine::BuildScope scope;
  GameObject& root = eng::CreateObject("Dialog Canvas", &parent.transform());
  ScreenCanvas(root, 20);
  auto& dialog = root.AddComponent<DialogWindow>();

  GameObject& window = StretchNode("Dialog", root);
  dialog.canvasRoot = &window;
  Dimmer(window);
  GameObject& panel = Node("Panel", window, CentredAt(kCentre, {0, 0}, {720, 340}));
  Panel(panel);
  dialog.dialogText = &Label(panel, "Dialog Text", "", text::kButton.Regular(), At(kTop, {0, -30}, {660, 170}));

  auto dialogButton = [&](GameObject& group, const std::string& name, Vec2 pos) {
    ui::Button& b = MakeButton(group, name, At(kBottom, pos, {260, look::kTouchHeight}),
                               ButtonStyle{dialog.defaultNeutralColor}, "OK", {});
    DialogButton db;
    db.buttonComponent = &b;
    db.buttonImage = b.gameObject().GetComponent<ui::Image>();
    db.buttonText = b.gameObject().GetComponentInChildren<ui::Text>(true);
    return db;
  };
  GameObject& single = StretchNode("Single", panel);
  dialog.singleButtonGroup.groupRoot = &single;
  dialog.singleButtonGroup.buttons.push_back(dialogButton(single, "Button", {0, 30}));
  // A dialog is on top of everything: its keys come before every other panel's.
  constexpr int kDialogKeys = 10;
  Keys(*dialog.singleButtonGroup.buttons.back().buttonComponent, {Key::Return, Key::Escape}, kDialogKeys);
  GameObject& pair = StretchNode("Double", panel);
  dialog.doubleButtonGroup.groupRoot = &pair;
  dialog.doubleButtonGroup.buttons.push_back(dialogButton(pair, "Yes Button", {-150, 30}));
  dialog.doubleButtonGroup.buttons.push_back(dialogButton(pair, "No Button", {150, 30}));
  Keys(*dialog.doubleButtonGroup.buttons[0].buttonComponent, {Key::Return}, kDialogKeys);
  Keys(*dialog.doubleButtonGroup.buttons[1].buttonComponent, {Key::Escape}, kDialogKeys);
  pair.SetActive(false);
  window.SetActive(false);
  return dialog;
}

InGameCanvas& BuildHud(GameObject& parent) {
  eng::Engine::BuildScope scope;
  GameObject& root = eng::CreateObject("HUD Canvas", &parent.transform());
  ScreenCanvas(root, 10);
  auto& hud = root.AddComponent<InGameCanvas>();
  auto& windows = root.AddComponent<CanvasManager>();
  windows.inGameCanvas = &hud;
  eng::Ref<InGameCanvas> self(&hud);

  // Later siblings draw on top and take touches first: panels, then the pause button, then the
  // pause menu and the end panel over everything.
  BuildPrePlay(root, hud, self);
  BuildMapEdit(root, hud, self);
  BuildFlight(root, hud, self);
  BuildDismount(root, hud, self);
  BuildMoney(root, hud);
  // Escape pauses only where no panel on screen takes it for its back button.
  auto& pause =
      Keys(SlotButton(hud::kPause, root, look::button::kPlain, "", Call(self, &InGameCanvas::PauseButtonClick)),
           {Key::Escape}, -1);
  PauseGlyph(pause.gameObject());
  BuildGameEnd(root, hud, self);
  BuildPauseMenu(root, hud, self);
  // The pause menu stops the game behind it while it is open.
  if (hud.menuGroup) hud.menuGroup->AddComponent<ZQ_PausePanelController>();
  // The end-of-run panel asks the host for its advertisement each time it shows.
  if (hud.gameEndGroup) hud.gameEndGroup->AddComponent<ShowADOnFinish>();
  // The rewarded video, offered before the run under the balance.
  eng::Ref<CanvasManager> windowsRef(&windows);
  SlotButton(hud::kRewardedVideo, *hud.preplayGroup, look::button::kAction.Size(font::kStrip), "+500 $  VIDEO",
             [windowsRef] {
               if (windowsRef) windowsRef->GetCoinsForRewarded();
             });
  LocalizeTexts(root);

  BuildDialog(parent);
  return hud;
}

}  // namespace sh::content
