// Numbers as text: the shortest text that reads back exactly, written as the desktop's standard
// library writes it (the preference, JSON and XML files already on players' devices were written
// so), and read with the standard reader's rules.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/core/FloatText.h"

using namespace eng;

namespace {

// Copying the bytes reinterprets a bit pattern without breaking the aliasing rules. Both types
// must have the same size, since sizeof t bytes are read from b.
template <class T, class Bits>
T FromBits(Bits b) {
  T t;
  std::memcpy(&t, &b, sizeof t);
  return t;
}

// Stricter than ==, which treats 0 and -0 as equal; here a lost sign of zero is a difference.
template <class T>
bool SameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// What the desktop's std::to_chars writes.
template <class T>
std::string Reference(T v) {
  // The longest shortest form of a double, such as "-2.2250738585072014e-308", has 24 characters,
  // so 64 always suffice. std::to_chars writes no terminating zero, so the string is built from
  // the two pointers.
  char buffer[64];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// Uses EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
// return one. The whole text must be consumed, not just a readable beginning.
template <class T>
T ReadBack(const std::string& text) {
  T out{};
  const FloatTextRead r = ReadFloatText(text.data(), text.data() + text.size(), out);
  EXPECT_EQ(r.ec, std::errc()) << text;
  EXPECT_EQ(r.ptr, text.data() + text.size()) << text;
  return out;
}

}  // namespace

TEST(FloatText, WritesTheShortestTextInTheStandardLayout) {
  using F = std::numeric_limits<float>;
  using D = std::numeric_limits<double>;
  // The layout is whichever of fixed and exponent form is shorter, and fixed on a tie: 1000 beats
  // 1e+03 and 0.001 ties with 1e-03, but 1e+05 beats 100000. The exponent has at least two digits.
  const std::pair<float, const char*> floats[] = {
      {0.1f, "0.1"},           {0.3f, "0.3"},           {-0.f, "-0"},
      {0.f, "0"},              {1.f, "1"},              {-2.5f, "-2.5"},
      {1000.f, "1000"},        {1e5f, "1e+05"},         {1e10f, "1e+10"},
      {123456789.f, "123456792"},  // as long as "123456790", and exact
      {16777216.f, "16777216"}, {1e-5f, "1e-05"},       {0.001f, "0.001"},
      {F::max(), "3.4028235e+38"}, {F::lowest(), "-3.4028235e+38"},
      {F::min(), "1.1754944e-38"}, {F::denorm_min(), "1e-45"},
      {F::infinity(), "inf"},  {-F::infinity(), "-inf"}, {F::quiet_NaN(), "nan"},
  };
  for (auto [value, text] : floats) EXPECT_EQ(ShortestText(value), text) << text;
  // 9007199254740993 is 2^53 + 1, which a double can't hold, so the literal itself already becomes
  // ...992. The float 0.1f widened to double needs 17 digits, because it is no longer the double
  // nearest to 0.1.
  const std::pair<double, const char*> doubles[] = {
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},  // 17 digits
      {1.0 / 3, "0.3333333333333333"},
      {-0.0, "-0"},
      {1e22, "1e+22"},
      {123456789012345680.0, "123456789012345680"},
      {9007199254740993.0, "9007199254740992"},
      {D::max(), "1.7976931348623157e+308"},
      {D::min(), "2.2250738585072014e-308"},
      {D::denorm_min(), "5e-324"},
      {static_cast<double>(0.1f), "0.10000000149011612"},
      {-D::infinity(), "-inf"},
  };
  for (auto [value, text] : doubles) EXPECT_EQ(ShortestText(value), text) << text;
}

// Byte for byte what std::to_chars writes, and exactly the same value when read back, across
// every kind of float: random bit patterns (denormals, huge, tiny), integers, short decimals and
// the neighbours of powers of ten.
TEST(FloatText, MatchesTheStandardWriterAndReadsBackExactly) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 random(7);
  // Mismatches are all counted but just the first ten are printed, so a broken writer does not
  // flood the output with hundreds of thousands of lines. The total is checked at the end.
  int mismatches = 0;
  auto check = [&](auto value) {
    using T = decltype(value);
    // Random bits also give infinities and NaNs. They are skipped here because a NaN need not read
    // back with the same bits; their texts are checked in the test above.
    if (!std::isfinite(value)) return;
    const std::string text = ShortestText(value);
    if (text != Reference(value) && ++mismatches <= 10)
      ADD_FAILURE() << "wrote " << text << " for " << Reference(value);
    if (!SameBits(ReadBack<T>(text), value) && ++mismatches <= 10) ADD_FAILURE() << text << " reads back otherwise";
  };
  for (int i = 0; i < 200000; ++i) {
    check(FromBits<float>(static_cast<uint32_t>(random())));
    check(FromBits<double>(static_cast<uint64_t>(random())));
  }
  // 0x00800000 is the smallest normal float, so this range covers the denormals and runs a little
  // past the border. The step of 97 keeps it under a hundred thousand values.
  for (uint32_t bits = 0; bits < 0x00900000u; bits += 97) check(FromBits<float>(bits));  // denormals up
  for (int i = -1000; i < 100000; i += 7) {
    check(static_cast<float>(i));
    check(static_cast<double>(i) * 1e12);
    check(static_cast<float>(i) / 1000);
    check(static_cast<double>(i) / 1000);
  }
  // The range deliberately overshoots at both ends: 10^-325 becomes 0, whose upper neighbour is
  // the smallest denormal, and 10^309 becomes infinity, which check skips while its lower
  // neighbour is the largest double.
  for (int e = -325; e < 310; ++e) {
    const double p = std::pow(10.0, e);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY)}) {
      check(v);
      // Converting a double beyond the float range is undefined, so the value is capped below the
      // largest float, about 3.4e38, first.
      check(static_cast<float>(std::fmin(v, 3e38)));
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(FloatText, ReadsWhatTheStandardReaderReads) {
  struct Case {
    const char* text;
    std::errc ec;
    int used;      // characters read
    double value;  // when read
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The smallest double is about 4.94e-324. The text 4e-324 rounds up to it and is read, while
  // 2e-324 lies below half of it, would round to zero and is out of range. An out-of-range number
  // is still consumed to its end; an invalid one consumes nothing.
  const Case cases[] = {
      {"1.5", std::errc(), 3, 1.5},
      {"-0.25e2", std::errc(), 7, -25},
      {".5", std::errc(), 2, 0.5},
      {"1.", std::errc(), 2, 1},
      {"1E5", std::errc(), 3, 1e5},
      {"1e", std::errc(), 1, 1},  // the exponent needs digits: the number ends before it
      {"1e+", std::errc(), 1, 1},
      {"0x1p3", std::errc(), 1, 0},  // no hexadecimal: "0" and then a letter
      {"1,5", std::errc(), 1, 1},    // the point is a point in every locale
      {"12 ", std::errc(), 2, 12},
      {"inf", std::errc(), 3, inf},
      {"-Infinity", std::errc(), 9, -inf},
      {"4e-324", std::errc(), 6, 4.9406564584124654e-324},
      {"0.30000000000000004", std::errc(), 19, 0.30000000000000004},
      {"1e400", std::errc::result_out_of_range, 5, 0},
      {"1e-400", std::errc::result_out_of_range, 6, 0},
      {"-2e-324", std::errc::result_out_of_range, 7, 0},
      {" 1", std::errc::invalid_argument, 0, 0},
      {"+1", std::errc::invalid_argument, 0, 0},
      {"", std::errc::invalid_argument, 0, 0},
      {"-", std::errc::invalid_argument, 0, 0},
      {"e5", std::errc::invalid_argument, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    // A value that occurs in no case, so the check below can tell that a failed read left the
    // output untouched.
    double out = -7;
    const FloatTextRead r = ReadFloatText(text.data(), text.data() + text.size(), out);
    EXPECT_EQ(r.ec, c.ec);
    EXPECT_EQ(r.ptr - text.data(), c.used);
    if (c.ec == std::errc()) EXPECT_TRUE(SameBits(out, c.value)) << out;
    else EXPECT_EQ(out, -7) << "left alone";
    // The table is held against the standard library as well, so a wrong expectation in it can't
    // pass unnoticed.
    double reference = -7;
    const auto s = std::from_chars(text.data(), text.data() + text.size(), reference);
    EXPECT_EQ(s.ec, r.ec) << "as std::from_chars";
    EXPECT_EQ(s.ptr, r.ptr) << "as std::from_chars";
  }
  double nan = 0;
  const std::string word = "nan(1)x";
  // The parenthesised part belongs to the NaN, so six characters are read and the "x" is left.
  EXPECT_EQ(ReadFloatText(word.data(), word.data() + word.size(), nan).ptr, word.data() + 6);
  EXPECT_TRUE(std::isnan(nan));
  // Floats have their own range.
  for (const char* text : {"3.5e38", "1e-46"}) {
    float f = -7;
    EXPECT_EQ(ReadFloatText(text, text + std::strlen(text), f).ec, std::errc::result_out_of_range) << text;
    EXPECT_EQ(f, -7);
  }
  float denormal = 0;
  const char* tiny = "1e-45";
  // Begin and end are the same pointer: the reader has to respect the end it is given and not look
  // at the characters that follow in memory.
  EXPECT_EQ(ReadFloatText(tiny, tiny, denormal).ec, std::errc::invalid_argument) << "an empty range";
  EXPECT_EQ(ReadFloatText(tiny, tiny + 5, denormal).ec, std::errc());
  EXPECT_EQ(denormal, std::numeric_limits<float>::denorm_min());
}

// Where ReadFloatText stops at the first character that doesn't fit and reports success,
// ParseDecimal refuses the whole text. "1e" is read there as 1 with the "e" left over, and is
// rejected here, as are infinities and NaN.
TEST(FloatText, ParseDecimalTakesOnlyAWholeFiniteDecimalNumber) {
  const std::pair<const char*, double> accepted[] = {
      {"12", 12}, {"-0.5", -0.5}, {".5", 0.5}, {"1.", 1}, {"1.5e3", 1500}, {"1E-7", 1e-7}, {"-0", -0.0},
      {"00012", 12}, {"0.30000000000000004", 0.30000000000000004}, {"5e-324", 4.9406564584124654e-324},
  };
  for (auto [text, value] : accepted) {
    double out = -7;
    EXPECT_TRUE(ParseDecimal(text, out)) << text;
    EXPECT_TRUE(SameBits(out, value)) << text << " read " << out;
  }
  for (const char* text : {"", "-", ".", "1e", "1e+", "nan", "NaN", "inf", "-inf", "infinity", " 1", "1 ", "+1",
                           "0x1p3", "0x10", "1,5", "1e400", "1e-400", "1.5.2", "--1", "1e5x"}) {
    // Both overloads are tried on each refused text, and both outputs must keep the -7.
    double out = -7;
    float f = -7;
    EXPECT_FALSE(ParseDecimal(text, out)) << text;
    EXPECT_FALSE(ParseDecimal(text, f)) << text;
    EXPECT_EQ(out, -7) << text;
    EXPECT_EQ(f, -7) << text;
  }
  float f = 0;
  // The number is a valid double, so the refusal shows that the range of the output type decides.
  EXPECT_FALSE(ParseDecimal("3.5e38", f)) << "beyond a float";
  EXPECT_TRUE(ParseDecimal("3.4028235e38", f));
  EXPECT_EQ(f, std::numeric_limits<float>::max());
  EXPECT_TRUE(ParseDecimal("0.1", f));
  EXPECT_EQ(f, 0.1f);
}
