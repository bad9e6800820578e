#pragma once
// JSON records: plain structs mapped member by member (nlohmann/json does the parsing).
//
//   struct HurtleSettings { bool lockApp = false; std::string lockURL = "..."; };
//   ENG_JSON_RECORD(HurtleSettings, lockApp, lockURL)   // beside the struct, same namespace
//
//   std::optional<HurtleSettings> s = eng::json::FromJson<HurtleSettings>(text);
//
// Reading: a member missing from the text (or null) keeps the record's default, members the
// record does not have are ignored, and a string member takes a number or boolean as its JSON
// text. Malformed text, or a member of the wrong type, maps to nothing with one log line.
// Writing: members in declaration order, indented by four blanks when pretty.
#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/data/RecordMacros.h"

namespace eng::json {

namespace detail {
void ReportFailure(std::string_view what, std::string_view why);
void RequireObject(const nlohmann::json& j);
std::optional<std::string> ReadFileIfExists(const std::filesystem::path& path);
bool WriteFile(const std::filesystem::path& path, const std::string& text);
// A float written with its shortest decimal form (0.1f becomes 0.1, not 0.100000001...).
double ShortestDouble(float value);

template <class M>
void Read(const nlohmann::json& j, const char* key, M& member) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  if constexpr (std::is_same_v<M, std::string>) {
    if (it->is_string()) member = it->template get<std::string>();
    else if (it->is_number() || it->is_boolean()) member = it->dump();
    else it->get_to(member);  // throws: the member has the wrong type
  } else {
    it->get_to(member);
  }
}

template <class M>
void Write(nlohmann::json& j, const char* key, const M& member) {
  if constexpr (std::is_same_v<M, float>) j[key] = ShortestDouble(member);
  else j[key] = member;
}
}  // namespace detail

// The record mapped from `text`; none (and a log line naming `what`) when it cannot be read.
template <class T>
std::optional<T> FromJson(std::string_view text, std::string_view what = "record") {
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    detail::ReportFailure(what, text.empty() ? "empty text" : "malformed JSON");
    return std::nullopt;
  }
  try {
    T record{};
    j.get_to(record);
    return record;
  } catch (const std::exception& e) {
    detail::ReportFailure(what, e.what());
    return std::nullopt;
  }
}

template <class T>
std::string ToJson(const T& record, bool pretty = false) {
  const nlohmann::json j = record;
  return j.dump(pretty ? 4 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The record stored in a file; none without a log line when the file does not exist.
template <class T>
std::optional<T> LoadFile(const std::filesystem::path& path) {
  std::optional<std::string> text = detail::ReadFileIfExists(path);
  if (!text) return std::nullopt;
  return FromJson<T>(*text, path.string());
}

// Replaces the file atomically with the record's text; false (with a log line) on failure.
template <class T>
bool SaveFile(const std::filesystem::path& path, const T& record, bool pretty = false) {
  return detail::WriteFile(path, ToJson(record, pretty));
}

}  // namespace eng::json

#define ENG_JSON_WRITE_FIELD_(Type, f) ::eng::json::detail::Write(j_, #f, v_.f)
#define ENG_JSON_READ_FIELD_(Type, f) ::eng::json::detail::Read(j_, #f, v_.f)
// Declares the JSON mapping of a record type by its member names (in the type's namespace).
#define ENG_JSON_RECORD(Type, ...)                                          \
  [[maybe_unused]] inline void to_json(::nlohmann::json& j_, const Type& v_) { \
    j_ = ::nlohmann::json::object();                                        \
    (ENG_PP_FOR_EACH(ENG_JSON_WRITE_FIELD_, Type, __VA_ARGS__));           \
  }                                                                         \
  [[maybe_unused]] inline void from_json(const ::nlohmann::json& j_, Type& v_) { \
    ::eng::json::detail::RequireObject(j_);                                 \
    (ENG_PP_FOR_EACH(ENG_JSON_READ_FIELD_, Type, __VA_ARGS__));            \
  }
