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
// text. Malformed text, a member of the wrong type, or a number its member cannot hold (out of
// range, or with a fraction for an integer) maps to nothing with one log line.
// Writing: members in declaration order, indented by four blanks when pretty.
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/RecordMacros.h"

namespace eng::json {

namespace detail {
void ReportFailure(std::string_view what, std::string_view why);
void RequireObject(const nlohmann::json& j);
[[noreturn]] void OutOfRange(const nlohmann::json& number);
[[noreturn]] void NotAnInteger(const nlohmann::json& value);
std::optional<std::string> ReadFileIfExists(const std::filesystem::path& path);
bool WriteFile(const std::filesystem::path& path, const std::string& text);
// A float written with its shortest decimal form (0.1f becomes 0.1, not 0.100000001...).
double ShortestDouble(float value);

template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};

// One JSON value into a member. Numbers must fit the member: an integer member takes only an
// integer in its range (no fraction, no wrap-around), a float member only a number within its
// range; anything else throws and the record maps to nothing.
template <class M>
void ReadInto(const nlohmann::json& v, M& member) {
  if constexpr (std::is_same_v<M, std::string>) {
    if (v.is_string()) member = v.template get<std::string>();
    else if (v.is_number() || v.is_boolean()) member = v.dump();
    else v.get_to(member);  // throws: the member has the wrong type
  } else if constexpr (std::is_same_v<M, bool>) {
    v.get_to(member);
  } else if constexpr (std::is_integral_v<M>) {
    if (v.is_number_unsigned()) {
      const auto n = v.template get<unsigned long long>();
      if (n > static_cast<unsigned long long>(std::numeric_limits<M>::max())) OutOfRange(v);
      member = static_cast<M>(n);
    } else if (v.is_number_integer()) {
      const auto n = v.template get<long long>();
      if constexpr (std::is_unsigned_v<M>) {
        if (n < 0) OutOfRange(v);
        if (static_cast<unsigned long long>(n) > std::numeric_limits<M>::max()) OutOfRange(v);
      } else {
        if (n < std::numeric_limits<M>::min() || n > std::numeric_limits<M>::max()) OutOfRange(v);
      }
      member = static_cast<M>(n);
    } else {
      NotAnInteger(v);
    }
  } else if constexpr (std::is_floating_point_v<M>) {
    if (!v.is_number()) v.get_to(member);  // throws: not a number
    const double d = v.template get<double>();
    if (!std::isfinite(d)) OutOfRange(v);
    if constexpr (sizeof(M) < sizeof(double)) {
      // Anything that rounds to a finite M: the shortest text of the largest float reads as a
      // double a little above it. Half a unit of the last place beyond the largest value rounds
      // to infinity.
      using L = std::numeric_limits<M>;
      const double beyond = static_cast<double>(L::max()) + std::ldexp(1.0, L::max_exponent - L::digits - 1);
      if (std::fabs(d) >= beyond) OutOfRange(v);
    }
    member = static_cast<M>(d);
  } else if constexpr (IsVector<M>::value) {
    if (!v.is_array()) throw std::invalid_argument(std::string("expected an array, found ") + v.type_name());
    M list;
    list.reserve(v.size());
    for (const auto& e : v) {
      typename M::value_type item{};
      ReadInto(e, item);
      list.push_back(std::move(item));
    }
    member = std::move(list);
  } else {
    v.get_to(member);
  }
}

template <class M>
void Read(const nlohmann::json& j, const char* key, M& member) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  try {
    ReadInto(*it, member);
  } catch (const std::exception& e) {
    throw std::invalid_argument(std::string(key) + ": " + e.what());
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
