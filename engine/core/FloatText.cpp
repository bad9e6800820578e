#include "engine/core/FloatText.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace eng {
namespace {

// The layout std::to_chars picks for the shortest digits `digits` of a value d.ddd x 10^exp10:
// the shorter of the fixed and the scientific form, fixed when they are as long. A fixed form
// with no fraction holds the value's exact integer digits (as long as the shortest digits padded
// with zeros, and closer).
template <class T>
std::string Layout(T magnitude, bool negative, const std::string& digits, int exp10) {
  const int n = static_cast<int>(digits.size());
  std::string exponent = std::to_string(exp10 < 0 ? -exp10 : exp10);
  if (exponent.size() < 2) exponent.insert(0, 1, '0');
  const size_t scientificSize = static_cast<size_t>(n) + (n > 1 ? 1 : 0) + 2 + exponent.size();
  size_t fixedSize;
  if (exp10 >= 0) fixedSize = n <= exp10 + 1 ? static_cast<size_t>(exp10) + 1 : static_cast<size_t>(n) + 1;
  else fixedSize = static_cast<size_t>(-exp10) + 1 + static_cast<size_t>(n);

  std::string out = negative ? "-" : "";
  if (fixedSize <= scientificSize) {
    if (exp10 >= 0 && n <= exp10 + 1) {
      out += fmt::format("{:.0f}", magnitude);  // an integer: its exact digits
    } else if (exp10 >= 0) {
      out.append(digits, 0, static_cast<size_t>(exp10) + 1);
      out += '.';
      out.append(digits, static_cast<size_t>(exp10) + 1, std::string::npos);
    } else {
      out += "0.";
      out.append(static_cast<size_t>(-exp10 - 1), '0');
      out += digits;
    }
    return out;
  }
  out += digits[0];
  if (n > 1) {
    out += '.';
    out.append(digits, 1, std::string::npos);
  }
  out += exp10 < 0 ? "e-" : "e+";
  out += exponent;
  return out;
}

template <class T>
std::string Shortest(T value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const bool negative = std::signbit(value);
  const T magnitude = std::fabs(value);
  // {fmt} writes the shortest digits that read back exactly, in a layout of its own ("1e-05",
  // "123456790", "0.001"): take the digits and the decimal exponent out of it.
  const std::string text = fmt::format("{}", magnitude);
  const size_t e = text.find('e');
  const std::string_view mantissa = std::string_view(text).substr(0, e);
  int exp10 = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
  const size_t point = mantissa.find('.');
  const int integerDigits = static_cast<int>(point == std::string_view::npos ? mantissa.size() : point);
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return negative ? "-0" : "0";
  exp10 += integerDigits - static_cast<int>(first) - 1;
  digits.erase(0, first);
  digits.erase(digits.find_last_not_of('0') + 1);
  return Layout(magnitude, negative, digits, exp10);
}

// True when [first, last) spells infinity or NaN rather than digits.
bool IsWord(const char* first, const char* last) {
  if (first != last && *first == '-') ++first;
  return first != last && (*first == 'i' || *first == 'I' || *first == 'n' || *first == 'N');
}

// True when the digits before the exponent hold anything but zeros.
bool HasNonZeroDigit(const char* first, const char* last) {
  for (const char* p = first; p != last && *p != 'e' && *p != 'E'; ++p)
    if (*p >= '1' && *p <= '9') return true;
  return false;
}

template <class T>
FloatTextRead Read(const char* first, const char* last, T& out) {
  T value{};
  const auto r = fast_float::from_chars(first, last, value, fast_float::chars_format::general);
  if (r.ec != std::errc()) return {r.ptr, r.ec};
  // fast_float rounds what lies beyond the range to infinity or zero; the standard reader calls it
  // out of range and leaves the value alone.
  if (!IsWord(first, r.ptr) && (std::isinf(value) || (value == 0 && HasNonZeroDigit(first, r.ptr))))
    return {r.ptr, std::errc::result_out_of_range};
  out = value;
  return {r.ptr, std::errc()};
}

template <class T>
bool Parse(std::string_view text, T& out) {
  if (text.empty() || IsWord(text.data(), text.data() + text.size())) return false;
  // Digits, a point and an exponent only: fast_float reads nothing else from a leading digit, but
  // "0x1p3" would stop after the 0 and is refused below for not reaching the end.
  T value{};
  const FloatTextRead r = Read(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  out = value;
  return true;
}

}  // namespace

std::string ShortestText(float value) { return Shortest(value); }
std::string ShortestText(double value) { return Shortest(value); }

FloatTextRead ReadFloatText(const char* first, const char* last, double& out) { return Read(first, last, out); }
FloatTextRead ReadFloatText(const char* first, const char* last, float& out) { return Read(first, last, out); }

bool ParseDecimal(std::string_view text, double& out) { return Parse(text, out); }
bool ParseDecimal(std::string_view text, float& out) { return Parse(text, out); }

}  // namespace eng
