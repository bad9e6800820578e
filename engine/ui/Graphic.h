#pragma once
// The base of every UI element that draws (Image, Text, ...): a colour, a raycast-target flag
// and the element's own opacity, which a cross-fade can animate independently of the colour.
//
// What reaches the screen is colour x own opacity (x the opacity of enclosing canvas groups).
// Graphics are drawn by the Canvas above them in hierarchy order (parents before children,
// siblings in order), so later siblings are on top and are hit first by the event system.
#include <SDL.h>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng::ui {

class Canvas;
class RectTransform;
struct DrawContext;

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c);
  // The colour's alpha.
  float alpha() const { return color_.a; }
  void SetAlpha(float a);

  // Whether the event system can hit this element (its rectangle).
  bool raycastTarget = true;

  // Cross-fades the element's own opacity from its current value to `alpha` over `duration`
  // seconds of game time, or of real time with `ignoreTimeScale`. A new call replaces a
  // running fade; a duration of zero or less sets the opacity at once.
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  // The element's own opacity (1 unless a cross-fade changed it).
  float crossFadeAlpha() const { return ownAlpha_; }
  // The colour as drawn: colour x own opacity x the opacity of enclosing canvas groups.
  Color drawColor() const;

  // The element's rectangle (added with the element when the object has none).
  RectTransform& rectTransform() const;
  // The nearest canvas above (or on) this object, or null.
  Canvas* canvas() const;

  // Whether a screen point (pixels, origin bottom-left) falls inside the element's rectangle.
  virtual bool Raycast(Vec2 screenPoint) const;

  void Awake() override;
  void Update() override;

 protected:
  friend class Canvas;
  // Draws the element; called by its canvas in the overlay pass.
  virtual void Draw(SDL_Renderer* renderer, const DrawContext& context) = 0;
  // Called when the colour or opacity changed (texts re-render their textures on colour changes).
  virtual void OnColorChanged() {}

 private:
  void AdvanceFade();

  Color color_ = Color::white();
  float ownAlpha_ = 1;
  struct Fade {
    bool running = false;
    bool realTime = false;
    float from = 1, to = 1, duration = 0;
    double start = 0;
  } fade_;
  int64_t fadeFrame_ = -1;
};

}  // namespace eng::ui
