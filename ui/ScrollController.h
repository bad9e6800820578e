#pragma once
// The level carousel: a horizontal strip of ScrollButtons that the player drags and that snaps to
// the button nearest the centre when let go. A drag further than `selectedButtonMinDst` that
// leaves the same button in the middle moves on to its neighbour, so a short flick turns one
// page. Buttons shrink with their distance from the centre.
//
// The controller sits on the fixed carousel object; its touch area (`scrollZone`) is centred
// there. `content` is the moving strip, the buttons' parent (the first button's parent when not
// set). Distances are world units measured from the carousel object; the pointer is converted
// through the main camera.
//
//   ScrollController    buttons placed in the world
//   ScrollUIController  buttons placed on the UI canvas (positions converted to world units
//                       through the main camera, so the same tuning serves both)
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class Camera;
}

namespace sh {

class ScrollButton;

class ScrollControllerBase : public eng::Component {
 public:
  eng::Vec2 mouseStart;
  eng::Vec2 scrollZone{10, 4};
  bool hold = false;
  eng::Ref<ScrollButton> selected;
  std::vector<eng::Ref<ScrollButton>> buttons;
  eng::Ref<eng::GameObject> content;
  float offset = 0;
  float scaleModifier = 4;
  float selectedButtonMinDst = 1.5f;
  float scaleChangeDst = 7.5f;
  float animTime = 0.7f;

  void Awake() override;
  void Update() override { Calc(); }
  void Calc();

  // The pointer press and release of this frame at a world point (Calc feeds it from the input;
  // tests call it directly).
  void Press(eng::Vec2 pointer);
  void Drag(eng::Vec2 pointer);
  void Release();

  // The button chosen on release: the nearest to the centre, or its neighbour after a long drag.
  ScrollButton* ChooseOnRelease() const;
  // The button's scale for a distance `x` from the centre.
  float ScaleAt(float x) const;
  // Whether a snap is running.
  bool snapping() const { return snap_.running(); }

  // Where a button sits, in world units from the carousel's centre.
  virtual float ButtonX(const ScrollButton& button) const = 0;
  // The strip's position along x in the same units, and moving it there.
  virtual float ContentX() const = 0;
  virtual void SetContentX(float x) = 0;
  // The moving strip's offset in its parent's space for a move of `dx` world units.
  virtual eng::Vec3 ContentDelta(float dx) const = 0;
  virtual void SetButtonScale(ScrollButton& button, float scale) = 0;

 protected:
  eng::Camera* PointerCamera() const;
  virtual eng::Vec2 CentreWorld() const;

 private:
  eng::RoutineHandle snap_;
};

class ScrollController : public ScrollControllerBase {
 public:
  float ButtonX(const ScrollButton& button) const override;
  float ContentX() const override;
  void SetContentX(float x) override;
  eng::Vec3 ContentDelta(float dx) const override { return {dx, 0, 0}; }
  void SetButtonScale(ScrollButton& button, float scale) override;
};

}  // namespace sh
