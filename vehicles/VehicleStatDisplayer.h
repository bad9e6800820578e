#pragma once
// One statistic of the vehicle shop: its name, its value and a bar filled by its share of the
// best vehicle's value.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng::ui {
class Font;
class Image;
class Text;
}  // namespace eng::ui

namespace sh {

class VehicleStatDisplayer : public eng::Component {
 public:
  eng::Ref<eng::ui::Image> progressBar;  // filled horizontally
  float currentProgress = 0;
  eng::Ref<eng::ui::Text> valueText, statNameText;

  // Clamps to 0..1, keeps it and fills the bar by it.
  void SetProgress(float progress);
  void SetValue(const std::string& text);
  void SetStatText(const std::string& text, std::shared_ptr<eng::ui::Font> font);
};

}  // namespace sh
