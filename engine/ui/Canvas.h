#pragma once
// A screen-space canvas: the root of a UI that is drawn over the world. Its graphics draw in
// hierarchy order (parents first, siblings in order); canvases draw in ascending sorting order,
// so a higher order is on top and is hit first by the event system.
//
// A CanvasScaler on the canvas object maps reference pixels (1280 x 720 by default) to screen
// pixels: the scale is the weighted geometric mean of width and height ratios, weight
// `matchWidthOrHeight` (0 follows the width, 1 the height). A CanvasGroup fades or disables
// a whole subtree.
#include <SDL.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Layout.h"

namespace eng::ui {

class Graphic;

// What a graphic needs to draw itself in the overlay pass.
struct DrawContext {
  Affine2 toScreen;       // the element's own space to screen pixels (y up)
  Rect rect;              // the element's rectangle in its own space
  float screenHeight = 0;
  float groupAlpha = 1;   // product of enclosing canvas groups' alpha
  // An own-space point in SDL's pixel space (y down).
  Vec2 ToSDL(Vec2 local) const {
    Vec2 p = toScreen.Apply(local);
    return {p.x, screenHeight - p.y};
  }
  // Screen pixels per own-space unit (the mean of both axes).
  float pixelScale() const { return std::sqrt(std::fabs(toScreen.determinant())); }
};

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  // How ScaleWithScreenSize meets an output of another shape: blend the width's and the height's
  // scale by `matchWidthOrHeight`; Expand takes the smaller one, so the whole reference area
  // always fits on the screen (a layout made for it never overlaps); Shrink the larger one.
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0;
  // For ConstantPixelSize.
  float scaleFactor = 1;

  // Screen pixels per reference pixel for an output of `width` x `height`.
  float ScaleFor(int width, int height) const;
};

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class Canvas : public Component {
 public:
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);

  // Screen pixels per canvas unit, from the scaler on this object (1 without one).
  float scaleFactor() const;
  // The canvas size in canvas units (the screen divided by the scale).
  Vec2 size() const;
  // The canvas's own rectangle (centred on the screen) and its map to screen pixels.
  void RootFrame(Rect& rect, Affine2& toScreen) const;

  // One drawable element in drawing order.
  struct Element {
    Graphic* graphic;
    DrawContext context;
    bool blocksRaycasts;
  };
  // The enabled graphics of active objects under this canvas (not those under a nested canvas).
  void Collect(std::vector<Element>& out) const;

  // Active, enabled canvases from bottom to top.
  static std::vector<Canvas*> SortedCanvases();

  void Draw(SDL_Renderer* renderer);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Register();
  void Unregister();
  void CollectFrom(const Transform& t, const Rect& parentRect, const Affine2& parentToScreen, float alpha,
                   bool blocks, float screenHeight, std::vector<Element>& out, bool isRoot) const;

  int sortingOrder_ = 0;
  SubscriptionId pass_ = 0;
  bool registered_ = false;
};

// The output size in pixels (the render device's, or 1280 x 720 without one).
int ScreenWidth();
int ScreenHeight();

}  // namespace eng::ui
