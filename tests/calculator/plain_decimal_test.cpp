// SPDX-License-Identifier: MIT
#include "calculator/plain_decimal.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace distbearing::calculator {
namespace {

// The common form read a byte at a time, as plainly as it can be written:
// what ReadPlain must give for every text and separator.
std::optional<PlainDecimal> Expected(std::string_view text, char separator) {
  PlainDecimal plain{0, 0, false};
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) plain.negative = text[i++] == '-';
  std::size_t count = 0;
  bool seenSeparator = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      plain.digits = plain.digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
      ++count;
      if (seenSeparator) ++plain.fraction;
    } else if (text[i] == separator && !seenSeparator) {
      seenSeparator = true;
    } else {
      return std::nullopt;
    }
  }
  if (count == 0 || count > kPlainDigits) return std::nullopt;
  return plain;
}

void ExpectRead(std::string_view text, char separator) {
  PlainDecimal plain{};
  const bool read = ReadPlain(text, std::string_view(&separator, 1), plain);
  const std::optional<PlainDecimal> expected = Expected(text, separator);
  ASSERT_EQ(read, expected.has_value()) << "'" << text << "' with '" << separator << "'";
  if (!read) return;
  EXPECT_EQ(plain.digits, expected->digits) << "'" << text << "'";
  EXPECT_EQ(plain.fraction, expected->fraction) << "'" << text << "'";
  EXPECT_EQ(plain.negative, expected->negative) << "'" << text << "'";
}

// Texts of up to 16 bytes after the sign are read sixteen bytes at once,
// loaded in three ways (1 to 3, 4 to 7 and 8 to 16 bytes); longer ones,
// up to 19 digits and the separator, twenty-four at once, the separator
// in any of the three words. Every count of digits from 1 to 21, with the
// separator at every place or none, each sign, and the digits drawn to
// include leading zeros and nines.
TEST(ReadPlain, EveryLengthAndEveryPlaceOfTheSeparator) {
  std::mt19937_64 rng(43);
  for (std::size_t count = 1; count <= 21; ++count) {
    for (int draw = 0; draw < 20; ++draw) {
      std::string digits;
      for (std::size_t i = 0; i < count; ++i) {
        const char pool[] = {'0', '9', static_cast<char>('0' + rng() % 10)};
        digits += pool[draw < 2 ? draw : rng() % 3];  // all zeros, all nines, then mixed
      }
      for (std::size_t at = 0; at <= count + 1; ++at) {
        const std::string body =
            at <= count ? digits.substr(0, at) + "." + digits.substr(at) : digits;
        for (const char* sign : {"", "-", "+"}) ExpectRead(sign + body, '.');
      }
    }
  }
  // The largest values of each way of reading.
  PlainDecimal plain{};
  ASSERT_TRUE(ReadPlain("9999999999999999", ".", plain));  // 16 bytes
  EXPECT_EQ(plain.digits, 9999999999999999u);
  ASSERT_TRUE(ReadPlain("-999999999999999.9", ".", plain));  // 16 after the sign
  EXPECT_EQ(plain.digits, 9999999999999999u);
  EXPECT_EQ(plain.fraction, 1u);
  ASSERT_TRUE(ReadPlain("9999999999999999999", ".", plain));  // 19 digits
  EXPECT_EQ(plain.digits, 9999999999999999999u);
  ASSERT_TRUE(ReadPlain(".9999999999999999999", ".", plain));
  EXPECT_EQ(plain.fraction, 19u);
  ASSERT_TRUE(ReadPlain("-999.9999999999999999", ".", plain));  // the separator in the first word
  EXPECT_EQ(plain.digits, 9999999999999999999u);
  EXPECT_EQ(plain.fraction, 16u);
  ASSERT_TRUE(ReadPlain("+00000000000000000.1", ".", plain));  // 17 bytes, leading zeros
  EXPECT_EQ(plain.digits, 1u);
  EXPECT_EQ(plain.fraction, 1u);
  EXPECT_FALSE(ReadPlain("10000000000000000000", ".", plain));  // 20 digits
  EXPECT_FALSE(ReadPlain("1000000000.0000000000", ".", plain));
}

// Every form that is not the common one, at every length the reading
// treats differently, goes to the general reading.
TEST(ReadPlain, RejectsEveryOtherForm) {
  const std::string sixteenSeparators(16, '.');
  const char* const rejected[] = {
      "", "-", "+", ".", "-.", "+.", "..", "1..", ".1.", "1.2.3", "--1", "+-1", "-+1", "1-", "1+",
      " 1", "1 ", "1 2", "\t1", "1e5", "1E5", "1e", "0x10", "inf", "nan", "1,5",
      "12345678.12345678.", "1234567.1234567.8", "1234567890123456789.0", ".12345678901234567890",
      "1234567890123456789\x01", sixteenSeparators.c_str(),
      // 17 to 20 bytes: two separators, in one word or across words, and
      // a byte that is neither digit nor separator in each word.
      "1.2345678901234567.", "1234.5678901234567.8", "12.3.45678901234567", "1234567890123456.7.",
      "x234567890123456789", "12345678x012345678", "1234567890123456x.9", "1234567890123456789x",
      "..................", "1234567890123-456.7",
  };
  PlainDecimal plain{};
  for (const char* text : rejected) EXPECT_FALSE(ReadPlain(text, ".", plain)) << "'" << text << "'";
  // A separator that the full rule reads otherwise, or longer than a byte.
  EXPECT_FALSE(ReadPlain("1 5", " ", plain));
  EXPECT_FALSE(ReadPlain("152", "5", plain));
  EXPECT_FALSE(ReadPlain("1\u066b5", "\u066b", plain));
  EXPECT_FALSE(ReadPlain("1.5", "", plain));
}

// Each byte value in each place of texts of every length up to 21 bytes
// (the bytes next to the digits, 0, 0x80 and above among them), and random
// texts over digits, separators, signs and such bytes, with separators of
// either kind and a byte above 0x7F: read as the plain reading does.
TEST(ReadPlain, AnyByteAnywhere) {
  for (std::size_t length = 1; length <= 21; ++length) {
    const std::string base = std::string(length / 2, '4') + "." + std::string(length - length / 2, '7');
    for (std::size_t at = 0; at < base.size(); ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string text = base;
        text[at] = static_cast<char>(byte);
        ExpectRead(text, '.');
      }
    }
  }
  static constexpr char kBytes[] = "0123456789012345678901234567890123456789..,,-+ e/:\x00\x01\x7f\x80\xb0\xff";
  constexpr std::string_view kAlphabet(kBytes, sizeof kBytes - 1);
  std::mt19937_64 rng(47);
  for (int n = 0; n < 300000; ++n) {
    const std::size_t length = rng() % 23;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += kAlphabet[rng() % kAlphabet.size()];
    for (const char separator : {'.', ',', '\xb0'}) ExpectRead(text, separator);
  }
}

}  // namespace
}  // namespace distbearing::calculator
