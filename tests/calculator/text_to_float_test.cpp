// SPDX-License-Identifier: MIT
#include "calculator/text_to_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "calculator/convert_error.h"
#include "geodesy/float_error.h"

namespace distbearing::calculator {
namespace {

void ExpectSameDouble(double actual, double expected, const std::string& text) {
  EXPECT_EQ(actual, expected) << "'" << text << "'";
  EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << "'" << text << "'";
}

TEST(TextToFloat, AcceptsTheGrammar) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"140.3765", 140.3765},
      {"-25.3", -25.3},
      {"  7  ", 7},
      {"+5", 5},
      {".5", 0.5},
      {"5.", 5},
      {".", 0},
      {"-.", -0.0},
      {"-0", -0.0},
      {"-0.0", -0.0},
      {"-0e3", -0.0},
      {"1e3", 1000},
      {"1E+3", 1000},
      {"1e-3", 0.001},
      {"2.5e", 2.5},     // no exponent digits: exponent 0
      {"2.5E-", 2.5},
      {".e5", 0},
      {"0012.50", 12.5},
      {"1e-400", 0},     // below the double range: stored as 0
      {"-1e-4999", -0.0},  // below the extended range: 0
  };
  for (const auto& c : cases) {
    ExpectSameDouble(TextToFloat(c.text, "."), c.expected, c.text);
  }
}

// The digits are read as one integer and scaled at extended precision, then
// rounded to double: that double rounding differs from reading the text
// straight to double (strtod) for these texts.
TEST(TextToFloat, RoundsThroughExtendedPrecision) {
  const struct {
    const char* text;
    double expected;  // what the text gives; strtod gives the other neighbour
    double direct;
  } cases[] = {
      {"42.28290736780198600", 42.28290736780198, 42.28290736780199},
      {"75.85013961110646363", 75.85013961110647, 75.85013961110646},
      {"158.7513603916796825", 158.75136039167967, 158.7513603916797},
      {"9007199254740993.0001", 9007199254740992.0, 9007199254740994.0},
      // 17 significant digits, as programs write every bit of a double.
      {"75.058152272079802", 75.058152272079809, 75.058152272079795},
      {"-1973574445.2098490", -1973574445.2098489, -1973574445.2098491},
      {"8628.8762108961173", 8628.8762108961164, 8628.8762108961182},
      // Short texts, of the common form.
      {"37.871143", 37.871143000000004, 37.871143},
      {"-28.8039790", -28.803978999999998, -28.803979},
      {"171.13999102983", 171.13999102983001, 171.13999102983},
      {"7792208.24273790", 7792208.2427379005, 7792208.2427379},
  };
  for (const auto& c : cases) {
    EXPECT_NE(c.expected, c.direct);
    EXPECT_EQ(std::strtod(c.text, nullptr), c.direct) << c.text;
    ExpectSameDouble(TextToFloat(c.text, "."), c.expected, c.text);
  }
}

TEST(TextToFloat, RejectsEverythingElse) {
  const char* const invalid[] = {
      "",      " ",     "-",     "+",      "e5",    "E",     "1 2",   "\t1",
      "1\t",   "1,5",   "--1",   "+-1",    "1.2.3", "0x10",  "1e5x",  "abc",
      "1e+-2", "1..",   "inf",   "nan",    "1e5000",  // fourth exponent digit left unread
      "1e50000", "1e4999",  // 10^4999 is beyond the extended range
  };
  for (const char* text : invalid) {
    try {
      TextToFloat(text, ".");
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid floating point value");
    }
  }
}

TEST(TextToFloat, ValuesBeyondTheDoubleRangeOverflowWhenStored) {
  for (const char* text : {"1e400", "1e500", "-1e500", "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497792"}) {
    EXPECT_TRUE(ReadExtended(text, ".").has_value()) << text;
    EXPECT_THROW(TextToFloat(text, "."), EOverflow) << text;
  }
  // Just above the largest double, but rounding down to it.
  EXPECT_EQ(TextToFloat("1.7976931348623158e308", "."), 1.7976931348623157e308);
}

TEST(TextToFloat, UsesTheGivenDecimalSeparator) {
  EXPECT_EQ(TextToFloat("140,3765", ","), 140.3765);
  EXPECT_EQ(TextToFloat(",5e1", ","), 5);
  EXPECT_THROW(TextToFloat("140.3765", ","), EConvertError);
  EXPECT_EQ(TextToFloat("1\u066b5", "\u066b"), 1.5);  // a two-byte separator
  EXPECT_THROW(TextToFloat("1\xd9", "\u066b"), EConvertError);
}

// Separators that are also characters of the grammar: the digits are read
// first, spaces around the number are skipped, a leading "-" is the sign.
TEST(TextToFloat, SeparatorsThatTheGrammarAlsoUses) {
  const struct {
    const char* text;
    const char* separator;
    double expected;
  } cases[] = {
      {"152", "5", 152},   {"15", "5", 15},      {" 5", " ", 5},      {"1 5", " ", 1.5},
      {"-1 5 ", " ", -1.5}, {"--5", "-", -0.5},  {"5-2", "-", 5.2},   {"1e5", "e", 1.5},
      {"+e5", "e", 0.5},   {"1e5e1", "e", 15},
  };
  for (const auto& c : cases) {
    ExpectSameDouble(TextToFloat(c.text, c.separator), c.expected,
                     std::string(c.text) + "' with '" + c.separator);
  }
}

TEST(TextToFloat, LongTextsAreReadWhole) {
  const std::string zeros(1'000'000, '0');
  EXPECT_EQ(TextToFloat("0." + zeros + "1e999", "."), 0);
  EXPECT_EQ(TextToFloat(zeros + "12.5", "."), 12.5);
  EXPECT_EQ(TextToFloat("12.5" + std::string(4000, '0'), "."), 12.5);
  // The digits are one integer at extended precision: beyond its range the
  // text is not a number, however many of them are zeros.
  EXPECT_THROW(TextToFloat("12.5" + zeros, "."), EConvertError);
  EXPECT_EQ(TextToFloat("1" + std::string(400, '0') + "e-400", "."), 1);
  EXPECT_THROW(TextToFloat(zeros + "x", "."), EConvertError);
}

// Plain texts (sign, digits, separator, digits) of up to 19 digits take a
// one-pass reading; the same text with an exponent or surrounding spaces
// takes the general one. Both must give the same extended value, bit for
// bit, and the same double, for every length and position of the
// separator.
TEST(ReadExtended, PlainTextsReadAsTheGeneralForm) {
  std::mt19937_64 rng(31);
  for (int n = 0; n < 200000; ++n) {
    const int count = 1 + static_cast<int>(rng() % 20);
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + rng() % 10);
    const std::size_t point = rng() % (digits.size() + 2);
    std::string text = point <= digits.size() ? digits.substr(0, point) + "," + digits.substr(point)
                                              : digits;
    if (rng() % 2 == 0) text = (rng() % 2 == 0 ? "-" : "+") + text;
    const std::optional<Extended> plain = ReadExtended(text, ",");
    for (const std::string& general : {text + "e0", " " + text, text + "E+0 "}) {
      const std::optional<Extended> expected = ReadExtended(general, ",");
      ASSERT_EQ(plain.has_value(), expected.has_value()) << "'" << text << "'";
      if (plain) {
        ASSERT_EQ(std::memcmp(&*plain, &*expected, 10), 0) << "'" << text << "'";
        ASSERT_EQ(std::bit_cast<std::uint64_t>(TextToFloat(text, ",")),
                  std::bit_cast<std::uint64_t>(TextToFloat(general, ",")))
            << "'" << text << "'";
      }
    }
  }
}

// Any text of up to 22 bytes drawn from digits, separators, signs and a
// few other bytes reads as the same text after a leading space, which the
// rule skips and which keeps it off the plain reading: the plain reading
// takes exactly the texts it should (one separator at most, no other byte,
// at every position of every length) and gives their value.
TEST(ReadExtended, AnyShortTextReadsAsWithALeadingSpace) {
  constexpr std::string_view kAlphabet = "0123456789012345678901234567890123456789,,..-+eE x\xB0";
  std::mt19937_64 rng(37);
  for (int n = 0; n < 300000; ++n) {
    const std::size_t length = 1 + rng() % 22;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += kAlphabet[rng() % kAlphabet.size()];
    for (const std::string_view separator : {",", "."}) {
      const std::optional<Extended> value = ReadExtended(text, separator);
      const std::optional<Extended> expected = ReadExtended(" " + text, separator);
      ASSERT_EQ(value.has_value(), expected.has_value()) << "'" << text << "'";
      if (value) {
        ASSERT_EQ(std::memcmp(&*value, &*expected, 10), 0) << "'" << text << "'";
      }
    }
  }
}

}  // namespace
}  // namespace distbearing::calculator
