/*
 * Reports presses to the test panel by object name. Both entry points initialise the shared static
 * state on first use; a press looks its name up in the list, and finishing erases every equal
 * entry.
 */
#include "channel/ADTools.h"

#include <algorithm>

#include "channel/NativeTestManager.h"

namespace sh {

void ADTools::InitTools() {
  pressedBtnName.clear();
  _isInited = true;
}

void ADTools::PressButton(const std::string& name) {
  if (!_isInited) InitTools();
  if (std::find(pressedBtnName.begin(), pressedBtnName.end(), name) == pressedBtnName.end())
    NativeTestManager::ShowTestNative("触发弹窗的对象名称为：" + name);
}

void ADTools::PressButtonFinish(const std::string& name) {
  if (!_isInited) InitTools();
  std::erase(pressedBtnName, name);
}

}  // namespace sh
