#pragma once
// The base of every UI element that draws (Image, Text, ...): a colour, a raycast-target flag
// and the element's own opacity, which a cross-fade can animate independently of the colour.
//
// What reaches the screen is colour x tint x own opacity x the opacity of enclosing canvas
// groups. The tint (selectable controls' colour transitions) and the own opacity are kept apart
// from the colour, so a control can be recoloured while it is highlighted or fading.
// Graphics are drawn by the Canvas above them in hierarchy order (parents before children,
// siblings in order), so later siblings are on top and are hit first by the event system.
#include <SDL.h>

#include <array>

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
  // The element's own opacity now (1 unless a cross-fade changed it).
  float crossFadeAlpha() const;
  // Cross-fades the tint (rgb; alpha too when `useAlpha`) towards `color`.
  void CrossFadeColor(Color color, float duration, bool ignoreTimeScale, bool useAlpha = false);
  Color tintColor() const;
  // The colour as drawn: colour x tint x own opacity x the opacity of enclosing canvas groups.
  Color drawColor() const;

  // The element's rectangle (added with the element when the object has none).
  RectTransform& rectTransform() const;
  // The nearest canvas above (or on) this object, or null.
  Canvas* canvas() const;

  // Whether a screen point (pixels, origin bottom-left) falls inside the element's rectangle.
  virtual bool Raycast(Vec2 screenPoint) const;

  void Awake() override;

 protected:
  friend class Canvas;
  // Draws the element; called by its canvas in the overlay pass.
  virtual void Draw(SDL_Renderer* renderer, const DrawContext& context) = 0;
  // Called when the colour changed.
  virtual void OnColorChanged() {}
  // The colour to draw with in a pass (the canvas has multiplied the groups' alpha already).
  Color ColorIn(const DrawContext& context) const;
  // A texture over a quad given in SDL pixels (bottom-left, top-left, top-right, bottom-right),
  // with texture coordinates `uv` (0..1, v down) and a straight-alpha tint.
  static void DrawQuad(SDL_Renderer* renderer, SDL_Texture* texture, const std::array<Vec2, 4>& corners,
                       Vec2 uvMin, Vec2 uvMax, Color tint);

 private:
  // A value moving from `from` to `to` over `duration` seconds of game or real time; read
  // lazily, so a fade costs nothing per frame and stands still while game time does.
  struct Fade {
    Color from = Color::white(), to = Color::white();
    float duration = 0;
    double start = 0;
    bool realTime = false;
    Color Now() const;
    void Start(Color target, float seconds, bool ignoreTimeScale);
  };

  Color color_ = Color::white();
  Fade alphaFade_;  // own opacity in .a
  Fade tintFade_;
};

}  // namespace eng::ui
