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
#include "content/ui/UiKit.h"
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

namespace content::menu {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
namespace ui = eng::ui;
using sh::MainMenuCanvas;

// The level buttons' colours, by level.
constexpr Color kLevelColors[] = {Color::Hex(0xE53935), Color::Hex(0xFB8C00), Color::Hex(0xFDD835),
                                  Color::Hex(0x43A047), Color::Hex(0x00ACC1), Color::Hex(0x1E88E5),
                                  Color::Hex(0x5E35B1), Color::Hex(0xD81B60)};
// World units between neighbouring level buttons on the carousel.
constexpr float kButtonSpacing = 4.2f;
// A level button at scale 1 (canvas units).
constexpr Vec2 kButtonSize{46, 58};

using namespace sh::content::kit;
namespace look = sh::content::look;
namespace font = look::font;

GameObject& Page(const std::string& name, GameObject& parent) { return StretchNode(name, parent); }

// The menu's texts are bold and centred on their position.
ui::Text& Text(GameObject& parent, const std::string& name, const std::string& text, int size, Vec2 anchor,
               Vec2 pos, Vec2 box, Color color = look::kText, ui::TextAnchor align = ui::TextAnchor::MiddleCenter) {
  return Label(parent, name, text, look::TextStyle{size, color}.Align(align), CentredAt(anchor, pos, box));
}

ui::Button& Button(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                   const look::ButtonStyle& style, const std::string& label, std::function<void()> onClick) {
  return MakeButton(parent, name, CentredAt(anchor, pos, size), style, label, std::move(onClick));
}

std::function<void()> Call(eng::Ref<MainMenuCanvas> menu, std::function<void(MainMenuCanvas&)> op) {
  return [menu, op] {
    if (MainMenuCanvas* m = menu.get()) op(*m);
  };
}

ui::Text& MoneyPanel(GameObject& page) { return BalanceBox(page, At(kTopRight, {-24, -24}, {260, 72})); }

void BuildMainPage(GameObject& root, MainMenuCanvas& menu, eng::Ref<MainMenuCanvas> self) {
  GameObject& page = Page("Main Page", root);
  menu.menuGroup = &page;
  Label(page, "Title", MenuText("title"), look::TextStyle{font::kDisplay}.Outlined(),
        CentredAt(kTop, {0, -100}, {900, 84}));
  menu.moneyText = &MoneyPanel(page);
  // The buttons stand on the left: the demonstration plays out in the middle and on the right.
  const Vec2 kLeft{0, 0.5f};
  Button(page, "Play Button", kLeft, {230, 20}, {360, 110}, look::button::kGo.Size(font::kTitle), MenuText("play"),
         Call(self, [](MainMenuCanvas& m) { m.GotoLevelsMenu(true); }));
  Button(page, "Options Button", kLeft, {230, -110}, {360, 84}, look::button::kAction, MenuText("options"),
         Call(self, [](MainMenuCanvas& m) { m.OpenOptions(true); }));
  Button(page, "Social Button", kBottomLeft, {184, 72}, {320, 84}, look::button::kNeutral.Size(font::kValue),
         MenuText("social"), Call(self, [](MainMenuCanvas& m) { m.OpenFaceBookButton(); }));
  Button(page, "Video Button", kBottomRight, {-184, 72}, {320, 84}, look::button::kVideo.Size(font::kValue),
         MenuText("video"), Call(self, [](MainMenuCanvas& m) { m.AddCoins(); }));
}

// A padlock: the shackle (a ring: a gold ellipse with a dark hole) above the body.
void Padlock(GameObject& parent, Vec2 pos) {
  GameObject& shackle = Node("Shackle", parent, kCentre, kCentre, {pos.x, pos.y + 6}, {16, 18});
  Disc(shackle, look::kMoney);
  GameObject& hole = Node("Hole", shackle, kCentre, kCentre, {0, 0}, {9, 11});
  Disc(hole, Color::Hex(0x3A3F44));
  GameObject& body = Node("Body", parent, kCentre, kCentre, {pos.x, pos.y - 3}, {22, 15});
  Flat(body, look::kMoney, 3);
}

sh::ScrollButton& LevelButton(GameObject& strip, int levelID, int price, float x) {
  GameObject& o = Node("Level " + std::to_string(levelID), strip, kCentre, kCentre, {x, 0}, kButtonSize);
  const Color color = kLevelColors[static_cast<size_t>(levelID) % std::size(kLevelColors)];
  Panel(o, color, 6, 1.2f);
  auto& button = o.AddComponent<sh::ScrollButton>();
  button.levelID = levelID;
  button.levelPrice = price;
  // Drawn at a quarter of the centred size: the outlines are a quarter of a title's too.
  Label(o, "Number", std::to_string(levelID + 1), look::TextStyle{22}.Outlined(1),
        CentredAt(kCentre, {0, 2}, {44, 28}));

  // The best run, on a dark strip along the bottom: its money, then its distance and air time.
  GameObject& best = Node("Best", o, CentredAt(kBottom, {0, 8.5f}, {kButtonSize.x - 4, 15}));
  Flat(best, look::kPanel, 3);
  button.bestMoneyText = &Label(best, "Best Money", "", look::TextStyle{6, look::kMoney},
                                CentredAt(kTop, {0, -4}, {kButtonSize.x - 4, 7}));
  button.bestFiguresText = &Label(best, "Best Figures", "", look::TextStyle{5}.Regular(),
                                  CentredAt(kBottom, {0, 4}, {kButtonSize.x - 4, 7}));
  button.bestGroup = &best;
  best.SetActive(false);

  GameObject& locked = Node("Locked", o, kCentre, kCentre, {0, 0}, kButtonSize);
  GameObject& shade = Node("Shade", locked, kCentre, kCentre, {0, 0}, kButtonSize);
  shade.AddComponent<ui::CanvasGroup>().alpha = 0.62f;
  Flat(shade, look::kLock, 6);
  Padlock(locked, {0, 4});
  // The affordable mark: the price on a green tag.
  GameObject& affordable = Node("Can Purchase", locked, kBottom, kCentre, {0, 8}, {38, 11});
  Flat(affordable, look::kGo, 4);
  button.canPurchaseGroup = &affordable;
  affordable.SetActive(false);
  button.priceText = &Label(locked, "Price", sh::ScrollButton::FormatPrice(price),
                            look::TextStyle{7, look::kMoney}.Outlined(0.6f), CentredAt(kBottom, {0, 8}, {44, 11}));
  button.lockedGroup = &locked;
  // The name last, above the lock's shade: a locked level is still read by its name.
  button.levelNameText = &Label(o, "Name", LevelDisplayName(levelID), look::TextStyle{6}.Outlined(0.6f),
                                CentredAt(kTop, {0, -7}, {44, 12}));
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
  Label(page, "Title", MenuText("levels"), look::TextStyle{font::kTitle}.Outlined(),
        CentredAt(kTop, {0, -64}, {900, 72}));
  Button(page, "Back Button", kTopLeft, {124, -60}, {200, 84}, look::button::kNeutral.Size(font::kValue),
         MenuText("back"), Call(self, [](MainMenuCanvas& m) { m.GotoLevelsMenu(false); }));
  menu.levelMoneyText = &MoneyPanel(page);

  // The carousel: a fixed object in the middle with the moving strip of buttons under it.
  GameObject& carousel = Node("Level Carousel", page, CentredAt(kCentre, {0, -10}, {1280, 300}));
  auto& scroll = carousel.AddComponent<sh::ScrollUIController>();
  scroll.scrollZone = {1280 / pixelsPerUnit, 300 / pixelsPerUnit};
  GameObject& strip = Node("Buttons", carousel, CentredAt(kCentre, {0, 0}, {0, 0}));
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

  Label(page, "Hint", MenuText("hint"), look::TextStyle{font::kStrip}.Outlined(2),
        CentredAt(kBottom, {0, 150}, {1000, 44}));
  Button(page, "Video Button", kBottom, {0, 72}, {320, 84}, look::button::kVideo.Size(font::kValue), MenuText("video"),
         Call(self, [](MainMenuCanvas& m) { m.AddCoins(); }));
  page.SetActive(false);
}

// A label on the left and the control on the right, one row of the options panel.
void OptionLabel(GameObject& panel, const std::string& text, float y) {
  Text(panel, text, text, font::kButton, kTop, {-120, y}, {300, 60}, look::kText, ui::TextAnchor::MiddleLeft);
}

void BuildOptions(GameObject& root, MainMenuCanvas& menu, eng::Ref<MainMenuCanvas> self) {
  GameObject& page = Page("Options", root);
  menu.optionsMenuRoot = &page;
  Dimmer(page);
  GameObject& panel = Node("Panel", page, CentredAt(kCentre, {0, 0}, {640, 520}));
  Panel(panel);
  Label(panel, "Title", MenuText("options"), look::text::kPanelTitle, CentredAt(kTop, {0, -50}, {600, 64}));

  OptionLabel(panel, MenuText("sound"), -140);
  auto& sound = Button(panel, "Sound Button", kTop, {170, -140}, {160, 70}, look::button::kNeutral, "",
                       Call(self, [](MainMenuCanvas& m) { m.SwitchSound(); }));
  GameObject& soundOn = StretchNode("Sound On", sound.gameObject());
  Panel(soundOn, look::kGo).raycastTarget = false;
  FillLabel(soundOn, "ON", look::text::kButton);
  GameObject& soundOff = StretchNode("Sound Off", sound.gameObject());
  Panel(soundOff, look::kFail).raycastTarget = false;
  FillLabel(soundOff, "OFF", look::text::kButton);
  menu.soundOnImage = &soundOn;
  menu.soundOffImage = &soundOff;

  OptionLabel(panel, MenuText("blood"), -230);
  GameObject& bloodObject = Node("Blood Switch", panel, CentredAt(kTop, {170, -230}, {160, 70}));
  Panel(bloodObject, look::kFail);
  auto& blood = bloodObject.AddComponent<sh::BloodSwitchButton>();
  blood.text = &FillLabel(bloodObject, "OFF", look::text::kButton);
  auto& bloodButton = bloodObject.AddComponent<ui::Button>();
  eng::Ref<sh::BloodSwitchButton> bloodRef(&blood);
  bloodButton.onClick.AddPersistentListener([bloodRef] {
    if (bloodRef) bloodRef->OnClick();
  });
  menu.bloodSwitchButton = &blood;

  // The camera-size slider: the camera's half height in levels, 6 (close) to 16 (wide).
  OptionLabel(panel, MenuText("camera"), -320);
  auto& slider = MakeSlider(panel, "Camera Size Slider", CentredAt(kTop, {0, -380}, {520, 36}), 6, 16, 10, {});
  slider.onValueChanged.AddPersistentListener([self](float v) {
    if (self) self->SetCameraSize(v);
  });
  menu.cameraSizeSlider = &slider;

  Button(panel, "Close Button", kBottom, {0, 56}, {260, 76}, look::button::kNeutral.Size(font::kValue),
         MenuText("close"), Call(self, [](MainMenuCanvas& m) { m.OpenOptions(false); }));
  page.SetActive(false);
}

}  // namespace

MainMenuCanvas& BuildMenuCanvas(GameObject& parent, GameObject& camera) {
  eng::Engine::BuildScope scope;
  GameObject& root = eng::CreateObject("Menu Canvas", &parent.transform());
  ScreenCanvas(root, 10);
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
