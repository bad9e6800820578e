#pragma once
// A panel that closes up where an optional row is not shown: every row of `optionalRows` that is
// inactive takes its `height` (the row and the gap under it) off the panel's `fullHeight`. The
// rows above an optional one hang from the panel's top and those below stand on its bottom, so
// the panel shrinks by the missing row and keeps no empty gap. It fits itself when it shows and
// after every frame's updates, before drawing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace sh {

class PanelFitter : public eng::Component {
 public:
  struct Row {
    eng::Ref<eng::GameObject> row;
    float height = 0;
  };
  float fullHeight = 0;
  std::vector<Row> optionalRows;

  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }
  // Sets the panel's height for the rows shown now.
  void Fit();
};

}  // namespace sh
