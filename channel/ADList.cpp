/*
 * Builds the button table from JSON once per engine and shares it. Load caches a default table
 * first, parses into a separate object and moves that in only on success, so a failure leaves the
 * empty lists cached and later calls do not try again. The array index, the ADType value and the
 * position in `kNames` are used interchangeably, so all three must keep the same order.
 */
#include "channel/ADList.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/EngineLocal.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace sh {
namespace {

// These strings are also the keys expected in the JSON, and FromJson turns a key's position into
// the list index: "激励广告的按钮" stands at position 6 and so fills list 6.
constexpr std::array<std::string_view, kADTypeCount> kNames = {
    "OV都弹广告按钮", "OPPO广告的按钮", "VIVO广告的按钮", "测试原生的按钮", "测试插屏的按钮",
    "游戏操作的按钮", "激励广告的按钮", "不接广告的按钮", "更新列表的按钮"};

// Read once per engine, like every resource.
std::shared_ptr<ADList>& Cached() { return eng::EngineLocal<std::shared_ptr<ADList>>(); }

}  // namespace

std::string_view ADTypeName(ADType type) {
  // A negative value becomes a huge size_t, so the one comparison below rejects values on both
  // sides of 0..8.
  const auto i = static_cast<size_t>(type);
  return i < kNames.size() ? kNames[i] : std::string_view("?");
}

bool BtnList::Contains(std::string_view n) const {
  return std::find(按钮列表.begin(), 按钮列表.end(), n) != 按钮列表.end();
}

void BtnList::Add(std::string n) { 按钮列表.push_back(std::move(n)); }

// An absent name is ignored. With "A", "B", "A" in the list, removing "A" leaves "B", "A", and
// Contains("A") stays true.
void BtnList::Remove(std::string_view n) {
  auto it = std::find(按钮列表.begin(), 按钮列表.end(), n);
  if (it != 按钮列表.end()) 按钮列表.erase(it);
}

ADList::ADList() {
  for (int k = 0; k < kADTypeCount; ++k) {
    按钮列表[static_cast<size_t>(k)].name = std::string(kNames[static_cast<size_t>(k)]);
    按钮列表[static_cast<size_t>(k)].m_adType = static_cast<ADType>(k);
  }
}

bool ADList::FromJson(const std::string& text, const std::string& origin) {
  // The false turns off exceptions: malformed text gives a discarded value, which is not an
  // object, so the next check catches syntax errors and wrong root types alike.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    eng::LogError("Button list ", origin, " is not a JSON object; every control takes the default branch");
    return false;
  }
  // A flag that is missing or not a boolean keeps its current value, without a log line.
  auto flag = [&](const char* key, bool& out) {
    if (auto it = doc.find(key); it != doc.end() && it->is_boolean()) out = it->get<bool>();
  };
  flag("关闭Log", 关闭Log);
  flag("打印按钮名字", 打印按钮名字);
  flag("接口Log", 接口Log);
  auto lists = doc.find("按钮列表");
  if (lists == doc.end()) return true;
  if (!lists->is_object()) {
    eng::LogError("Button list ", origin, ": \"按钮列表\" must map list names to name arrays");
    // The flags above have already been changed at this point. Load is unaffected because it
    // throws the half-filled object away.
    return false;
  }
  for (auto it = lists->begin(); it != lists->end(); ++it) {
    auto k = std::find(kNames.begin(), kNames.end(), it.key());
    if (k == kNames.end()) {
      eng::LogWarning("Button list ", origin, ": unknown list '", it.key(), "' skipped");
      continue;
    }
    BtnList& list = 按钮列表[static_cast<size_t>(k - kNames.begin())];
    if (!it->is_array()) {
      eng::LogWarning("Button list ", origin, ": list '", it.key(), "' is not an array; left empty");
      continue;
    }
    // Entries are appended to whatever the list holds, so parsing twice into one object would
    // double them; Load uses a fresh object.
    for (const auto& entry : *it) {
      if (entry.is_string()) list.Add(entry.get<std::string>());
      else eng::LogWarning("Button list ", origin, ": a non-text entry of '", it.key(), "' skipped");
    }
  }
  return true;
}

std::shared_ptr<ADList> ADList::Load() {
  // This is a reference to the cache slot itself, so the assignment below is what later callers
  // see.
  auto& cached = Cached();
  if (cached) return cached;
  cached = std::make_shared<ADList>();
  const auto file = eng::Resources::FindFile(kResourcePath);
  if (!file) {
    eng::LogError("Resource ", kResourcePath, " is missing; every control takes the default branch");
    return cached;
  }
  const std::optional<std::string> text = eng::Files::ReadAll(*file);
  if (!text) {
    eng::LogError("Could not read ", file->string(), "; every control takes the default branch");
    return cached;
  }
  ADList loaded;
  if (loaded.FromJson(*text, file->string())) *cached = std::move(loaded);
  return cached;
}

// Drops only the cache's share: holders of the old pointer keep their table, and the next Load
// reads the file into a new one.
void ADList::Unload() { Cached().reset(); }

}  // namespace sh
