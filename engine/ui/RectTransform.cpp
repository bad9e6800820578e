/*
 * Computes where a UI element lies by walking its parent chain on demand. FrameOf climbs to the
 * nearest canvas, or past the top of the tree to a screen-sized frame, then works back down: at
 * each level RectIn sizes the element from its parent's rectangle and LocalToParent extends the
 * map to the screen. The screen-space queries all start from that pair of rectangle and map. No
 * layout result is stored here, so changed anchors or a moved transform count from the next query.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace eng::ui {

namespace {

// Frame for a tree without a canvas, with the origin at the screen's centre: at 800 x 600 the
// rectangle runs from (-400, -300) to (400, 300), and local (0, 0) maps to pixel (400, 300).
void DefaultFrame(Rect& rect, Affine2& toScreen) {
  float w = static_cast<float>(ScreenWidth()), h = static_cast<float>(ScreenHeight());
  rect = {{-w * 0.5f, -h * 0.5f}, {w * 0.5f, h * 0.5f}};
  toScreen = Affine2::Translate({w * 0.5f, h * 0.5f});
}

// The frame (own rect and own-space-to-screen map) of a node of the UI tree.
void FrameOf(const Transform* t, Rect& rect, Affine2& toScreen) {
  if (!t) return DefaultFrame(rect, toScreen);
  const GameObject& go = t->gameObject();
  if (auto* canvas = go.GetComponent<Canvas>()) return canvas->RootFrame(rect, toScreen);
  Rect pr;
  Affine2 pm;
  FrameOf(t->parent(), pr, pm);
  if (auto* rt = go.GetComponent<RectTransform>()) {
    rect = rt->RectIn(pr);
    toScreen = pm * rt->LocalToParent(pr);
  } else {
    // An object without a RectTransform passes its parent's frame on unchanged, so its own
    // position, rotation and scale do not affect the elements below it.
    rect = pr;
    toScreen = pm;
  }
}

}  // namespace

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

Vec2 RectTransform::anchoredPosition() const { return transform().localPosition().xy(); }
void RectTransform::SetAnchoredPosition(Vec2 p) {
  Vec3 lp = transform().localPosition();
  transform().SetLocalPosition({p.x, p.y, lp.z});
}
float RectTransform::rotation() const {
  float z = Z(transform().localRotation());
  // Keeps the angle signed: 270 reads back as -90, while 180 stays 180.
  return z > 180 ? z - 360 : z;
}
void RectTransform::SetRotation(float degrees) { transform().SetLocalRotation(Rz(degrees)); }
Vec2 RectTransform::scale() const { return transform().localScale().xy(); }
void RectTransform::SetScale(Vec2 s) { transform().SetLocalScale({s.x, s.y, transform().localScale().z}); }

void RectTransform::Set(Vec2 aMin, Vec2 aMax, Vec2 piv, Vec2 pos, Vec2 sd) {
  anchorMin = aMin;
  anchorMax = aMax;
  pivot = piv;
  sizeDelta = sd;
  SetAnchoredPosition(pos);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // With pivot p, the pivot point moves by the insets weighted by the pivot.
  sizeDelta = {-(left + right), -(bottom + top)};
  // Uses the current pivot, so changing the pivot afterwards shifts the element. Insets of 10 left
  // and 30 right with pivot 0.5 give a size delta of -40 and a position of -10; in a parent
  // spanning -100..100 the element covers -90..70.
  SetAnchoredPosition({left * (1 - pivot.x) - right * pivot.x, bottom * (1 - pivot.y) - top * pivot.y});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Rect pr;
  Affine2 pm;
  ParentFrame(pr, pm);
  if (axis == 0) sizeDelta.x = size - pr.width() * (anchorMax.x - anchorMin.x);
  else sizeDelta.y = size - pr.height() * (anchorMax.y - anchorMin.y);
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
  Vec2 span{parentRect.width() * (anchorMax.x - anchorMin.x), parentRect.height() * (anchorMax.y - anchorMin.y)};
  Vec2 size = span + sizeDelta;
  Vec2 min{-pivot.x * size.x, -pivot.y * size.y};
  return {min, min + size};
}

Affine2 RectTransform::LocalToParent(const Rect& parentRect) const {
  Vec2 a0 = parentRect.At(anchorMin), a1 = parentRect.At(anchorMax);
  Vec2 anchorPoint{a0.x + (a1.x - a0.x) * pivot.x, a0.y + (a1.y - a0.y) * pivot.y};
  Vec2 pos = anchorPoint + anchoredPosition();
  // The rightmost map applies first: scale and rotation act about the pivot, which is the local
  // origin, before the move into the parent's space.
  return Affine2::Translate(pos) * Affine2::Rotate(rotation()) * Affine2::Scale(scale());
}

void RectTransform::ParentFrame(Rect& parentRect, Affine2& parentToScreen) const {
  const Transform& t = transform();
  if (gameObject().GetComponent<Canvas>()) {
    // A canvas's own rect is the root: its "parent" is the whole screen at the canvas scale.
    gameObject().GetComponent<Canvas>()->RootFrame(parentRect, parentToScreen);
    return;
  }
  FrameOf(t.parent(), parentRect, parentToScreen);
}

Rect RectTransform::rect() const {
  if (auto* canvas = gameObject().GetComponent<Canvas>()) {
    Rect r;
    Affine2 m;
    canvas->RootFrame(r, m);
    return r;
  }
  Rect pr;
  Affine2 pm;
  ParentFrame(pr, pm);
  return RectIn(pr);
}

Affine2 RectTransform::LocalToScreen() const {
  Rect r;
  Affine2 m;
  FrameOf(&transform(), r, m);
  return m;
}

std::array<Vec2, 4> RectTransform::GetScreenCorners() const {
  Rect r;
  Affine2 m;
  FrameOf(&transform(), r, m);
  return m.Corners(r);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const { return LocalToScreen().Inverse().Apply(screen); }

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Rect r;
  Affine2 m;
  FrameOf(&transform(), r, m);
  // A collapsed map, such as zero scale, has an all-zero inverse that would send every screen
  // point to the pivot and count it as a hit.
  if (!m.invertible()) return false;
  return r.Contains(m.Inverse().Apply(screen));
}

}  // namespace eng::ui
