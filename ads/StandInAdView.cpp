/*
 * Shows a placeholder card for whatever ad the desktop SDK reports as playing. Ensure finds or
 * builds a persistent object, Awake builds its canvas and hidden card, and Update then polls the
 * SDK to show, hide and relabel the card. Nothing is pushed to the view, so the SDK's state alone
 * decides what is visible.
 */
#include "ads/StandInAdView.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DesktopAdSdk.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sh {
namespace {
constexpr int kSortingOrder = 32000;  // over the game's canvases

eng::ui::Text& AddText(eng::GameObject& parent, const std::string& name, eng::Vec2 pos, int size) {
  eng::GameObject& o = eng::CreateObject(name, &parent.transform());
  eng::ui::RectTransform::Of(o).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {1000, 90});
  auto& t = o.AddComponent<eng::ui::Text>();
  t.fontSize = size;
  t.alignment = eng::ui::TextAnchor::MiddleCenter;
  t.SetColor(eng::Color::Hex(0xFFFFFF));
  // Leaves pointer hits to the shade image behind the text.
  t.raycastTarget = false;
  return t;
}

// Null when the running SDK is another kind, which Update treats as nothing showing.
const eng::DesktopAdSdk* StandIn() { return dynamic_cast<const eng::DesktopAdSdk*>(&eng::Ads::Get()); }
}  // namespace

StandInAdView& StandInAdView::Ensure() {
  if (auto* v = eng::Engine::Get().FindObjectOfType<StandInAdView>(true)) return *v;
  eng::Engine::BuildScope scope;
  eng::GameObject& o = eng::CreateObject("StandInAdView");
  eng::DontDestroyOnLoad(o);
  return o.AddComponent<StandInAdView>();
}

void StandInAdView::Awake() {
  auto& canvas = gameObject().AddComponent<eng::ui::Canvas>();
  canvas.SetSortingOrder(kSortingOrder);
  gameObject().AddComponent<eng::ui::CanvasScaler>();
  eng::GameObject& card = eng::CreateObject("Card", &transform());
  eng::ui::RectTransform::Of(card).Stretch();
  auto& shade = card.AddComponent<eng::ui::Image>();
  shade.SetColor(eng::Color::Hex(0x101820));  // blocks the game's controls while an ad plays
  title_ = &AddText(card, "Title", {0, 60}, 56);
  detail_ = &AddText(card, "Detail", {0, -40}, 32);
  card_ = &card;
  // Only the child card is switched off; the component's own object stays active so that Update
  // can bring the card back.
  card.SetActive(false);
}

bool StandInAdView::visible() const { return card_ && card_->activeSelf(); }

void StandInAdView::Update() {
  const eng::DesktopAdSdk* sdk = StandIn();
  const auto* showing = sdk ? &sdk->showing() : nullptr;
  const bool show = showing && showing->has_value();
  if (card_ && card_->activeSelf() != show) card_->SetActive(show);
  if (!show) return;
  const auto& s = **showing;
  const bool rewarded = s.adType == eng::AdTypes::rewardedVideo;
  // Clamped because the end time may already have passed. Rounding up below means 4.2 seconds left
  // reads "5 s", and 0 appears only once the time is up.
  const double left = std::max(0.0, s.until - eng::Engine::Get().realtimeSinceStartup());
  if (title_) title_->SetText(rewarded ? "Rewarded video (stand-in)" : "Advertisement (stand-in)");
  if (detail_)
    detail_->SetText("placement \"" + s.placement + "\", closes in " + std::to_string(static_cast<int>(std::ceil(left))) +
                     " s");
}

}  // namespace sh
