#include "engine/core/Preferences.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace eng::Preferences {
namespace {
using Value = std::variant<int, float, std::string>;
struct Store {
  std::map<std::string, Value> values;
  bool dirty = false;
};
std::optional<Store>& Slot() {
  static std::optional<Store> s;
  return s;
}
const char* kFileName = "preferences.json";

void SetAside(const std::filesystem::path& path, const std::string& why) {
  auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
  std::filesystem::path aside = path;
  aside += ".corrupt-" + std::to_string(stamp);
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  LogError("Preferences file ", path.string(), " is unreadable (", why, "); kept as ", aside.string(),
           ", starting from defaults");
}

Store Load() {
  Store s;
  auto path = Files::DataPath(kFileName);
  if (!Files::Exists(path)) return s;
  auto text = Files::ReadAll(path);
  if (!text) {
    SetAside(path, "cannot read");
    return s;
  }
  try {
    auto j = nlohmann::json::parse(*text);
    if (!j.is_object()) throw std::runtime_error("not an object");
    for (auto& [key, entry] : j.items()) {
      const std::string type = entry.at("type").get<std::string>();
      const auto& v = entry.at("value");
      if (type == "int") s.values[key] = v.get<int>();
      else if (type == "float") s.values[key] = v.get<float>();
      else if (type == "string") s.values[key] = v.get<std::string>();
      else throw std::runtime_error("unknown type " + type + " of " + key);
    }
  } catch (const std::exception& e) {
    SetAside(path, e.what());
    return Store{};
  }
  return s;
}

Store& S() {
  if (!Slot()) Slot() = Load();
  return *Slot();
}

template <class T>
T Get(const std::string& key, T def) {
  auto& v = S().values;
  auto it = v.find(key);
  if (it == v.end()) return def;
  if (auto* p = std::get_if<T>(&it->second)) return *p;
  return def;  // another type than asked
}

template <class T>
void Set(const std::string& key, T value) {
  auto& s = S();
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    if (auto* p = std::get_if<T>(&it->second); p && *p == value) return;
  }
  s.values[key] = std::move(value);
  s.dirty = true;
}
}  // namespace

int GetInt(const std::string& key, int d) { return Get<int>(key, d); }
float GetFloat(const std::string& key, float d) { return Get<float>(key, d); }
std::string GetString(const std::string& key, const std::string& d) { return Get<std::string>(key, d); }
void SetInt(const std::string& key, int v) { Set<int>(key, v); }
void SetFloat(const std::string& key, float v) { Set<float>(key, v); }
void SetString(const std::string& key, const std::string& v) { Set<std::string>(key, v); }
bool HasKey(const std::string& key) { return S().values.count(key) > 0; }
void DeleteKey(const std::string& key) {
  if (S().values.erase(key)) S().dirty = true;
}
void DeleteAll() {
  S().values.clear();
  S().dirty = true;
}

bool Save() {
  if (!Slot() || !Slot()->dirty) return true;
  nlohmann::json j = nlohmann::json::object();
  for (auto& [key, v] : Slot()->values) {
    if (auto* i = std::get_if<int>(&v)) j[key] = {{"type", "int"}, {"value", *i}};
    else if (auto* f = std::get_if<float>(&v)) j[key] = {{"type", "float"}, {"value", *f}};
    else j[key] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
  }
  std::string error;
  if (!Files::AtomicWrite(Files::DataPath(kFileName), j.dump(1), &error)) {
    LogError("Preferences not saved: ", error);
    return false;
  }
  Slot()->dirty = false;
  return true;
}

void Detach() { Slot().reset(); }

std::string FilePath() { return Files::DataPath(kFileName).string(); }
}  // namespace eng::Preferences
