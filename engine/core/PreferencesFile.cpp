/*
 * Turns a map of typed values into JSON text and back, keeping nothing between calls. Parsing goes
 * entry by entry through ReadEntry, so a bad entry costs only itself, while text that is not a
 * JSON object sets the error and yields no values. FormatFile checks nothing itself: each key and
 * value must have passed Unstorable first.
 */
#include "engine/core/PreferencesFile.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

namespace eng::Preferences {
namespace {

// Decodes each sequence, since some with the right bit pattern are still invalid. Lead bytes 0xC0
// and 0xC1 are refused outright, as they could only begin overlong forms. Empty text passes.
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // i + extra is the index of the sequence's last byte: 0xE2 0x82 alone gives 2 against a size
    // of 2, so it is cut short.
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

// One entry's value, or why it cannot be read.
std::variant<Value, std::string> ReadEntry(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::string("not an object");
  auto type = entry.find("type");
  auto value = entry.find("value");
  if (type == entry.end() || !type->is_string()) return std::string("no type");
  if (value == entry.end()) return std::string("no value");
  const std::string& t = type->get_ref<const std::string&>();
  if (t == "int") {
    // Must come before the signed test, which accepts unsigned numbers too: read as int64_t,
    // 18446744073709551615 would turn into -1 and pass the range check.
    if (value->is_number_unsigned()) {
      const auto v = value->get<uint64_t>();
      if (v > static_cast<uint64_t>(INT_MAX)) return "integer " + value->dump() + " out of range";
      return Value(static_cast<int>(v));
    }
    if (value->is_number_integer()) {
      const auto v = value->get<int64_t>();
      if (v < INT_MIN || v > INT_MAX) return "integer " + value->dump() + " out of range";
      return Value(static_cast<int>(v));
    }
    return "value " + value->dump() + " is not an integer";
  }
  if (t == "float") {
    if (!value->is_number()) return "value " + value->dump() + " is not a number";
    const double v = value->get<double>();
    // Checked while still a double, because converting one beyond float's range is undefined; 1e39
    // stops here.
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return "number " + value->dump() + " out of range";
    return Value(static_cast<float>(v));
  }
  if (t == "string") {
    if (!value->is_string()) return "value " + value->dump() + " is not a string";
    return Value(value->get<std::string>());
  }
  return "unknown type " + nlohmann::json(t).dump();
}

}  // namespace

ParsedFile ParseFile(std::string_view text) {
  ParsedFile out;
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    out.error = "not JSON";
    return out;
  }
  if (!j.is_object()) {
    out.error = std::string("a JSON ") + j.type_name() + ", not an object";
    return out;
  }
  for (auto& [key, entry] : j.items()) {
    auto read = ReadEntry(entry);
    if (auto* v = std::get_if<Value>(&read)) out.values.emplace(key, std::move(*v));
    else out.rejected.push_back(key + ": " + std::get<std::string>(read));
  }
  return out;
}

std::string FormatFile(const ValueMap& values) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, v] : values) {
    // Each inner pair starts with a string, so the library builds an object, not an array. A float
    // widens to double exactly and narrows back to the same float on reading.
    if (auto* i = std::get_if<int>(&v)) j[key] = {{"type", "int"}, {"value", *i}};
    else if (auto* f = std::get_if<float>(&v)) j[key] = {{"type", "float"}, {"value", *f}};
    else j[key] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
  }
  return j.dump(1);
}

std::string Unstorable(std::string_view key, const Value& value) {
  if (!IsUtf8(key)) return "the key is not UTF-8 text";
  // The library would write NaN or infinity as null, which ReadEntry refuses; for text that is not
  // UTF-8, dump() throws.
  if (auto* f = std::get_if<float>(&value); f && !std::isfinite(*f)) return "the value is not a finite number";
  if (auto* s = std::get_if<std::string>(&value); s && !IsUtf8(*s)) return "the value is not UTF-8 text";
  return {};
}

}  // namespace eng::Preferences
