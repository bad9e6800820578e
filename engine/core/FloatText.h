#pragma once
// Floating-point numbers as text and back, the same on every platform and in every locale.
//
// Writing gives what std::to_chars(first, last, value) gives: the fewest characters that read back
// to exactly the same value ("0.1", "1e+20", "-0", "5e-324", "0.30000000000000004"), in fixed or
// scientific form, whichever is shorter, and "inf", "-inf", "nan" for the rest. Reading takes what
// std::from_chars takes in its general format. Both exist because the standard library of the web
// build has neither for floating-point types; {fmt} finds the digits and fast_float reads them.
#include <string>
#include <string_view>
#include <system_error>

namespace eng {

std::string ShortestText(float value);
std::string ShortestText(double value);

struct FloatTextRead {
  const char* ptr;  // one past the last character read
  std::errc ec;     // invalid_argument: no number; result_out_of_range: too large or too small
};

// The longest number at the start of [first, last), as std::from_chars reads it: an optional '-',
// decimal digits with an optional point and exponent, or "inf", "infinity", "nan", "nan(...)" in
// any case; no blanks, no '+', no hexadecimal. A number beyond the type's range, or one so small
// that it would read as zero, is result_out_of_range and leaves `out` alone.
FloatTextRead ReadFloatText(const char* first, const char* last, double& out);
FloatTextRead ReadFloatText(const char* first, const char* last, float& out);

// The whole of `text` as one finite decimal number ("12", "-0.5", ".5", "1.5e3", "1E-7"); false
// (and `out` untouched) for anything else: blanks, a '+' sign, hexadecimal, infinity, NaN, a
// number beyond the type's range or one that would read as zero although it is not.
bool ParseDecimal(std::string_view text, double& out);
bool ParseDecimal(std::string_view text, float& out);

}  // namespace eng
