/*
 * Builds the channel layer's objects in code: the advertisement, reward and interruption managers,
 * the start screen, and a test panel registered as a prefab. The helpers create plain nodes, and
 * the builders then style them and store references to them in the controllers' public fields.
 * Those controllers wire buttons and hide panels in their Start, so the references have to be in
 * place before it runs.
 */
#include "content/channel/ChannelContent.h"

#include "channel/ChannelWidgets.h"
#include "channel/NativeTestManager.h"
#include "channel/ShowADManager.h"
#include "channel/ZQADManager.h"
#include "channel/ZQRewardManager.h"
#include "channel/ZQ_CanvasController.h"
#include "channel/ZQ_PausePanelController.h"
#include "channel/ZQ_PausePanelManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "content/ui/Look.h"

namespace sh::content {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
namespace ui = eng::ui;

// The game's look (content/ui/Look.h) on the publisher's screens: the dark backdrop, slate
// cards, gold for the accent (buttons and the loading bar).
constexpr Color kAccent = look::kMoney;

// The test panel: a white drawer on the left edge that slides open with its text.
void BuildTestCanvas(GameObject& root) {
  channel::MakeCanvas(root, 32000);
  GameObject& panel = channel::UiNode("ZQ_TestPanel", root, {0, 0.5f}, {0, 0.5f}, {0, 0}, {6, 320});
  auto& back = channel::MakeImage(panel, look::kPanel, 0);
  back.outlineWidth = 3;
  back.outlineColor = kAccent;
  back.raycastTarget = false;
  auto& manager = panel.AddComponent<NativeTestManager>();
  // The sizes given to the manager repeat the node's own 6 by 320, so the closed drawer matches
  // what is built here. Opened to 480, it holds the text, which starts at 20 and is 440 wide, with
  // 20 to spare on the right.
  manager._rect = &ui::RectTransform::Of(panel);
  manager._popOutDirection = popDir::Horizontal;
  manager.initSize = 6;
  manager.popSize = 480;
  manager.PanelHeight = 320;
  manager.AnimaTime = 0.4f;
  GameObject& text = channel::UiNode("Info", panel, {0, 0.5f}, {0, 0.5f}, {20, 0}, {440, 290});
  auto& info = channel::MakeText(text, "测试面板", look::font::kCaption, look::kText);
  info.alignment = ui::TextAnchor::MiddleLeft;
  manager._infoText = &info;
}

ui::Slider& LoadingBar(GameObject& parent) {
  GameObject& bar = channel::UiNode("LoadingSlider", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {720, 28});
  channel::MakeImage(bar, look::kTrack, 14);
  auto& slider = bar.AddComponent<ui::Slider>();
  GameObject& area = channel::UiFill("Fill Area", bar);
  GameObject& fill = channel::UiFill("Fill", area);
  channel::MakeImage(fill, kAccent, 14).raycastTarget = false;
  slider.fillRect = &ui::RectTransform::Of(fill);
  // ZQ_CanvasController scales its progress by maxValue, so with 1 the slider's value is the
  // loaded fraction itself.
  slider.SetMaxValue(1);
  slider.SetValueWithoutNotify(0);
  return slider;
}

ui::Text& Title(GameObject& parent, const char* name, const std::string& text, int size, Vec2 position, Color color) {
  // The box height follows the font size, leaving room above and below the line: size 60 gives 96,
  // size 88 gives 140.8.
  GameObject& o = channel::UiNode(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {1000, size * 1.6f});
  auto& t = channel::MakeText(o, text, size, color);
  t.fontStyle = ui::FontStyle::Bold;
  return t;
}

}  // namespace

void RegisterChannelPrefabs() {
  // Hands over the builder function itself; no canvas is created by this call.
  eng::Resources::RegisterPrefab(NativeTestManager::kCanvasResource,
                                 eng::Prefab{NativeTestManager::kCanvasResource, BuildTestCanvas});
}

void BuildChannelLayer() {
  eng::Engine::BuildScope scope;
  GameObject& ads = eng::CreateObject(ZQADManager::kObjectName);
  ads.AddComponent<ZQADManager>().Reset();  // with ShowADManager beside it

  GameObject& reward = eng::CreateObject(ZQRewardManager::kObjectName);
  reward.AddComponent<ZQRewardManager>();

  GameObject& pause = eng::CreateObject("Pause Panel Canvas");
  auto& manager = pause.AddComponent<ZQ_PausePanelManager>();
  // Creates the tip and pause panels, so it has to come before the styling below, which would
  // otherwise find the references empty and skip them.
  manager.Reset();
  // Start reads this flag once to decide whether to launch the tip timer, so it must be set by
  // then. TipDelay is read again for each repeat.
  manager.定时提示 = true;
  manager.TipDelay = kTipDelaySeconds;
  // The built panels, sized and coloured for the game.
  if (manager.TipPanel) {
    // Replaces the 800 by 600 that Reset gave the card. The text box below is narrowed to 560 to
    // match, which leaves 40 on either side.
    ui::RectTransform::Of(*manager.TipPanel).sizeDelta = {640, 400};
    if (auto* card = manager.TipPanel->GetComponent<ui::Image>()) {
      card->SetColor(look::kPanel);
      card->outlineWidth = look::kOutline;
      card->outlineColor = look::kEdge;
    }
    if (auto* b = manager.TipPanel->GetComponentInChildren<ui::Button>(true))
      if (auto* img = b->GetComponent<ui::Image>()) img->SetColor(kAccent);
  }
  if (manager.TipPanelText) {
    // Stands in for the text from Reset until the first tip; each tip then writes its own text
    // here.
    manager.TipPanelText->SetText("健康游戏提醒");
    manager.TipPanelText->SetColor(look::kText);
    manager.TipPanelText->fontSize = 38;
    ui::RectTransform::Of(manager.TipPanelText->gameObject()).sizeDelta = {560, 220};
  }
  if (manager.PausePanel) {
    Title(*manager.PausePanel, "Title", "游戏暂停", 60, {0, 120}, look::kText);
    // Reset left this panel inactive, so the search is told to include inactive objects.
    if (auto* b = manager.PausePanel->GetComponentInChildren<ui::Button>(true))
      if (auto* img = b->GetComponent<ui::Image>()) img->SetColor(kAccent);
  }
}

void BuildStartScreen(int firstScene) {
  eng::Engine::BuildScope scope;
  GameObject& root = eng::CreateObject("Start Screen");
  channel::MakeCanvas(root, 0);
  auto& controller = root.AddComponent<ZQ_CanvasController>();
  // Needs the canvas made above: Reset raises its sorting order from 0 to 32767 and renames the
  // object from "Start Screen" to the controller's kObjectName.
  controller.Reset();
  controller.sceneToLoad = firstScene;

  GameObject& home = channel::UiFill("HomePanel", root);
  channel::MakeImage(home, look::kBackdrop);
  Title(home, "Title", "STICKMAN HURTLE", 88, {0, 120}, look::kText);
  Title(home, "Subtitle", "ride  \xC2\xB7  fly  \xC2\xB7  crash", 32, {0, 40}, look::kMuted);
  auto& start = channel::MakePanelButton(home, "Start Button", "开始游戏", 150);
  if (auto* img = start.GetComponent<ui::Image>()) img->SetColor(kAccent);
  ui::RectTransform::Of(start.gameObject()).sizeDelta = {300, 90};
  controller.HomePanel = &home;
  // The controller's Start adds StartGame to this button, so no listener is attached here.
  controller.StartButton = &start;

  GameObject& loading = channel::UiFill("LoadingPanel", root);
  channel::MakeImage(loading, look::kBackdrop);
  Title(loading, "Title", "STICKMAN HURTLE", 64, {0, 80}, look::kText);
  Title(loading, "Loading", "加载中…", 30, {0, -110}, look::kMuted);
  // The controller moves this bar from its loading routine, and its Start makes the slider
  // non-interactive, so the player cannot drag it.
  controller.LoadingSlider = &LoadingBar(loading);
  controller.LoadingPanel = &loading;

  GameObject& pause = channel::UiFill("PausePanel", root);
  channel::MakeImage(pause, Color::Hex(0x000000, 0.75f));
  GameObject& card = channel::UiNode("Card", pause, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 360});
  auto& cardBack = channel::MakeImage(card, look::kPanel, 24);
  cardBack.outlineWidth = look::kOutline;
  cardBack.outlineColor = look::kEdge;
  GameObject& info = channel::UiNode("Info", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {560, 120});
  // Starts empty; ShowPauseInfo fills it with the text sent through ShowPausePanel, "进入游戏" after a
  // load.
  auto& infoText = channel::MakeText(info, "", look::font::kDisplay, look::kText);
  infoText.fontStyle = ui::FontStyle::Bold;
  controller._infoText = &infoText;
  auto& go = channel::MakePanelButton(card, "Continue Button", "继续游戏");
  if (auto* img = go.GetComponent<ui::Image>()) img->SetColor(kAccent);
  auto& lock = pause.AddComponent<ZQ_PausePanelController>();
  // Assigned by hand because the controller's Reset, which would look for a button, is not called
  // here. The panel therefore also keeps the name "PausePanel".
  lock.button = &go;
  eng::Ref<GameObject> pauseRef(&pause);
  // Hiding the panel is all the button has to do, since the controller's OnDisable then restores
  // the time scale. The listener holds a Ref, so a press after the panel is gone does nothing.
  go.onClick.AddPersistentListener([pauseRef] {
    if (pauseRef) pauseRef->SetActive(false);
  });
  controller.PausePanel = &pause;
  // The panel has to begin hidden: its controller stops game time whenever it is enabled, which
  // should happen only when ShowPauseInfo opens it. With the loading panel hidden too, the home
  // panel is what shows first.
  pause.SetActive(false);
  loading.SetActive(false);
}

}  // namespace sh::content
