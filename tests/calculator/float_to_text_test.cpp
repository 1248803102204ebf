// SPDX-License-Identifier: MIT
#include "calculator/float_to_text.h"

#include <gtest/gtest.h>

#include <cstdio>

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

}  // namespace
}  // namespace distbearing::calculator
