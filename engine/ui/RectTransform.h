#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle.
//
// Anchors are fractions of the parent rectangle (0, 0) = bottom-left .. (1, 1) = top-right.
// The element's pivot sits at the anchor point (between the anchor corners, at the pivot's
// fractions) plus `anchoredPosition`; its size is the anchors' span plus `sizeDelta`. Rotation
// (degrees about Z, counter-clockwise) and scale turn and grow the element about its pivot.
// Units are the canvas's reference pixels; the canvas scaler maps them to screen pixels.
//
// The anchored position, rotation and scale are the object's Transform local position (x, y),
// rotation and scale, so moving or tweening a UI object's transform moves the element.
#include "engine/core/Component.h"
#include "engine/ui/Layout.h"

namespace eng::ui {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  // The object's RectTransform, added when missing.
  static RectTransform& Of(GameObject& object);

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  float rotation() const;  // degrees, counter-clockwise
  void SetRotation(float degrees);
  Vec2 scale() const;
  void SetScale(Vec2 s);

  // Convenience for builders: anchors, pivot, position and size at once.
  void Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
  // Both anchors at one point.
  void SetAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
  // Stretches over the whole parent (anchors 0..1) with the given insets.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Sets the size along x (0) or y (1) for the current anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The element's rectangle in its own space (origin at the pivot), for a parent rectangle.
  Rect RectIn(const Rect& parentRect) const;
  // Where the element's own space sits in its parent's space (origin at the parent's pivot).
  Affine2 LocalToParent(const Rect& parentRect) const;

  // The rectangle in its own space with the real parent chain and canvas.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // From the element's own space to screen pixels (origin bottom-left, y up).
  Affine2 LocalToScreen() const;
  // Screen corners: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> GetScreenCorners() const;
  Vec2 ScreenToLocal(Vec2 screen) const;
  bool ContainsScreenPoint(Vec2 screen) const;
  // The screen point of the pivot.
  Vec2 screenPosition() const { return LocalToScreen().Apply({0, 0}); }

 private:
  // Walks up to the canvas: this element's parent rect and the parent's local-to-screen map.
  void ParentFrame(Rect& parentRect, Affine2& parentToScreen) const;
};

}  // namespace eng::ui
