// The main menu canvas at the 1280 x 720 reference resolution:
//
//   Menu canvas (MainMenuCanvas)                sorting order 10
//     main page: title, balance top right, PLAY, OPTIONS, community (social page), +500 $ video
//     level page: title, BACK, balance, the carousel (ScrollUIController) of level buttons, hint
//     options: sound and blood switches, camera-size slider, CLOSE
//   Dialog canvas (DialogWindow)                sorting order 20, hidden
//
// Level buttons are drawn at a quarter of their centred size: the carousel scales the middle one
// by 4 and its neighbours down to 2.
#include <functional>
#include <string>

#include "content/menu/Menu.h"
#include "content/ui/HudPrefab.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/SerializedGameData.h"
#include "ui/BloodSwitchButton.h"
#include "ui/MainMenuCanvas.h"
#include "ui/ScrollButton.h"
#include "ui/ScrollUIController.h"
#include "content/ui/UiNodes.h"

namespace content::menu {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
namespace ui = eng::ui;
using sh::MainMenuCanvas;

namespace look {
constexpr Color kPanel = Color::Hex(0x263238);
constexpr Color kEdge = Color::Hex(0x11181C);
constexpr Color kText = Color::Hex(0xFFFFFF);
constexpr Color kMoney = Color::Hex(0xFFC93C);
constexpr Color kPlay = Color::Hex(0x43A047);
constexpr Color kAction = Color::Hex(0x1E88E5);
constexpr Color kNeutral = Color::Hex(0x546E7A);
constexpr Color kVideo = Color::Hex(0x8E24AA);
constexpr Color kOn = Color::Hex(0x43A047);
constexpr Color kOff = Color::Hex(0xD32F2F);
constexpr Color kLock = Color::Hex(0x1B1F24);
constexpr float kRadius = 18;
constexpr float kOutline = 3;
}  // namespace look

// The level buttons' colours, by level.
constexpr Color kLevelColors[] = {Color::Hex(0xE53935), Color::Hex(0xFB8C00), Color::Hex(0xFDD835),
                                  Color::Hex(0x43A047), Color::Hex(0x00ACC1), Color::Hex(0x1E88E5),
                                  Color::Hex(0x5E35B1), Color::Hex(0xD81B60)};
// World units between neighbouring level buttons on the carousel.
constexpr float kButtonSpacing = 4.2f;
// A level button at scale 1 (canvas units).
constexpr Vec2 kButtonSize{46, 58};

const Vec2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0}, kTopLeft{0, 1}, kTopRight{1, 1},
    kBottomLeft{0, 0}, kBottomRight{1, 0};

using sh::content::ui_nodes::Node;

GameObject& Page(const std::string& name, GameObject& parent) { return sh::content::ui_nodes::StretchNode(name, parent); }

ui::Image& Fill(GameObject& o, Color color, float radius = look::kRadius, float outline = look::kOutline) {
  auto& img = o.AddComponent<ui::Image>();
  img.shape = radius > 0 ? ui::Image::Shape::RoundedRectangle : ui::Image::Shape::Rectangle;
  img.cornerRadius = radius;
  img.SetColor(color);
  img.outlineWidth = outline;
  img.outlineColor = look::kEdge;
  return img;
}

ui::Text& Text(GameObject& parent, const std::string& name, const std::string& text, int size, Vec2 anchor,
               Vec2 pos, Vec2 box, Color color = look::kText, ui::TextAnchor align = ui::TextAnchor::MiddleCenter) {
  GameObject& o = Node(name, parent, anchor, kCentre, pos, box);
  auto& t = o.AddComponent<ui::Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = align;
  t.fontStyle = ui::FontStyle::Bold;
  t.SetColor(color);
  t.raycastTarget = false;
  return t;
}

ui::Button& Button(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
                   const std::string& label, int fontSize, std::function<void()> onClick) {
  GameObject& o = Node(name, parent, anchor, kCentre, pos, size);
  Fill(o, color);
  auto& b = o.AddComponent<ui::Button>();
  if (onClick) b.onClick.AddPersistentListener(std::move(onClick));
  if (!label.empty()) Text(o, "Label", label, fontSize, kCentre, {0, 0}, size);
  return b;
}

std::function<void()> Call(eng::Ref<MainMenuCanvas> menu, std::function<void(MainMenuCanvas&)> op) {
  return [menu, op] {
    if (MainMenuCanvas* m = menu.get()) op(*m);
  };
}

ui::Text& MoneyPanel(GameObject& page) {
  GameObject& panel = Node("Money", page, kTopRight, {1, 1}, {-24, -24}, {260, 72});
  Fill(panel, look::kPanel).raycastTarget = false;
  return Text(panel, "Money Text", "0 $", 40, kCentre, {-6, 0}, {236, 56}, look::kMoney,
              ui::TextAnchor::MiddleRight);
}

void BuildMainPage(GameObject& root, MainMenuCanvas& menu, eng::Ref<MainMenuCanvas> self) {
  GameObject& page = Page("Main Page", root);
  menu.menuGroup = &page;
  auto& title = Text(page, "Title", MenuText("title"), 56, kTop, {0, -100}, {900, 84});
  title.outlineWidth = 3;
  title.outlineColor = look::kEdge;
  menu.moneyText = &MoneyPanel(page);
  // The buttons stand on the left: the demonstration plays out in the middle and on the right.
  const Vec2 kLeft{0, 0.5f};
  Button(page, "Play Button", kLeft, {230, 20}, {360, 110}, look::kPlay, MenuText("play"), 52,
         Call(self, [](MainMenuCanvas& m) { m.GotoLevelsMenu(true); }));
  Button(page, "Options Button", kLeft, {230, -110}, {360, 84}, look::kAction, MenuText("options"), 36,
         Call(self, [](MainMenuCanvas& m) { m.OpenOptions(true); }));
  Button(page, "Social Button", kBottomLeft, {184, 72}, {320, 84}, look::kNeutral, MenuText("social"), 32,
         Call(self, [](MainMenuCanvas& m) { m.OpenFaceBookButton(); }));
  Button(page, "Video Button", kBottomRight, {-184, 72}, {320, 84}, look::kVideo, MenuText("video"), 32,
         Call(self, [](MainMenuCanvas& m) { m.AddCoins(); }));
}

// A padlock: the shackle (a ring: a gold ellipse with a dark hole) above the body.
void Padlock(GameObject& parent, Vec2 pos) {
  GameObject& shackle = Node("Shackle", parent, kCentre, kCentre, {pos.x, pos.y + 6}, {16, 18});
  Fill(shackle, look::kMoney, 0, 0).shape = ui::Image::Shape::Ellipse;
  shackle.GetComponent<ui::Image>()->raycastTarget = false;
  GameObject& hole = Node("Hole", shackle, kCentre, kCentre, {0, 0}, {9, 11});
  Fill(hole, Color::Hex(0x3A3F44), 0, 0).shape = ui::Image::Shape::Ellipse;
  hole.GetComponent<ui::Image>()->raycastTarget = false;
  GameObject& body = Node("Body", parent, kCentre, kCentre, {pos.x, pos.y - 3}, {22, 15});
  Fill(body, look::kMoney, 3, 0).raycastTarget = false;
}

sh::ScrollButton& LevelButton(GameObject& strip, int levelID, int price, float x) {
  GameObject& o = Node("Level " + std::to_string(levelID), strip, kCentre, kCentre, {x, 0}, kButtonSize);
  const Color color = kLevelColors[static_cast<size_t>(levelID) % std::size(kLevelColors)];
  Fill(o, color, 6, 1.2f);
  auto& button = o.AddComponent<sh::ScrollButton>();
  button.levelID = levelID;
  button.levelPrice = price;
  auto& number = Text(o, "Number", std::to_string(levelID + 1), 22, kCentre, {0, 2}, {44, 28});
  number.outlineWidth = 1;
  number.outlineColor = look::kEdge;
  auto& name = Text(o, "Name", LevelDisplayName(levelID), 6, kTop, {0, -7}, {44, 12});
  name.outlineWidth = 0.6f;
  name.outlineColor = look::kEdge;
  button.levelNameText = &name;

  GameObject& locked = Node("Locked", o, kCentre, kCentre, {0, 0}, kButtonSize);
  GameObject& shade = Node("Shade", locked, kCentre, kCentre, {0, 0}, kButtonSize);
  shade.AddComponent<ui::CanvasGroup>().alpha = 0.62f;
  Fill(shade, look::kLock, 6, 0).raycastTarget = false;
  Padlock(locked, {0, 4});
  // The affordable mark: the price on a green tag.
  GameObject& affordable = Node("Can Purchase", locked, kBottom, kCentre, {0, 8}, {38, 11});
  Fill(affordable, look::kPlay, 4, 0).raycastTarget = false;
  button.canPurchaseGroup = &affordable;
  affordable.SetActive(false);
  auto& priceText = Text(locked, "Price", sh::ScrollButton::FormatPrice(price), 7, kBottom, {0, 8}, {44, 11},
                         look::kMoney);
  priceText.outlineWidth = 0.6f;
  priceText.outlineColor = look::kEdge;
  button.priceText = &priceText;
  button.lockedGroup = &locked;
  return button;
}

int LevelPrice(int levelID) {
  sh::SerializedGameData* data = sh::SerializedGameData::instance();
  if (!data) return 0;
  return data->GetLevelData(sh::SerializedGameData::parkourLevelType, levelID).price;
}

void BuildLevelPage(GameObject& root, MainMenuCanvas& menu, eng::Ref<MainMenuCanvas> self, float pixelsPerUnit) {
  GameObject& page = Page("Level Page", root);
  menu.levelButtonsGroup = &page;
  auto& title = Text(page, "Title", MenuText("levels"), 52, kTop, {0, -64}, {900, 72});
  title.outlineWidth = 3;
  title.outlineColor = look::kEdge;
  Button(page, "Back Button", kTopLeft, {124, -60}, {200, 84}, look::kNeutral, MenuText("back"), 32,
         Call(self, [](MainMenuCanvas& m) { m.GotoLevelsMenu(false); }));
  menu.levelMoneyText = &MoneyPanel(page);

  // The carousel: a fixed object in the middle with the moving strip of buttons under it.
  GameObject& carousel = Node("Level Carousel", page, kCentre, kCentre, {0, -10}, {1280, 300});
  auto& scroll = carousel.AddComponent<sh::ScrollUIController>();
  scroll.scrollZone = {1280 / pixelsPerUnit, 300 / pixelsPerUnit};
  GameObject& strip = Node("Buttons", carousel, kCentre, kCentre, {0, 0}, {0, 0});
  scroll.content = &strip;
  // One button for every level scene the build holds (level i is scene i + 1), in order.
  for (int level = 0; eng::SceneRegistry::Has(level + 1); ++level) {
    sh::ScrollButton& b = LevelButton(strip, level, LevelPrice(level), level * kButtonSpacing * pixelsPerUnit);
    b.scrollController = &scroll;
    scroll.buttons.emplace_back(&b);
    menu.levelsButtons.emplace_back(&b);
  }
  if (!scroll.buttons.empty()) scroll.selected = scroll.buttons.front();
  else eng::LogWarning("The level menu has no level scenes to show");

  auto& hint = Text(page, "Hint", MenuText("hint"), 28, kBottom, {0, 150}, {1000, 44});
  hint.outlineWidth = 2;
  hint.outlineColor = look::kEdge;
  Button(page, "Video Button", kBottom, {0, 72}, {320, 84}, look::kVideo, MenuText("video"), 32,
         Call(self, [](MainMenuCanvas& m) { m.AddCoins(); }));
  page.SetActive(false);
}

// A label on the left and the control on the right, one row of the options panel.
void OptionLabel(GameObject& panel, const std::string& text, float y) {
  Text(panel, text, text, 34, kTop, {-120, y}, {300, 60}, look::kText, ui::TextAnchor::MiddleLeft);
}

void BuildOptions(GameObject& root, MainMenuCanvas& menu, eng::Ref<MainMenuCanvas> self) {
  GameObject& page = Page("Options", root);
  menu.optionsMenuRoot = &page;
  GameObject& dimmer = Page("Dimmer", page);
  dimmer.AddComponent<ui::CanvasGroup>().alpha = 0.6f;
  Fill(dimmer, Color::Hex(0x000000), 0, 0);
  GameObject& panel = Node("Panel", page, kCentre, kCentre, {0, 0}, {640, 520});
  Fill(panel, look::kPanel);
  Text(panel, "Title", MenuText("options"), 48, kTop, {0, -50}, {600, 64});

  OptionLabel(panel, MenuText("sound"), -140);
  auto& sound = Button(panel, "Sound Button", kTop, {170, -140}, {160, 70}, look::kNeutral, "", 0,
                       Call(self, [](MainMenuCanvas& m) { m.SwitchSound(); }));
  GameObject& soundOn = Node("Sound On", sound.gameObject(), kCentre, kCentre, {0, 0}, {160, 70});
  Fill(soundOn, look::kOn).raycastTarget = false;
  Text(soundOn, "Label", "ON", 34, kCentre, {0, 0}, {160, 70});
  GameObject& soundOff = Node("Sound Off", sound.gameObject(), kCentre, kCentre, {0, 0}, {160, 70});
  Fill(soundOff, look::kOff).raycastTarget = false;
  Text(soundOff, "Label", "OFF", 34, kCentre, {0, 0}, {160, 70});
  menu.soundOnImage = &soundOn;
  menu.soundOffImage = &soundOff;

  OptionLabel(panel, MenuText("blood"), -230);
  GameObject& bloodObject = Node("Blood Switch", panel, kTop, kCentre, {170, -230}, {160, 70});
  Fill(bloodObject, look::kOff);
  auto& blood = bloodObject.AddComponent<sh::BloodSwitchButton>();
  blood.text = &Text(bloodObject, "Label", "OFF", 34, kCentre, {0, 0}, {160, 70});
  auto& bloodButton = bloodObject.AddComponent<ui::Button>();
  eng::Ref<sh::BloodSwitchButton> bloodRef(&blood);
  bloodButton.onClick.AddPersistentListener([bloodRef] {
    if (bloodRef) bloodRef->OnClick();
  });
  menu.bloodSwitchButton = &blood;

  // The camera-size slider: the camera's half height in levels, 6 (close) to 16 (wide).
  OptionLabel(panel, MenuText("camera"), -320);
  GameObject& bar = Node("Camera Size Slider", panel, kTop, kCentre, {0, -380}, {520, 36});
  Fill(bar, Color::Hex(0x102027), 18, 0);
  auto& slider = bar.AddComponent<ui::Slider>();
  GameObject& fillArea = Page("Fill Area", bar);
  GameObject& fill = Page("Fill", fillArea);
  Fill(fill, look::kAction, 18, 0).raycastTarget = false;
  slider.fillRect = &ui::RectTransform::Of(fill);
  GameObject& slideArea = Page("Handle Slide Area", bar);
  GameObject& handle = eng::CreateObject("Handle", &slideArea.transform());
  ui::RectTransform::Of(handle).Set({0, 0}, {0, 1}, kCentre, {0, 0}, {56, 20});
  auto& knob = handle.AddComponent<ui::Image>();
  knob.shape = ui::Image::Shape::Ellipse;
  knob.SetColor(look::kText);
  knob.outlineWidth = look::kOutline;
  knob.outlineColor = look::kEdge;
  knob.raycastTarget = false;
  slider.handleRect = &ui::RectTransform::Of(handle);
  slider.SetMinValue(6);
  slider.SetMaxValue(16);
  slider.SetValueWithoutNotify(10);
  slider.onValueChanged.AddPersistentListener([self](float v) {
    if (self) self->SetCameraSize(v);
  });
  menu.cameraSizeSlider = &slider;

  Button(panel, "Close Button", kBottom, {0, 56}, {260, 76}, look::kNeutral, MenuText("close"), 32,
         Call(self, [](MainMenuCanvas& m) { m.OpenOptions(false); }));
  page.SetActive(false);
}

}  // namespace

MainMenuCanvas& BuildMenuCanvas(GameObject& parent, GameObject& camera) {
  eng::Engine::BuildScope scope;
  GameObject& root = eng::CreateObject("Menu Canvas", &parent.transform());
  ui::RectTransform::Of(root);
  root.AddComponent<ui::Canvas>().SetSortingOrder(10);
  root.AddComponent<ui::CanvasScaler>().matchWidthOrHeight = 0.5f;
  auto& menu = root.AddComponent<MainMenuCanvas>();
  eng::Ref<MainMenuCanvas> self(&menu);
  menu.menuCamera = &camera;
  menu.startY = kMainPageCameraY;
  menu.targetY = kLevelPageCameraY;
  const auto* cam = camera.GetComponent<eng::Camera>();
  // The reference pixels per world unit at the reference resolution.
  const float pixelsPerUnit = 720.f / (2.f * (cam ? cam->orthographicSize : kMenuCameraSize));

  BuildMainPage(root, menu, self);
  BuildLevelPage(root, menu, self, pixelsPerUnit);
  BuildOptions(root, menu, self);
  sh::content::BuildDialog(parent);
  return menu;
}

}  // namespace content::menu
