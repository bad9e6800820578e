#pragma once
// Press reports for the test panel. Nothing in the game calls them; a publisher's scene may.
#include <string>
#include <vector>

namespace sh {

class ADTools {
 public:
  static inline bool _isInited = false;
  static inline std::vector<std::string> pressedBtnName;

  static void InitTools();
  // Shows "触发弹窗的对象名称为：" + name on the test panel unless `name` is recorded.
  static void PressButton(const std::string& name = "UnKnowObject");
  // Forgets `name`.
  static void PressButtonFinish(const std::string& name = "UnKnowObject");
};

}  // namespace sh
