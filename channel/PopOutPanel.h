#pragma once
// The sliding panels of the channel layer: one side of a rectangle grows from `initSize` to
// `initSize` + `popSize` along `OpenCurve` over `AnimaTime` seconds (and shrinks back). The
// fixed side keeps PanelWidth or PanelHeight. NativeTestManager and PopOutController build on it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng::ui {
class RectTransform;
}

namespace sh {

enum class popDir { Horizontal = 0, Vertical = 1 };

class PopOutPanel : public eng::Component {
 public:
  float initSize = 5;
  float popSize = 87.5f;
  float PanelWidth = 300, PanelHeight = 300;
  eng::Ref<eng::ui::RectTransform> _rect;
  popDir _popOutDirection = popDir::Horizontal;
  bool _openPanel = false;
  // Progress 0..1 to size fraction.
  eng::AnimationCurve OpenCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float AnimaTime = 1;
  bool PanelInOpenAnimal = false, PanelInCloseAnimal = false;

  void SetSize(float value);
  void SetWidth(float w);
  void SetHeight(float h);
  bool PanelInAnimal() const { return PanelInOpenAnimal || PanelInCloseAnimal; }
  // Nothing while an animation runs; otherwise closes an open panel and opens a closed one.
  void ChangePanelState();
  void OpenPanel() { OpenPanel(std::string()); }
  virtual void OpenPanel(const std::string& info) = 0;
  virtual void ClosePanel() = 0;

 protected:
  void StartOpening();
  void StartClosing();
  virtual void OnOpened() {}
  virtual void OnClosed() {}

 private:
  eng::Routine Animate(bool opening);
};

}  // namespace sh
