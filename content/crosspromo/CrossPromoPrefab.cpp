// The promotion canvas at the 1280 x 720 reference resolution. Each layout is a dimmed backdrop
// with a card: the picture (or the video's rectangle), the promoted application's icon, name and
// developer, an OPEN button and a close button. The close buttons fade their layout out and
// restore the sounds a video muted; the canvas adds the store link and stops the video itself.
#include "content/crosspromo/CrossPromoPrefab.h"

#include <algorithm>

#include "content/ui/UiKit.h"
#include "crosspromo/CrossPromoCanvas.h"
#include "crosspromo/CrossPromoManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace sh::content::crosspromo {
namespace {
using eng::GameObject;
using eng::Vec2;
namespace ui = eng::ui;
using namespace sh::content::kit;
namespace look = sh::content::look;

// The promotion covers the game as a full-screen interstitial does (the fade drives every
// element's alpha to 1, so the backdrop is opaque).

struct Card {
  GameObject* root = nullptr;
  GameObject* media = nullptr;
  ui::Image* icon = nullptr;
  ui::Text* name = nullptr;
  ui::Text* developer = nullptr;
  ui::Button* open = nullptr;
  ui::Button* close = nullptr;
};

// A card of `size` with the media area `media` at its top; the footer holds icon, texts and OPEN.
Card BuildCard(GameObject& canvasRoot, const std::string& name, Vec2 size, Vec2 media, eng::Ref<CrossPromoCanvas> canvas) {
  Card c;
  GameObject& root = StretchNode(name, canvasRoot);
  c.root = &root;
  Panel(root, look::kPromoBackdrop, 0, 0);  // also keeps touches off the game behind
  GameObject& card = Node("Card", root, CentredAt(kCentre, {0, 0}, size));
  Panel(card, look::kPanel, 24, 4);
  GameObject& mediaNode = Node("Media", card, At(kTop, {0, -20}, media));
  c.media = &mediaNode;
  const float footer = size.y - media.y - 40;
  const float iconSide = std::min(footer - 20, 110.f);
  GameObject& iconNode =
      Node("Icon", card, At(kBottomLeft, {24, 20 + (footer - 20 - iconSide) / 2}, {iconSide, iconSide}));
  auto& icon = iconNode.AddComponent<ui::Image>();
  icon.preserveAspect = true;
  icon.raycastTarget = false;
  c.icon = &icon;
  const float textX = 24 + iconSide + 16;
  const float textW = size.x - textX - 24 - 180 - 12;
  c.name = &Label(card, "App Name", "", look::TextStyle{look::font::kValue}.Align(ui::TextAnchor::MiddleLeft),
                  At(kBottomLeft, {textX, 20 + footer * 0.45f}, {textW, 44}));
  c.developer = &Label(card, "Developer", "", look::text::kCaption.Regular(), At(kBottomLeft, {textX, 24}, {textW, 34}));
  c.open = &MakeButton(card, "Open Button", At(kBottomRight, {-24, 24}, {180, 72}), look::button::kGo, "OPEN", {});
  eng::Ref<GameObject> self = &root;
  c.close = &MakeButton(card, "Close Button", CentredAt(kTopRight, {-6, -6}, {64, 64}),
                        look::button::kNeutral.Size(look::font::kValue), "X", [canvas, self] {
                          if (!canvas || !self) return;
                          canvas->CloseNotification();
                          canvas->FadeNotification(false, *self);
                        });
  root.SetActive(false);
  return c;
}

CrossPromoInterstitialTarget Interstitial(GameObject& canvasRoot, const std::string& name, Vec2 size, Vec2 media,
                                          eng::Ref<CrossPromoCanvas> canvas) {
  Card c = BuildCard(canvasRoot, name, size, media, canvas);
  auto& picture = c.media->AddComponent<ui::Image>();
  picture.preserveAspect = true;
  picture.raycastTarget = false;
  return {&picture, c.icon, c.name, c.developer, c.close, c.open, c.root};
}

CrossPromoVideoTarget Video(GameObject& canvasRoot, const std::string& name, Vec2 size, Vec2 media,
                            eng::Ref<CrossPromoCanvas> canvas) {
  Card c = BuildCard(canvasRoot, name, size, media, canvas);
  Flat(*c.media, look::kScreen);
  GameObject& screen = Node("Video", *c.media, CentredAt(kCentre, {0, 0}, media));
  auto& frames = screen.AddComponent<ui::Image>();
  frames.preserveAspect = true;
  frames.raycastTarget = false;
  frames.SetEnabled(false);  // until the first frame
  auto& player = screen.AddComponent<CrossPromoVideoPlayer>();
  player.targetImage = &frames;
  CrossPromoVideoTarget t;
  t.videoPlayer = &player;
  t.appIconImage = c.icon;
  t.appNameText = c.name;
  t.developerNameText = c.developer;
  t.closeButton = c.close;
  t.openButton = c.open;
  t.notificationRoot = c.root;
  t.videoRenderer = &screen;
  return t;
}

}  // namespace

CrossPromoObjects BuildCrossPromo(GameObject& parent) {
  CrossPromoObjects out;
  GameObject& canvasRoot = eng::CreateObject("Cross Promo Canvas", &parent.transform());
  ScreenCanvas(canvasRoot, kSortingOrder);
  auto& canvas = canvasRoot.AddComponent<CrossPromoCanvas>();
  eng::Ref<CrossPromoCanvas> self = &canvas;
  canvas.horizontalInterstitialTarget = Interstitial(canvasRoot, "Horizontal Interstitial", {1040, 640}, {1000, 450}, self);
  canvas.verticalInterstitialTarget = Interstitial(canvasRoot, "Vertical Interstitial", {620, 690}, {580, 470}, self);
  canvas.horizontalVideoTarget = Video(canvasRoot, "Horizontal Video", {1040, 640}, {800, 450}, self);
  canvas.verticalVideoTarget = Video(canvasRoot, "Vertical Video", {620, 690}, {264, 470}, self);

  GameObject& managerObject = eng::CreateObject("Cross Promo Manager", &parent.transform());
  managerObject.SetActive(false);
  auto& manager = managerObject.AddComponent<CrossPromoManager>();
  // Its object wakes only when the remote settings lock the game, and the lock runs the
  // promotion itself: a start of its own as well would fetch everything twice and, for a
  // promotion shown every time, launch it twice (its close countdown starting over).
  manager.automaticStart = false;
  manager.crossPromoCanvas = &canvas;
  canvas.manager = &manager;
  out.manager = &manager;
  out.canvas = &canvas;
  return out;
}

}  // namespace sh::content::crosspromo
