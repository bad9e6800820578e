/*
 * Flattens the object tree under a canvas into a list of graphics, each with its rectangle, screen
 * map and group alpha. Draw runs the list forwards from an overlay pass held while the canvas is
 * registered, and the event system walks the same list backwards for hits, so what is drawn last
 * is hit first. Frames and scales are worked out anew on each Collect, so a changed screen size
 * needs no notice.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

int ScreenWidth() {
  auto* d = RenderDevice::TryGet();
  return d && d->ok() ? d->width() : RenderDevice::kDefaultWidth;
}
int ScreenHeight() {
  auto* d = RenderDevice::TryGet();
  return d && d->ok() ? d->height() : RenderDevice::kDefaultHeight;
}

float CanvasScaler::ScaleFor(int width, int height) const {
  // The floor keeps the scale above zero, since size() and RootFrame divide by it.
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0) return 1;
  float lw = std::log2(static_cast<float>(width) / referenceResolution.x);
  float lh = std::log2(static_cast<float>(height) / referenceResolution.y);
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::exp2(std::min(lw, lh));
    case ScreenMatchMode::Shrink: return std::exp2(std::max(lw, lh));
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  float m = mathf::Clamp01(matchWidthOrHeight);
  // Blending logarithms makes opposite ratios cancel: twice the width and half the height at
  // weight 0.5 give scale 1. For 1920 x 720 against 1280 x 720 the same weight gives about 1.22,
  // where Expand gives 1 and Shrink 1.5.
  return std::exp2(lw + (lh - lw) * m);
}

void Canvas::SetSortingOrder(int order) {
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  // The order is handed over when the pass is added, so a live pass is removed and added again. An
  // unregistered canvas just keeps the number for its next Register.
  if (registered_) {
    Unregister();
    Register();
  }
}

float Canvas::scaleFactor() const {
  if (auto* s = GetComponent<CanvasScaler>(); s && s->enabled()) return s->ScaleFor(ScreenWidth(), ScreenHeight());
  return 1;
}

Vec2 Canvas::size() const {
  float s = scaleFactor();
  return {static_cast<float>(ScreenWidth()) / s, static_cast<float>(ScreenHeight()) / s};
}

void Canvas::RootFrame(Rect& rect, Affine2& toScreen) const {
  float s = scaleFactor();
  float w = static_cast<float>(ScreenWidth()), h = static_cast<float>(ScreenHeight());
  Vec2 half{w / s * 0.5f, h / s * 0.5f};
  rect = {-half, half};
  // Scales first, then shifts the centre: on 1920 x 1080 at scale 1.5 the half size is 640 x 360,
  // and that corner lands on (1920, 1080).
  toScreen = Affine2::Translate({w * 0.5f, h * 0.5f}) * Affine2::Scale({s, s});
}

void Canvas::Collect(std::vector<Element>& out) const {
  Rect rect;
  Affine2 m;
  RootFrame(rect, m);
  float alpha = 1;
  bool blocks = true;
  // Groups above the canvas object count too.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) {
      alpha *= g->alpha;
      blocks = blocks && g->blocksRaycasts;
    }
  // The loop above began at the canvas object itself, so isRoot keeps its own group from being
  // applied twice.
  CollectFrom(transform(), rect, m, alpha, blocks, static_cast<float>(ScreenHeight()), out, true);
}

void Canvas::CollectFrom(const Transform& t, const Rect& parentRect, const Affine2& parentToScreen, float alpha,
                         bool blocks, float screenHeight, std::vector<Element>& out, bool isRoot) const {
  const GameObject& go = t.gameObject();
  if (!go.activeSelf()) return;
  if (!isRoot && go.GetComponent<Canvas>()) return;  // a nested canvas draws itself
  // An object without a RectTransform hands its parent's frame on to its children unchanged.
  Rect rect = parentRect;
  Affine2 m = parentToScreen;
  if (!isRoot) {
    if (auto* rt = go.GetComponent<RectTransform>()) {
      rect = rt->RectIn(parentRect);
      m = parentToScreen * rt->LocalToParent(parentRect);
    }
    if (auto* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) {
      // alpha and blocks are this call's own copies, so a group affects its subtree but not its
      // siblings.
      alpha *= g->alpha;
      blocks = blocks && g->blocksRaycasts;
    }
  }
  for (const auto& c : go.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || !g->enabled() || g->destroying()) continue;
    DrawContext ctx;
    ctx.toScreen = m;
    ctx.rect = rect;
    ctx.screenHeight = screenHeight;
    ctx.groupAlpha = alpha;
    out.push_back({g, ctx, blocks});
  }
  // Children follow the object's own graphics, which puts them on top of their parent.
  for (const Transform* child : t.children()) CollectFrom(*child, rect, m, alpha, blocks, screenHeight, out, false);
}

std::vector<Canvas*> Canvas::SortedCanvases() {
  std::vector<Canvas*> all = FindObjectsOfType<Canvas>();
  all.erase(std::remove_if(all.begin(), all.end(), [](Canvas* c) { return !c->enabled(); }), all.end());
  // Stable, so canvases of equal order keep the order in which they were found.
  std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder_ < b->sortingOrder_; });
  return all;
}

void Canvas::Draw(SDL_Renderer* renderer) {
  if (!isActiveAndEnabled()) return;
  std::vector<Element> elements;
  Collect(elements);
  for (auto& e : elements) e.graphic->Draw(renderer, e.context);
}

void Canvas::OnEnable() { Register(); }
void Canvas::OnDisable() { Unregister(); }

void Canvas::Register() {
  if (registered_) return;
  // A canvas on screen takes pointers: its buttons get the mouse and the fingers.
  EventSystem::Get();
  RenderDevice* d = RenderDevice::Get();
  // registered_ stays false without a device, so a later Register can try again.
  if (!d) return;
  // The pass holds a Ref, checked on each call, instead of a bare pointer that could outlive the
  // canvas.
  Ref<Canvas> self(this);
  pass_ = d->AddOverlayPass(sortingOrder_, [self](SDL_Renderer* r) {
    if (Canvas* c = self.get()) c->Draw(r);
  });
  registered_ = true;
}

void Canvas::Unregister() {
  if (!registered_) return;
  registered_ = false;
  if (auto* d = RenderDevice::TryGet()) d->RemoveOverlayPass(pass_);
}

}  // namespace eng::ui
