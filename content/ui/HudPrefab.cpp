#include "content/ui/HudPrefab.h"

#include <functional>
#include <string>

#include "channel/AdTriggers.h"
#include "channel/ZQ_PausePanelController.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/CanvasManager.h"
#include "ui/CustomButton.h"
#include "ui/DialogWindow.h"
#include "ui/InGameCanvas.h"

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
constexpr float kGasSize = 200;
constexpr float kDismountSize = 200;
constexpr float kButtonHeight = 84;
}  // namespace look

const Vec2 kCentre{0.5f, 0.5f};
const Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0}, kTop{0.5f, 1}, kBottom{0.5f, 0};

GameObject& Node(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
  GameObject& o = eng::CreateObject(name, &parent.transform());
  ui::RectTransform::Of(o).Set(anchor, anchor, pivot, pos, size);
  return o;
}

GameObject& StretchNode(const std::string& name, GameObject& parent) {
  GameObject& o = eng::CreateObject(name, &parent.transform());
  ui::RectTransform::Of(o).Stretch();
  return o;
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

ui::Button& MakeButton(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size,
                       Color color, const std::string& label, int fontSize, std::function<void()> onClick) {
  GameObject& o = Node(name, parent, anchor, pivot, pos, size);
  Panel(o, color);
  auto& b = o.AddComponent<ui::Button>();
  if (onClick) b.onClick.AddPersistentListener(std::move(onClick));
  if (!label.empty()) CentredLabel(o, label, fontSize);
  return b;
}

// Runs a HUD operation if the HUD still exists.
std::function<void()> Call(eng::Ref<InGameCanvas> hud, void (InGameCanvas::*op)()) {
  return [hud, op] {
    if (InGameCanvas* h = hud.get()) (h->*op)();
  };
}

ui::Slider& MakeSlider(GameObject& parent, const std::string& name, const std::string& caption, Vec2 pos,
                       std::function<void(float)> onChange) {
  constexpr float kWidth = 560, kHeight = 36;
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

// A round button that is held: the gas and the dismount.
CustomButton& HoldButton(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 pos, float size,
                         Color color, const std::string& label, const std::string& keyHint,
                         eng::Input::KeyCode key) {
  GameObject& o = Node(name, parent, anchor, pivot, pos, {size, size});
  auto& img = o.AddComponent<ui::Image>();
  img.shape = ui::Image::Shape::Ellipse;
  img.SetColor(color);
  img.outlineWidth = 5;
  img.outlineColor = look::kPanelEdge;
  auto& b = o.AddComponent<CustomButton>();
  b.holdKey = key;
  Label(o, "Label", label, 40, kCentre, kCentre, {0, 12}, {size, 52}, ui::TextAnchor::MiddleCenter, look::kText, true);
  Label(o, "Key", keyHint, 22, kCentre, kCentre, {0, -36}, {size, 30}, ui::TextAnchor::MiddleCenter,
        Color::Hex(0xE8F5E9));
  return b;
}

void BuildMoney(GameObject& root, InGameCanvas& hud) {
  GameObject& panel = Node("Money", root, kTopRight, {1, 1}, {-24, -24}, {260, 72});
  Panel(panel, look::kPanel).raycastTarget = false;
  hud.moneyText = &Label(panel, "Money Text", "0 $", 40, kCentre, kCentre, {-6, 0}, {236, 56},
                         ui::TextAnchor::MiddleRight, look::kMoney, true);

  GameObject& gain = Node("Rewarded Coins", root, kTopRight, {1, 1}, {-24, -104}, {260, 56});
  hud.rewardedCoinsText = &Label(gain, "Rewarded Coins Text", "+500 $", 36, kCentre, kCentre, {-6, 0}, {236, 50},
                                 ui::TextAnchor::MiddleRight, look::kGain, true);
  hud.rewardedCoinsText->outlineWidth = 2;
  hud.rewardedCoinsAnimationRoot = &gain;
  gain.SetActive(false);
}

void BuildPrePlay(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  GameObject& group = StretchNode("PrePlay", root);
  hud.preplayGroup = &group;

  CustomButton& gas = HoldButton(group, "Gas Button", kBottomRight, {1, 0}, {-48, 48}, look::kGasSize, look::kGas,
                                 "GAS", "hold  Space", eng::Input::KeyCode::Space);
  hud.gasButton = &gas;

  auto& edit = MakeButton(group, "Edit Map Button", kBottomLeft, {0, 0}, {48, 48 + look::kButtonHeight + 20},
                          {300, look::kButtonHeight}, look::kAction, "EDIT RAMP", 32,
                          Call(self, &InGameCanvas::SwitchToMapEditMode));
  hud.editMapButton = &edit.gameObject();
  auto& next = MakeButton(group, "Vehicle Variant Button", kBottomLeft, {0, 0}, {48, 48}, {300, look::kButtonHeight},
                          look::kNeutral, "NEXT VEHICLE", 32, Call(self, &InGameCanvas::SpawnNewVehicleCompositionClick));
  hud.vehicleVariantButton = &next.gameObject();

  // The two shops, stacked above; they fade out together when the run starts.
  constexpr float kStep = look::kButtonHeight + 20;
  GameObject& shops = Node("Shop Buttons", group, kBottomLeft, {0, 0}, {48, 48 + 2 * kStep}, {300, 2 * kStep});
  eng::Ref<CanvasManager> windows(root.GetComponent<CanvasManager>());
  MakeButton(shops, "Vehicle Shop Button", kBottomLeft, {0, 0}, {0, 0}, {300, look::kButtonHeight}, look::kAction,
             "VEHICLES", 32, [windows] {
               if (windows) windows->OpenVehicleShop();
             });
  MakeButton(shops, "Outfit Shop Button", kBottomLeft, {0, 0}, {0, kStep}, {300, look::kButtonHeight}, look::kAction,
             "OUTFITS", 32, [windows] {
               if (windows) windows->OpenOutfitWindow();
             });
  hud.outfitMenuButton = &shops;

  GameObject& hint = Node("Hint", group, kTop, {0.5f, 1}, {0, -24}, {720, 60});
  Panel(hint, look::kPanel).raycastTarget = false;
  Label(hint, "Hint Text", "Hold GAS to ride, hold and release JUMP to aim", 28, kCentre, kCentre, {0, 0}, {700, 44},
        ui::TextAnchor::MiddleCenter);
}

void BuildDismount(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  CustomButton& b = HoldButton(root, "Dismount Button", kBottomLeft, {0, 0}, {48, 48}, look::kDismountSize,
                               look::kDismount, "JUMP", "press  Enter", eng::Input::KeyCode::Return);
  // Pressing starts the arrow's swing, lifting chooses the direction.
  b.AddEvent(CustomButtonEventType::pointer_down, MakePointerEventAction([self](eng::ui::PointerEventData&) {
               if (self) self->DismountPressDown();
             }));
  b.AddEvent(CustomButtonEventType::pointer_up, MakePointerEventAction([self](eng::ui::PointerEventData&) {
               if (self) self->SelectDismountDirection();
             }));
  // The small arrow turns about the button's centre, from pointing right (0) to up (90).
  GameObject& arrowRoot = Node("Dismount Arrow", b.gameObject(), kCentre, kCentre, {0, 0}, {0, 0});
  constexpr float kTip = 124;
  GameObject& shaft = Node("Shaft", arrowRoot, kCentre, {1, 0.5f}, {kTip - 2, 0}, {56, 10});
  Panel(shaft, look::kText, 5, 0).raycastTarget = false;
  for (float barb : {35.f, -35.f}) {
    GameObject& head = Node("Head", arrowRoot, kCentre, {1, 0.5f}, {kTip, 0}, {28, 10});
    ui::RectTransform::Of(head).SetRotation(barb);
    Panel(head, look::kText, 5, 0).raycastTarget = false;
  }
  hud.dismountArrowRoot = &arrowRoot;
  hud.dismountButton = &b.gameObject();
  b.gameObject().SetActive(false);
}

void BuildMapEdit(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  GameObject& group = StretchNode("EditMap", root);
  hud.editMapGroup = &group;
  GameObject& panel = Node("Panel", group, kBottom, {0.5f, 0}, {0, 40}, {700, 250});
  Panel(panel, look::kPanel);
  hud.rampHeightSlider = &MakeSlider(panel, "Ramp Height Slider", "RAMP HEIGHT", {0, -80}, [self](float v) {
    if (self) self->OnRampHeightSliderChange(v);
  });
  hud.distanceSlider = &MakeSlider(panel, "Distance Slider", "START DISTANCE", {0, -180}, [self](float v) {
    if (self) self->OnDistanceSliderChange(v);
  });
  MakeButton(group, "Back Button", kBottomLeft, {0, 0}, {48, 48}, {200, look::kButtonHeight}, look::kNeutral, "BACK",
             32, Call(self, &InGameCanvas::SwitchBackToPrePlayMode));
  group.SetActive(false);
}

void BuildFlight(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  GameObject& group = StretchNode("Play", root);
  hud.playGroup = &group;
  MakeButton(group, "Restart Button", kTopLeft, {0, 1}, {136, -24}, {200, 96}, look::kNeutral, "RESTART", 30,
             Call(self, &InGameCanvas::RestartMenuClick));
  group.SetActive(false);
}

void BuildPauseMenu(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  GameObject& group = StretchNode("Menu", root);
  hud.menuGroup = &group;
  GameObject& dimmer = StretchNode("Dimmer", group);
  dimmer.AddComponent<ui::CanvasGroup>().alpha = look::kDimmerAlpha;
  Panel(dimmer, Color::Hex(0x000000), 0, 0);  // also keeps touches off the world behind

  GameObject& panel = Node("Panel", group, kCentre, kCentre, {0, 0}, {480, 440});
  Panel(panel, look::kPanel);
  Label(panel, "Title", "PAUSED", 48, kTop, {0.5f, 1}, {0, -28}, {440, 64}, ui::TextAnchor::MiddleCenter,
        look::kText, true);
  const float kW = 380, kH = look::kButtonHeight;
  MakeButton(panel, "Continue Button", kTop, {0.5f, 1}, {0, -120}, {kW, kH}, look::kGas, "CONTINUE", 34,
             Call(self, &InGameCanvas::ContinueMenuClick));
  MakeButton(panel, "Restart Button", kTop, {0.5f, 1}, {0, -220}, {kW, kH}, look::kAction, "RESTART", 34,
             Call(self, &InGameCanvas::RestartMenuClick));
  MakeButton(panel, "Main Menu Button", kTop, {0.5f, 1}, {0, -320}, {kW, kH}, look::kNeutral, "MAIN MENU", 34,
             Call(self, &InGameCanvas::MainMenuClick));
  group.SetActive(false);
}

void BuildGameEnd(GameObject& root, InGameCanvas& hud, eng::Ref<InGameCanvas> self) {
  GameObject& group = StretchNode("GameEnd", root);
  hud.gameEndGroup = &group;
  GameObject& panel = Node("Panel", group, kCentre, kCentre, {0, 10}, {700, 600});
  Panel(panel, look::kPanel);
  hud.raceFinishedText = &Label(panel, "Race Finished", "Race finished!", 46, kTop, {0.5f, 1}, {0, -24}, {660, 60},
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
  float y = -104;
  for (const Row& r : rows) {
    GameObject& line = Node(r.name, panel, kTop, {0.5f, 1}, {0, y}, {620, 50});
    Panel(line, look::kInset, 12, 0).raycastTarget = false;
    *r.statText = &Label(line, "Stat", r.label, 30, {0, 0.5f}, {0, 0.5f}, {18, 0}, {380, 44},
                         ui::TextAnchor::MiddleLeft, look::kMutedText);
    *r.valueText = &Label(line, "Value", "0", 32, {1, 0.5f}, {1, 0.5f}, {-18, 0}, {220, 44},
                          ui::TextAnchor::MiddleRight, look::kText, true);
    y -= 58;
  }
  hud.totalMoneyEarnedText = &Label(panel, "Money Earned", "+0 $", 52, kTop, {0.5f, 1}, {0, y - 4}, {620, 64},
                                    ui::TextAnchor::MiddleCenter, look::kMoney, true);

  GameObject& goal = Node("Goal", panel, kTop, {0.5f, 1}, {0, y - 76}, {620, 60});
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

  MakeButton(panel, "Restart Button", kBottom, {1, 0}, {-12, 28}, {300, look::kButtonHeight}, look::kGas, "RESTART",
             34, Call(self, &InGameCanvas::RestartMenuClick));
  MakeButton(panel, "Menu Button", kBottom, {0, 0}, {12, 28}, {300, look::kButtonHeight}, look::kNeutral, "MENU", 34,
             Call(self, &InGameCanvas::MainMenuClick));
  group.SetActive(false);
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
  GameObject& pair = StretchNode("Double", panel);
  dialog.doubleButtonGroup.groupRoot = &pair;
  dialog.doubleButtonGroup.buttons.push_back(dialogButton(pair, "Yes Button", {-150, 30}));
  dialog.doubleButtonGroup.buttons.push_back(dialogButton(pair, "No Button", {150, 30}));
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
  auto& pause = MakeButton(root, "Pause Button", kTopLeft, {0, 1}, {24, -24}, {96, 96}, look::kPanel, "", 0,
                           Call(self, &InGameCanvas::PauseButtonClick));
  PauseGlyph(pause.gameObject());
  BuildGameEnd(root, hud, self);
  BuildPauseMenu(root, hud, self);
  // The pause menu stops the game behind it while it is open.
  if (hud.menuGroup) hud.menuGroup->AddComponent<ZQ_PausePanelController>();
  // The end-of-run panel asks the host for its advertisement each time it shows.
  if (hud.gameEndGroup) hud.gameEndGroup->AddComponent<ShowADOnFinish>();
  // The rewarded video, offered before the run under the balance.
  eng::Ref<CanvasManager> windowsRef(&windows);
  MakeButton(*hud.preplayGroup, "Rewarded Video Button", kTopRight, {1, 1}, {-24, -170}, {260, 72}, look::kAction,
             "+500 $  VIDEO", 28, [windowsRef] {
               if (windowsRef) windowsRef->GetCoinsForRewarded();
             });

  BuildDialog(parent);
  return hud;
}

}  // namespace sh::content
