#pragma once
// The button classification table ("btnManager"): which controls, by object name, ask the host
// for which advertisement. Entry k of `按钮列表` is the list of ADType k. The asset is a JSON file
// in the resource folder (btnManager.json); changes made while running live in memory only.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sh {

enum class ADType {
  OV都弹广告按钮 = 0,
  OPPO广告的按钮 = 1,
  VIVO广告的按钮 = 2,
  测试原生的按钮 = 3,
  测试插屏的按钮 = 4,
  游戏操作的按钮 = 5,
  激励广告的按钮 = 6,
  不接广告的按钮 = 7,
  更新列表的按钮 = 8,
};
inline constexpr int kADTypeCount = 9;
// The value's name, which is also its list's name.
std::string_view ADTypeName(ADType type);

class BtnList {
 public:
  std::string name;  // the ADType value name
  ADType m_adType = ADType::OV都弹广告按钮;
  std::vector<std::string> 按钮列表;

  ADType adType() const { return m_adType; }
  bool Contains(std::string_view n) const;
  void Add(std::string n);       // appends (duplicates possible)
  void Remove(std::string_view n);  // the first occurrence
};

class ADList {
 public:
  static constexpr const char* kResourcePath = "btnManager";

  bool 关闭Log = false;
  bool 打印按钮名字 = true;
  bool 接口Log = false;
  std::array<BtnList, kADTypeCount> 按钮列表;

  ADList();  // nine empty lists, named and typed in ADType order
  BtnList& list(ADType type) { return 按钮列表[static_cast<size_t>(type)]; }
  const BtnList& list(ADType type) const { return 按钮列表[static_cast<size_t>(type)]; }

  // Reads the table from JSON text; false (with a log line naming `origin`) when it is not a
  // table. Unknown list names are logged and skipped; missing lists stay empty.
  bool FromJson(const std::string& text, const std::string& origin);

  // The shared table of the resource "btnManager", read once per engine (until Unload):
  // every caller gets the same object. A missing or broken file gives empty lists and one error.
  static std::shared_ptr<ADList> Load();
  static void Unload();
};

}  // namespace sh
