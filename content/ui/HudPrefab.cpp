#include "content/ui/HudPrefab.h"

#include <functional>
#include <initializer_list>
#include <string>

#include "channel/AdTriggers.h"
#include "channel/ZQ_PausePanelController.h"
#include "content/ui/HudLayout.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/CanvasManager.h"
#include "ui/CustomButton.h"
#include "ui/DialogWindow.h"
#include "ui/InGameCanvas.h"
#include "ui/Localization.h"
#include "content/ui/UiNodes.h"

namespace sh::content {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
namespace ui = eng::ui;

// The HUD's look.
namespace look {
constexpr Color kPanel = Color::Hex(0x263238);
constexpr Color kPanelEdge = Color::Hex(0x11181C);
constexpr Color kInset = Color::Hex(0x37474F);
constexpr Color kText = Color::Hex(0xFFFFFF);
constexpr Color kMutedText = Color::Hex(0xB0BEC5);
constexpr Color kMoney = Color::Hex(0xFFC93C);
constexpr Color kGain = Color::Hex(0x7CFC7C);
constexpr Color kGas = Color::Hex(0x43A047);
constexpr Color kDismount = Color::Hex(0xE53935);
constexpr Color kAction = Color::Hex(0x1E88E5);
constexpr Color kNeutral = Color::Hex(0x546E7A);
constexpr Color kFail = Color::Hex(0xD32F2F);
constexpr Color kSuccess = Color::Hex(0x2E7D32);
constexpr Color kSliderBar = Color::Hex(0x102027);
constexpr float kRadius = 18;
constexpr float kOutline = 3;
constexpr float kDimmerAlpha = 0.6f;
// Touch targets of the held controls, reference pixels.
constexpr float kButtonHeight = 84;
}  // namespace look

const Vec2 kCentre{0.5f, 0.5f};
const Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0}, kTop{0.5f, 1}, kBottom{0.5f, 0};

using ui_nodes::Node;
using ui_nodes::StretchNode;

// A node placed in its layout slot.
GameObject& SlotNode(const hud::Slot& slot, GameObject& parent) {
  return Node(slot.name, parent, slot.anchor, slot.pivot, slot.position, slot.size);
}

ui::Image& Panel(GameObject& o, Color color, float radius = look::kRadius, float outline = look::kOutline) {
  auto& img = o.AddComponent<ui::Image>();
  img.shape = radius > 0 ? ui::Image::Shape::RoundedRectangle : ui::Image::Shape::Rectangle;
  img.cornerRadius = radius;
  img.SetColor(color);
  img.outlineWidth = outline;
  img.outlineColor = look::kPanelEdge;
  return img;
}

ui::Text& Label(GameObject& parent, const std::string& name, const std::string& text, int size, Vec2 anchor,
                Vec2 pivot, Vec2 pos, Vec2 box, ui::TextAnchor align, Color color = look::kText,
                bool bold = false) {
  GameObject& o = Node(name, parent, anchor, pivot, pos, box);
  auto& t = o.AddComponent<ui::Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = align;
  t.SetColor(color);
  t.fontStyle = bold ? ui::FontStyle::Bold : ui::FontStyle::Normal;
  t.raycastTarget = false;
  return t;
}

// A label filling its parent, centred.
ui::Text& CentredLabel(GameObject& parent, const std::string& text, int size, Color color = look::kText) {
  GameObject& o = StretchNode("Label", parent);
  auto& t = o.AddComponent<ui::Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = ui::TextAnchor::MiddleCenter;
  t.fontStyle = ui::FontStyle::Bold;
  t.SetColor(color);
  t.raycastTarget = false;
  return t;
}

ui::Button& ButtonOn(GameObject& o, Color color, const std::string& label, int fontSize,
                     std::function<void()> onClick) {
  Panel(o, color);
  auto& b = o.AddComponent<ui::Button>();
  if (onClick) b.onClick.AddPersistentListener(std::move(onClick));
  if (!label.empty()) CentredLabel(o, label, fontSize);
  return b;
}

ui::Button& MakeButton(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size,
                       Color color, const std::string& label, int fontSize, std::function<void()> onClick) {
  return ButtonOn(Node(name, parent, anchor, pivot, pos, size), color, label, fontSize, std::move(onClick));
}

ui::Button& SlotButton(const hud::Slot& slot, GameObject& parent, Color color, const std::string& label, int fontSize,
                       std::function<void()> onClick) {
  return ButtonOn(SlotNode(slot, parent), color, label, fontSize, std::move(onClick));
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

ui::Slider& MakeSlider(GameObject& parent, const std::string& name, const std::string& caption, Vec2 pos,
                       std::function<void(float)> onChange) {
  constexpr float kWidth = 540, kHeight = 34;
  Label(parent, name + " Caption", caption, 28, kTop, {0.5f, 0}, {pos.x, pos.y + 34}, {kWidth + 40, 40},
        ui::TextAnchor::LowerLeft, look::kText, true);
  GameObject& bar = Node(name, parent, kTop, kCentre, pos, {kWidth, kHeight});
  Panel(bar, look::kSliderBar, kHeight / 2, 0);
  auto& slider = bar.AddComponent<ui::Slider>();

  GameObject& fillArea = StretchNode("Fill Area", bar);
  GameObject& fill = StretchNode("Fill", fillArea);
  Panel(fill, look::kAction, kHeight / 2, 0).raycastTarget = false;
  slider.fillRect = &ui::RectTransform::Of(fill);

  GameObject& slideArea = StretchNode("Handle Slide Area", bar);
  GameObject& handle = eng::CreateObject("Handle", &slideArea.transform());
  ui::RectTransform::Of(handle).Set({0, 0}, {0, 1}, kCentre, {0, 0}, {56, 20});
  auto& knob = handle.AddComponent<ui::Image>();
  knob.shape = ui::Image::Shape::Ellipse;
  knob.SetColor(look::kText);
  knob.outlineWidth = look::kOutline;
  knob.outlineColor = look::kPanelEdge;
  knob.raycastTarget = false;
  slider.handleRect = &ui::RectTransform::Of(handle);

  slider.SetValueWithoutNotify(0.5f);
  if (onChange) slider.onValueChanged.AddPersistentListener(std::move(onChange));
  return slider;
}

// Two bars: the pause sign.
void PauseGlyph(GameObject& button) {
  for (float x : {-13.f, 13.f}) {
    GameObject& bar = Node("Bar", button, kCentre, kCentre, {x, 0}, {14, 40});
    Panel(bar, look::kText, 4, 0).raycastTarget = false;
  }
}

// A held button, a pill in the bottom strip: the gas and the dismount. The label sits left of
// centre with the key beneath it; `labelShift` moves both (the jump keeps its right end for the
// small arrow).
CustomButton& HoldButton(GameObject& parent, const hud::Slot& slot, Color color, const std::string& label,
                         const std::string& keyHint, eng::Input::KeyCode key, float labelShift = 0) {
  GameObject& o = SlotNode(slot, parent);
  auto& img = o.AddComponent<ui::Image>();
  img.shape = ui::Image::Shape::RoundedRectangle;
  img.cornerRadius = slot.size.y / 2;
  img.SetColor(color);
  img.outlineWidth = 4;
  img.outlineColor = look::kPanelEdge;
  auto& b = o.AddComponent<CustomButton>();
  b.holdKey = key;
  const float w = slot.size.x - 40;
  Label(o, "Label", label, 32, kCentre, kCentre, {labelShift, 10}, {w, 40}, ui::TextAnchor::MiddleCenter, look::kText,
        true);
  Label(o, "Key", keyHint, 17, kCentre, kCentre, {labelShift, -21}, {w, 22}, ui::TextAnchor::MiddleCenter,
        Color::Hex(0xE8F5E9));
  return b;
}

void BuildMoney(GameObject& root, InGameCanvas& hud) {
  GameObject& panel = SlotNode(hud::kMoney, root);
  Panel(panel, look::kPanel).raycastTarget = false;
  hud.moneyText = &Label(panel, "Money Text", "0 $", 40, kCentre, kCentre, {-6, 0}, {216, 56},
                         ui::TextAnchor::MiddleRight, look::kMoney, true);

  GameObject& gain = SlotNode(hud::kRewardedCoins, root);
  hud.rewardedCoinsText = &Label(gain, "Rewarded Coins Text", "+500 $", 36, kCentre, kCentre, {-6, 0}, {216, 50},
                                 ui::TextAnchor::MiddleRight, look::kGain, true);
  hud.rewardedCoinsText->outlineWidth = 2;
  hud.rewardedCoinsAnimationRoot = &gain;
  gain.SetActive(false);
}

void BuildPrePlay(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  GameObject& group = StretchNode("PrePlay", root);
  hud.preplayGroup = &group;

  CustomButton& gas = HoldButton(group, hud::kGas, look::kGas, "GAS", "hold  Space", eng::Input::KeyCode::Space);
  hud.gasButton = &gas;

  auto& edit = SlotButton(hud::kEditMap, group, look::kAction, "EDIT RAMP", 28,
                          Call(self, &InGameCanvas::SwitchToMapEditMode));
  hud.editMapButton = &edit.gameObject();
  auto& next = SlotButton(hud::kVehicleVariant, group, look::kNeutral, "NEXT VEHICLE", 28,
                          Call(self, &InGameCanvas::SpawnNewVehicleCompositionClick));
  hud.vehicleVariantButton = &next.gameObject();

  // The two shops, in the sky below the pause button; they fade out together when the run starts.
  GameObject& shops = SlotNode(hud::kShops, group);
  eng::Ref<CanvasManager> windows(root.GetComponent<CanvasManager>());
  const float shopHeight = (hud::kShops.size.y - hud::kGap) / 2;
  MakeButton(shops, "Vehicle Shop Button", kTopLeft, {0, 1}, {0, 0}, {hud::kShops.size.x, shopHeight}, look::kAction,
             "VEHICLES", 28, [windows] {
               if (windows) windows->OpenVehicleShop();
             });
  MakeButton(shops, "Outfit Shop Button", kTopLeft, {0, 1}, {0, -shopHeight - hud::kGap},
             {hud::kShops.size.x, shopHeight}, look::kAction, "OUTFITS", 28, [windows] {
               if (windows) windows->OpenOutfitWindow();
             });
  hud.outfitMenuButton = &shops;

  // The hint fills the top strip between the pause button and the balance, wrapping to two
  // lines where a language needs them.
  GameObject& hint = eng::CreateObject(hud::kHint.name, &group.transform());
  ui::RectTransform::Of(hint).Set({0, 1}, {1, 1}, {0.5f, 1}, {(hud::kHintLeft - hud::kHintRight) / 2, hud::kHint.position.y},
                                  {-(hud::kHintLeft + hud::kHintRight), hud::kHint.size.y});
  Panel(hint, look::kPanel).raycastTarget = false;
  GameObject& hintText = StretchNode("Hint Text", hint);
  ui::RectTransform::Of(hintText).Stretch(14, 4, 14, 4);
  auto& t = hintText.AddComponent<ui::Text>();
  t.text = "Hold GAS to ride, hold and release JUMP to aim";
  t.fontSize = 26;
  t.alignment = ui::TextAnchor::MiddleCenter;
  t.SetColor(look::kText);
  t.raycastTarget = false;
}

void BuildDismount(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  CustomButton& b = HoldButton(root, hud::kDismount, look::kDismount, "JUMP", "press  Enter",
                               eng::Input::KeyCode::Return, -40);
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
  Panel(shaft, look::kText, 4, 0).raycastTarget = false;
  for (float barb : {35.f, -35.f}) {
    GameObject& head = Node("Head", arrowRoot, kCentre, {1, 0.5f}, {kTip, 0}, {20, 8});
    ui::RectTransform::Of(head).SetRotation(barb);
    Panel(head, look::kText, 4, 0).raycastTarget = false;
  }
  hud.dismountArrowRoot = &arrowRoot;
  hud.dismountButton = &b.gameObject();
  b.gameObject().SetActive(false);
}

void BuildMapEdit(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  GameObject& group = StretchNode("EditMap", root);
  hud.editMapGroup = &group;
  GameObject& panel = SlotNode(hud::kMapEditPanel, group);
  Panel(panel, look::kPanel);
  hud.rampHeightSlider = &MakeSlider(panel, "Ramp Height Slider", "RAMP HEIGHT", {0, -76}, [self](float v) {
    if (self) self->OnRampHeightSliderChange(v);
  });
  hud.distanceSlider = &MakeSlider(panel, "Distance Slider", "START DISTANCE", {0, -170}, [self](float v) {
    if (self) self->OnDistanceSliderChange(v);
  });
  Keys(SlotButton(hud::kBack, group, look::kNeutral, "BACK", 30, Call(self, &InGameCanvas::SwitchBackToPrePlayMode)),
       {Key::Escape, Key::Return});
  group.SetActive(false);
}

void BuildFlight(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  GameObject& group = StretchNode("Play", root);
  hud.playGroup = &group;
  Keys(SlotButton(hud::kRestart, group, look::kNeutral, "RESTART", 30, Call(self, &InGameCanvas::RestartMenuClick)),
       {Key::R});
  group.SetActive(false);
}

void BuildPauseMenu(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  GameObject& group = StretchNode("Menu", root);
  hud.menuGroup = &group;
  GameObject& dimmer = StretchNode("Dimmer", group);
  dimmer.AddComponent<ui::CanvasGroup>().alpha = look::kDimmerAlpha;
  Panel(dimmer, Color::Hex(0x000000), 0, 0);  // also keeps touches off the world behind

  GameObject& panel = SlotNode(hud::kPausePanel, group);
  Panel(panel, look::kPanel);
  Label(panel, "Title", "PAUSED", 48, kTop, {0.5f, 1}, {0, -28}, {440, 64}, ui::TextAnchor::MiddleCenter,
        look::kText, true);
  const float kW = 380, kH = look::kButtonHeight;
  Keys(MakeButton(panel, "Continue Button", kTop, {0.5f, 1}, {0, -110}, {kW, kH}, look::kGas, "CONTINUE", 34,
                  Call(self, &InGameCanvas::ContinueMenuClick)),
       {Key::Escape, Key::Return});
  Keys(MakeButton(panel, "Restart Button", kTop, {0.5f, 1}, {0, -208}, {kW, kH}, look::kAction, "RESTART", 34,
                  Call(self, &InGameCanvas::RestartMenuClick)),
       {Key::R});
  MakeButton(panel, "Main Menu Button", kTop, {0.5f, 1}, {0, -306}, {kW, kH}, look::kNeutral, "MAIN MENU", 34,
             Call(self, &InGameCanvas::MainMenuClick));
  group.SetActive(false);
}

void BuildGameEnd(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  GameObject& group = StretchNode("GameEnd", root);
  hud.gameEndGroup = &group;
  GameObject& panel = SlotNode(hud::kEndPanel, group);
  Panel(panel, look::kPanel);
  hud.raceFinishedText = &Label(panel, "Race Finished", "Race finished!", 44, kTop, {0.5f, 1}, {0, -20}, {640, 56},
                                ui::TextAnchor::MiddleCenter, look::kText, true);

  struct Row {
    const char* name;
    const char* label;
    eng::Ref<ui::Text>* statText;
    eng::Ref<ui::Text>* valueText;
  };
  const Row rows[] = {
      {"Air Time", "Air time:", &hud.airTimeStatText, &hud.airTimeValueText},
      {"Max Height", "Max height:", &hud.maxHeightStatText, &hud.maxHeightValueText},
      {"Max Distance", "Max distance:", &hud.maxDistanceStatText, &hud.maxDistanceValueText},
      {"Fractures", "Fractures:", &hud.fracturesStatText, &hud.fracturesCountValueText},
  };
  float y = -90;
  for (const Row& r : rows) {
    GameObject& line = Node(r.name, panel, kTop, {0.5f, 1}, {0, y}, {620, 50});
    Panel(line, look::kInset, 12, 0).raycastTarget = false;
    *r.statText = &Label(line, "Stat", r.label, 30, {0, 0.5f}, {0, 0.5f}, {18, 0}, {380, 44},
                         ui::TextAnchor::MiddleLeft, look::kMutedText);
    *r.valueText = &Label(line, "Value", "0", 32, {1, 0.5f}, {1, 0.5f}, {-18, 0}, {220, 44},
                          ui::TextAnchor::MiddleRight, look::kText, true);
    y -= 54;
  }
  hud.totalMoneyEarnedText = &Label(panel, "Money Earned", "+0 $", 50, kTop, {0.5f, 1}, {0, y - 4}, {620, 60},
                                    ui::TextAnchor::MiddleCenter, look::kMoney, true);

  GameObject& goal = Node("Goal", panel, kTop, {0.5f, 1}, {0, y - 70}, {620, 52});
  Panel(goal, look::kInset, 12, 0).raycastTarget = false;
  hud.goalGroup = &goal;
  hud.levelGoalText = &Label(goal, "Goal Text", "", 30, {0, 0.5f}, {0, 0.5f}, {70, 0}, {360, 48},
                             ui::TextAnchor::MiddleLeft, look::kText, true);
  hud.levelGoalRewardText = &Label(goal, "Goal Reward", "", 32, {1, 0.5f}, {1, 0.5f}, {-18, 0}, {160, 48},
                                   ui::TextAnchor::MiddleRight, look::kGain, true);
  // A red cross for a missed goal, a green tick for a reached one.
  GameObject& failed = Node("Goal Failed", goal, {0, 0.5f}, {0, 0.5f}, {12, 0}, {44, 44});
  Panel(failed, look::kFail, 22, 0).raycastTarget = false;
  CentredLabel(failed, "\xC3\x97", 34);  // multiplication sign
  hud.levelGoalFailedImage = &failed;
  GameObject& completed = Node("Goal Completed", goal, {0, 0.5f}, {0, 0.5f}, {12, 0}, {44, 44});
  Panel(completed, look::kSuccess, 22, 0).raycastTarget = false;
  CentredLabel(completed, "\xE2\x9C\x93", 30);  // check mark
  hud.levelGoalCompletedImage = &completed;
  failed.SetActive(false);
  completed.SetActive(false);
  goal.SetActive(false);

  Keys(MakeButton(panel, "Restart Button", kBottom, {1, 0}, {-12, 16}, {300, 76}, look::kGas,
                  "RESTART", 34, Call(self, &InGameCanvas::RestartMenuClick)),
       {Key::Return, Key::R});
  Keys(MakeButton(panel, "Menu Button", kBottom, {0, 0}, {12, 16}, {300, 76}, look::kNeutral, "MENU",
                  34, Call(self, &InGameCanvas::MainMenuClick)),
       {Key::Escape});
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
    {"Race finished!", "RaceFinished"},
    {"Air time:", "AirTimeStat"},
    {"Max height:", "MaxHeightStat"},
    {"Max distance:", "MaxDistanceStat"},
    {"Fractures:", "FracturesStat"},
    {"+500 $  VIDEO", "HudRewardedVideo"},
    {"VEHICLES", "HudVehicles"},
    {"OUTFITS", "HudOutfits"},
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

ui::Canvas& MakeCanvas(GameObject& o, int order) {
  ui::RectTransform::Of(o);
  auto& canvas = o.AddComponent<ui::Canvas>();
  canvas.SetSortingOrder(order);
  // Between following the width and the height, so phones of other shapes keep the layout.
  o.AddComponent<ui::CanvasScaler>().matchWidthOrHeight = 0.5f;
  return canvas;
}

}  // namespace

DialogWindow& BuildDialog(GameObject& parent) {
  eng::Engine::BuildScope scope;
  GameObject& root = eng::CreateObject("Dialog Canvas", &parent.transform());
  MakeCanvas(root, 20);
  auto& dialog = root.AddComponent<DialogWindow>();

  GameObject& window = StretchNode("Dialog", root);
  dialog.canvasRoot = &window;
  GameObject& dimmer = StretchNode("Dimmer", window);
  dimmer.AddComponent<ui::CanvasGroup>().alpha = look::kDimmerAlpha;
  Panel(dimmer, Color::Hex(0x000000), 0, 0);
  GameObject& panel = Node("Panel", window, kCentre, kCentre, {0, 0}, {720, 340});
  Panel(panel, look::kPanel);
  auto& text = Label(panel, "Dialog Text", "", 34, kTop, {0.5f, 1}, {0, -30}, {660, 170}, ui::TextAnchor::MiddleCenter);
  dialog.dialogText = &text;

  auto dialogButton = [&](GameObject& group, const std::string& name, Vec2 pos) {
    ui::Button& b = MakeButton(group, name, kBottom, {0.5f, 0}, pos, {260, look::kButtonHeight},
                               dialog.defaultNeutralColor, "OK", 34, {});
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
  MakeCanvas(root, 10);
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
  auto& pause = Keys(SlotButton(hud::kPause, root, look::kPanel, "", 0, Call(self, &InGameCanvas::PauseButtonClick)),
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
  SlotButton(hud::kRewardedVideo, *hud.preplayGroup, look::kAction, "+500 $  VIDEO", 28, [windowsRef] {
    if (windowsRef) windowsRef->GetCoinsForRewarded();
  });
  LocalizeTexts(root);

  BuildDialog(parent);
  return hud;
}

}  // namespace sh::content
