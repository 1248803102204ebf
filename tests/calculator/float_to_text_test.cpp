// SPDX-License-Identifier: MIT
#include "calculator/float_to_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace distbearing::calculator {
namespace {

TEST(FloatToText, GeneralFormatWithFifteenDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {250, "250"},
      {-250, "-250"},
      {90, "90"},
      {0.5, "0.5"},
      {1143.361125270793, "1143.36112527079"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {5e-5, "5E-5"},
      {-5e-5, "-5E-5"},
      {1.5e-10, "1.5E-10"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E15"},
      {1.25e20, "1.25E20"},
      {123456789012345.6, "123456789012346"},
      {0.99999999999999999, "1"},
      {9.9999999999999995, "10"},       // carry out of the first digit
      {9999999999999999.0, "1E16"},
      {0.00099999999999999995, "0.001"},
      {0.000099999999999999995, "0.0001"},  // the carry moves it to fixed form
      {1.7976931348623157e308, "1.79769313486232E308"},
      {4.9406564584124654e-324, "4.94065645841247E-324"},
      {2.2250738585072014e-308, "2.2250738585072E-308"},
      // The fixed form at each end of its exponents, written without a
      // branch on them: the longest fraction, 3 zeros and 15 digits; an
      // integer of 15 digits, and one of 14 with a fraction digit; an integer
      // padded with '0's; a value just above and just below 1.
      {0.000123456789012345, "0.000123456789012345"},
      {-0.000123456789012345, "-0.000123456789012345"},
      {123456789012345.0, "123456789012345"},
      {-12345678901234.5, "-12345678901234.5"},
      {1.5e14, "150000000000000"},
      {1.00000000000001, "1.00000000000001"},
      {0.999999999999999, "0.999999999999999"},
      {0.05, "0.05"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToText(c.value, "."), c.text) << c.text;
}

// The value is taken to 18 digits first and then to 15, a 16th digit of 5
// rounding up: when digits 16 to 18 round to "500" from below, the result
// is one unit above printf's single rounding.
TEST(FloatToText, RoundsTwiceThroughEighteenDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {16086.45587017045, "16086.4558701705"},    // exactly ...7044999811...
      {10808.24683280305, "10808.2468328031"},    // ...0304998334...
      {2018.509254722165, "2018.50925472217"},    // ...2164996564...
  };
  for (const auto& c : cases) {
    char once[32];
    std::snprintf(once, sizeof once, "%.15g", c.value);
    EXPECT_STRNE(once, c.text);
    EXPECT_EQ(FloatToText(c.value, "."), c.text);
  }
}

TEST(FloatToText, WritesTheGivenDecimalSeparator) {
  EXPECT_EQ(FloatToText(1143.361125270793, ","), "1143,36112527079");
  EXPECT_EQ(FloatToText(5e-5, ","), "5E-5");
  EXPECT_EQ(FloatToText(1.5e-10, ","), "1,5E-10");
  EXPECT_EQ(FloatToText(0.25, "\u066b"), "0\u066b25");
}

// WriteFloat writes whole groups of bytes past its text, and must stay
// within kMaxFloatTextLength and the separator's bytes: the longest forms
// (a sign, 15 digits and E15 or E-3 in fixed form, the scientific form)
// with separators of one and of two bytes.
TEST(FloatToText, WritesWithinItsRoom) {
  const double values[] = {-123456789012345.0, -99999999999999.9, -12345678901234.5,
                           -0.000123456789012345, -1.23456789012345e-308, -1.7976931348623157e308,
                           -1.23456789012345e15, -5e-5, -0.1, -1.5};
  for (const std::string separator : {".", "\u066b"}) {
    const std::size_t room = kMaxFloatTextLength + separator.size();
    for (const double value : values) {
      char buffer[128];
      std::memset(buffer, '#', sizeof buffer);
      char* const end = WriteFloat(buffer, value, separator);
      EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(end - buffer)), FloatToText(value, separator));
      for (std::size_t i = room; i < sizeof buffer; ++i)
        ASSERT_EQ(buffer[i], '#') << value << " wrote byte " << i;
    }
  }
}

// The number rule written out plainly, from the library's exact
// conversion to 18 digits: the fifteen digits with a sixteenth of 5 or more
// rounding up, trailing zeros dropped, fixed form for exponents E from -3
// to 15 (value = 0.d1d2... 10^E), otherwise d.dddEx.
std::string ModelText(double value, const std::string& separator) {
  if (value == 0) return "0";
  char text[40];
  char* const end =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 17)
          .ptr;
  std::string digits = std::string(1, text[0]) + std::string(text + 2, 17);
  int e = std::stoi(std::string(text + 20, end)) + 1;  // past "e"
  const bool up = digits[15] >= '5';
  digits.resize(15);
  if (up) {
    int i = 14;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      digits.pop_back();
      digits.insert(digits.begin(), '1');
      ++e;
    } else {
      ++digits[i];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = std::signbit(value) ? "-" : "";
  const int count = static_cast<int>(digits.size());
  if (e > 15 || e < -3) {
    out += digits[0];
    if (count > 1) out += separator + digits.substr(1);
    return out + "E" + std::to_string(e - 1);
  }
  if (e <= 0) return out + "0" + separator + std::string(-e, '0') + digits;
  if (count <= e) return out + digits + std::string(e - count, '0');
  return out + digits.substr(0, e) + separator + digits.substr(e);
}

// Random doubles of every exponent, and many more in the range the
// program shows (every length of integer and fraction part), with each
// kind of separator.
TEST(FloatToText, MatchesTheRuleWrittenOut) {
  std::mt19937_64 rng(43);
  for (int n = 0; n < 400000; ++n) {
    double value;
    if (n % 4 == 0) {
      do {
        value = std::bit_cast<double>(rng());
      } while (!std::isfinite(value));
    } else {
      const double scale = std::pow(10.0, static_cast<int>(rng() % 24) - 6);
      value = scale * std::ldexp(static_cast<double>(rng() >> 11), -53);
      if (rng() % 2 == 0) value = -value;
    }
    for (const std::string separator : {".", ",", "\u066b"}) {
      ASSERT_EQ(FloatToText(value, separator), ModelText(value, separator))
          << std::hexfloat << value;
    }
  }
}

}  // namespace
}  // namespace distbearing::calculator
