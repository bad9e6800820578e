/*
 * Draws a piece of the world inside a UI rectangle. The rectangle becomes a pixel box, enabled
 * renderers near the centre are gathered and sorted, and each draws through a view scaled to the
 * box.
 */
#include "outfits/ShowcaseView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace sh {

void ShowcaseView::Draw(SDL_Renderer* renderer, const eng::ui::DrawContext& context) {
  // World pictures have no opacity of their own: the stage appears halfway through a fade.
  if (ColorIn(context).a < 0.5f) return;
  const eng::Vec2 a = context.ToSDL(context.rect.min), b = context.ToSDL(context.rect.max);
  // Taking the minimum and the absolute size gives a proper box even when the conversion swaps the
  // corners.
  SDL_Rect box{static_cast<int>(std::lround(std::min(a.x, b.x))), static_cast<int>(std::lround(std::min(a.y, b.y))),
               static_cast<int>(std::lround(std::fabs(b.x - a.x))), static_cast<int>(std::lround(std::fabs(b.y - a.y)))};
  if (box.w <= 0 || box.h <= 0) return;
  const eng::Vec2 center = followTarget ? followTarget->position().xy() : worldCenter;

  struct Item {
    eng::Renderer* r;
    int order;
    float z;
    uint64_t index;
  };
  std::vector<Item> items;
  for (eng::Renderer* r : eng::Engine::Get().FindObjectsOfType<eng::Renderer>()) {
    if (!r->enabled()) continue;
    const eng::Vec3 p = r->transform().position();
    // The stage is a square around the centre, tested by each object's position, not its extent.
    if (std::fabs(p.x - center.x) > stageRadius || std::fabs(p.y - center.y) > stageRadius) continue;
    items.push_back({r, r->sortingOrder, p.z, r->creationIndex()});
  }
  std::sort(items.begin(), items.end(), [](const Item& l, const Item& r) {
    if (l.order != r.order) return l.order < r.order;
    // Larger z is drawn first, so smaller z ends on top; creation order settles ties.
    if (l.z != r.z) return l.z > r.z;
    return l.index < r.index;
  });

  eng::RenderView view;
  view.sdl = renderer;
  view.width = box.w;
  view.height = box.h;
  // A box 400 pixels high with a half height of 2 gives 100 pixels per unit. The floor prevents
  // division by zero.
  view.pixelsPerUnit = static_cast<float>(box.h) / (2.f * std::max(worldHalfHeight, 1e-3f));
  view.center = center;
  SDL_RenderSetViewport(renderer, &box);
  const SDL_Rect clip{0, 0, box.w, box.h};
  SDL_RenderSetClipRect(renderer, &clip);
  for (const Item& it : items) it.r->Draw(view);
  // Null lifts both limits for whatever is drawn next.
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_RenderSetViewport(renderer, nullptr);
}

}  // namespace sh
