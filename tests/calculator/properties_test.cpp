// SPDX-License-Identifier: MIT
// Properties of the two text rules over many random inputs: the
// number-to-text rule's output reads back within its rounding, and the
// text-to-number rule accepts exactly the texts of its grammar.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
// g++ 12 with the sanitizers enabled warns of maybe-uninitialized members
// inside <regex>'s own automaton code (a false positive of its flow analysis
// there); the warning stays on for the code of this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#else
#include <regex>
#endif
#include <string>
#include <string_view>

#include "calculator/float_to_text.h"
#include "calculator/text_to_float.h"
#include "geodesy/float_error.h"
#include "tests/extended_constants.h"

namespace distbearing::calculator {
namespace {

// A fixed seed: a failure is reproduced by rerunning the test.
constexpr std::uint64_t kSeed = 20240517;

// ---------------------------------------------------------------------------
// Number to text and back.
//
// Let 10^(E-1) <= |x| < 10^E. Writing x takes its exact value to 18
// significant digits (error at most 0.5 * 10^(E-18)) and that to 15 digits
// with the 16th digit rounding half up (error at most 0.5 * 10^(E-15); when
// the 18-digit value is already 10^E the second step is exact). So the
// decimal D in the text satisfies
//   |x - D| <= 0.5 * 10^(E-15) + 0.5 * 10^(E-18).
// Reading D back forms its digits as an integer below 10^15, exact in the
// 64-bit mantissa, and scales it by a power of ten: the power and the product
// or quotient are each rounded once to 64 bits, so the extended value v has
//   |v - D| <= 2^-63 * |D| * (1 + 2^-64) < 2^-62 * 10^E,
// and storing v rounds it to the nearest double y:
//   |y - v| <= ulp(y) / 2,
// ulp(y) being the spacing of doubles at y (2^-1074 below the normal range;
// v lies in y's binade or just below a power of two that y rounds up to, so
// ulp(v) <= ulp(y)). Altogether
//   |x - y| <= 0.5 * 10^(E-15) + 0.5 * 10^(E-18) + 2^-62 * 10^E + ulp(y) / 2.
// The last two terms matter only against the 18-digit slack: ulp(y) / 2 is
// at most 1.2e-16 |x|, while 0.5 * 10^(E-18) is at least 5e-19 |x|.
//
// The one exception: the doubles that round to 1.79769313486232E308 are
// written as a value beyond the double range, which overflows when read back.

// The decimal exponent E with 10^(E-1) <= |x| < 10^E.
int DecimalExponent(double x) {
  const long double magnitude = std::fabs(static_cast<long double>(x));
  int e = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  while (std::pow(10.0L, e - 1) > magnitude) --e;
  while (std::pow(10.0L, e) <= magnitude) ++e;
  return e;
}

long double ReadBackBound(double x, double y) {
  const int e = DecimalExponent(x);
  const long double unit = std::pow(10.0L, e - 15);
  const double ay = std::fabs(y);
  const long double ulp = std::nextafter(ay, INFINITY) - ay;
  const long double bound = 0.5L * unit + 0.5L * unit / 1000 +
                            std::ldexp(std::pow(10.0L, e), -62) + ulp / 2;
  // Room for the rounding in computing the bound itself (a few units in
  // the 64th bit).
  return bound * (1 + std::ldexp(1.0L, -60));
}

constexpr std::string_view kOverflowingText = "1.79769313486232E308";

// Random finite doubles: every bit pattern equally likely (so every binade,
// both signs), and one draw in eight a subnormal.
class RandomDoubles {
 public:
  explicit RandomDoubles(std::uint64_t seed) : bits_(seed) {}
  double Next() {
    for (;;) {
      std::uint64_t pattern = bits_();
      if (++count_ % 8 == 0) pattern &= ~(std::uint64_t{0x7ff} << 52);
      const double x = std::bit_cast<double>(pattern);
      if (std::isfinite(x)) return x;
    }
  }

 private:
  std::mt19937_64 bits_;
  std::uint64_t count_ = 0;
};

TEST(NumberTextProperties, WrittenNumbersReadBackWithinTheirRounding) {
  constexpr int kDraws = 200'000;
  const std::string_view separators[] = {".", ",", "\u066b"};
  RandomDoubles doubles(kSeed);
  int failures = 0;
  for (int i = 0; i < kDraws && failures < 10; ++i) {
    const double x = doubles.Next();
    const std::string_view separator = separators[i % 3];
    const std::string text = FloatToText(x, separator);
    if (x == 0) {
      EXPECT_EQ(text, "0");
      continue;
    }
    if (std::string_view(text).ends_with(kOverflowingText.substr(1))) continue;
    const double y = TextToFloat(text, separator);
    const long double error = std::fabs(static_cast<long double>(x) - y);
    if (error > ReadBackBound(x, y) || std::signbit(x) != std::signbit(y)) {
      ++failures;
      ADD_FAILURE() << std::hexfloat << x << " written " << text << " read back as " << y;
    }
  }
}

TEST(NumberTextProperties, TheReadBackBoundIsTight) {
  // The bound is not loose: over many draws the largest error comes close to
  // it, and the largest error without the reading terms (the decimal's own
  // rounding, |x - D| with D the read-back value before storing) comes close
  // to half a unit in the 15th digit.
  RandomDoubles doubles(kSeed + 1);
  long double largestShare = 0;
  long double largestDecimalError = 0;
  for (int i = 0; i < 60'000; ++i) {
    const double x = doubles.Next();
    if (!std::isnormal(x)) continue;
    const std::string text = FloatToText(x, ".");
    if (text.ends_with(kOverflowingText.substr(1))) continue;
    const double y = TextToFloat(text, ".");
    const long double error = std::fabs(static_cast<long double>(x) - y);
    largestShare = std::max(largestShare, error / ReadBackBound(x, y));
    const long double unit = std::pow(10.0L, DecimalExponent(x) - 15);
    const long double decimal = math::test::ToLongDouble(*ReadExtended(text, "."));
    largestDecimalError =
        std::max(largestDecimalError, std::fabs(static_cast<long double>(x) - decimal) / unit);
  }
  EXPECT_GT(largestShare, 0.9L);
  EXPECT_GT(largestDecimalError, 0.499L);
  EXPECT_LE(largestDecimalError, 0.5005L + 1e-6L);
}

TEST(NumberTextProperties, TheLargestDoublesOverflowWhenReadBack) {
  // Walk down from the largest double: those written as 1.79769313486232E308
  // lie beyond the double range when read back; the first double below them
  // reads back within its rounding.
  double x = DBL_MAX;
  int overflowing = 0;
  for (; FloatToText(x, ".") == kOverflowingText; x = std::nextafter(x, 0.0)) {
    EXPECT_THROW(TextToFloat(kOverflowingText, "."), EOverflow);
    EXPECT_THROW(TextToFloat(FloatToText(-x, "."), "."), EOverflow);
    ++overflowing;
  }
  EXPECT_GT(overflowing, 0);
  EXPECT_EQ(FloatToText(x, "."), "1.79769313486231E308");
  const double y = TextToFloat(FloatToText(x, "."), ".");
  EXPECT_LE(std::fabs(static_cast<long double>(x) - y), ReadBackBound(x, y));
}

// ---------------------------------------------------------------------------
// Text to number against its grammar.
//
// The grammar as a regular expression, for a separator S:
//   ^ *[+-]?(D+(S D*)?|S D*)([eE][+-]?D*)? *$     (D a decimal digit)
// On top of the grammar two rules that no regular expression states:
// - exponent digits are read only while the exponent so far is below 500:
//   leading zeros always are, then up to three more digits, and a fourth
//   only when the first three make less than 500; a digit left unread makes
//   the text invalid;
// - a value beyond the extended range (about 1.19E4932) is invalid; one
//   below it reads as zero. The digits alone, taken as an integer, must fit
//   that range too.
// The model below decides both from the pieces the expression captures;
// texts whose value lies between 1E4932 and 1E4933, where the exact limit
// decides, are left out of the comparison.

std::string EscapedForRegex(std::string_view separator) {
  std::string out;
  for (const char c : separator) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

class GrammarModel {
 public:
  explicit GrammarModel(std::string_view separator)
      : pattern_("^ *[+-]?(?:([0-9]+)(?:" + EscapedForRegex(separator) + "([0-9]*))?|" +
                 EscapedForRegex(separator) + "([0-9]*))(?:[eE]([+-]?)([0-9]*))? *$") {}

  // Whether the text is a number, or nullopt when only the exact extended
  // limit decides.
  std::optional<bool> Accepts(const std::string& text) const {
    std::smatch m;
    if (!std::regex_match(text, m, pattern_)) return false;
    const std::string integer = m[1].str();
    const std::string fraction = m[1].matched ? m[2].str() : m[3].str();
    const bool negativeExponent = m[4].str() == "-";
    const std::string exponentDigits = m[5].str();

    const std::string exponent = WithoutLeadingZeros(exponentDigits);
    if (exponent.size() > 4) return false;
    if (exponent.size() == 4 && exponent.substr(0, 3) >= "500") return false;
    const int exponentValue =
        (exponent.empty() ? 0 : std::stoi(exponent)) * (negativeExponent ? -1 : 1);

    const std::string digits = WithoutLeadingZeros(integer + fraction);
    if (digits.empty()) return true;  // zero, whatever its exponent
    if (digits.size() > 4933) return false;
    // value in [10^order, 10^(order+1))
    const long order = static_cast<long>(digits.size()) - 1 -
                       static_cast<long>(fraction.size()) + exponentValue;
    if (order == 4932 || digits.size() == 4933) return std::nullopt;
    return order < 4932;
  }

 private:
  static std::string WithoutLeadingZeros(const std::string& s) {
    const std::size_t first = s.find_first_not_of('0');
    return first == std::string::npos ? std::string() : s.substr(first);
  }

  std::regex pattern_;
};

constexpr std::string_view kAlphabet = " +-.,eE0123456789x\t";

class TextSource {
 public:
  explicit TextSource(std::uint64_t seed) : random_(seed) {}

  // A string of 0 to 12 characters of the alphabet.
  std::string RandomText() {
    std::string text(Below(13), ' ');
    for (char& c : text) c = RandomCharacter();
    return text;
  }

  // A number of the grammar written with `separator`, small exponents only,
  // then changed in one to three places: a character inserted, removed or
  // replaced.
  std::string MutatedNumber(std::string_view separator) {
    std::string text = ValidNumber(separator);
    for (int n = 1 + static_cast<int>(Below(3)); n > 0; --n) {
      const std::size_t at = Below(text.size() + 1);
      switch (Below(3)) {
        case 0:
          text.insert(at, 1, RandomCharacter());
          break;
        case 1:
          if (at < text.size()) text.erase(at, 1);
          break;
        default:
          if (at < text.size()) text[at] = RandomCharacter();
          break;
      }
    }
    return text;
  }

  std::string ValidNumber(std::string_view separator) {
    std::string text(Below(3), ' ');
    if (Below(3) == 0) text += Below(2) ? '-' : '+';
    const std::size_t integerDigits = Below(5);
    text += Digits(integerDigits);
    if (integerDigits == 0 || Below(2)) text.append(separator).append(Digits(Below(5)));
    if (Below(2)) {
      text += Below(2) ? 'e' : 'E';
      if (Below(2)) text += Below(2) ? '-' : '+';
      text += Digits(Below(4));
    }
    text.append(Below(3), ' ');
    return text;
  }

 private:
  std::size_t Below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }
  char RandomCharacter() { return kAlphabet[Below(kAlphabet.size())]; }
  std::string Digits(std::size_t n) {
    std::string digits(n, '0');
    for (char& c : digits) c = static_cast<char>('0' + Below(10));
    return digits;
  }

  std::mt19937_64 random_;
};

struct Tally {
  int accepted = 0;
  int rejected = 0;
  int mismatches = 0;
};

void Compare(const GrammarModel& model, const std::string& text, std::string_view separator,
             Tally& tally) {
  const std::optional<bool> expected = model.Accepts(text);
  if (!expected) return;
  const bool accepted = ReadExtended(text, separator).has_value();
  (accepted ? tally.accepted : tally.rejected)++;
  if (accepted != *expected && ++tally.mismatches <= 10) {
    ADD_FAILURE() << "'" << text << "' with separator '" << separator << "': "
                  << (accepted ? "accepted" : "rejected") << ", the grammar says otherwise";
  }
}

TEST(NumberTextProperties, AcceptsExactlyTheGrammar) {
  for (const std::string_view separator : {".", ","}) {
    const GrammarModel model(separator);
    TextSource source(kSeed);
    Tally random, mutated;
    for (int i = 0; i < 60'000; ++i) {
      Compare(model, source.RandomText(), separator, random);
      Compare(model, source.MutatedNumber(separator), separator, mutated);
    }
    // Both sources reach both sides of the grammar, so the comparison is
    // not one-sided.
    EXPECT_GT(random.accepted, 500) << separator;
    EXPECT_GT(random.rejected, 500) << separator;
    EXPECT_GT(mutated.accepted, 5'000) << separator;
    EXPECT_GT(mutated.rejected, 5'000) << separator;
  }
}

TEST(NumberTextProperties, TheModelDecidesTheExponentAndRangeRules) {
  // The rules beyond the regular expression, on the texts that show them.
  const GrammarModel model(".");
  const struct {
    const char* text;
    std::optional<bool> accepted;
  } cases[] = {
      {"1e499", true},      {"1e4999", false},  // 4999 is read, then too large
      {"1e5000", false},    {"1e00000499", true},   {"1e-4999", true},
      {"0e99999", false},   {"0e4999", true},   {"1e4931", true},
      {"1e4932", std::nullopt}, {"99e4931", std::nullopt}, {"1e4933", false},
      {"0.001e4934", true}, {"100e4930", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model.Accepts(c.text), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(ReadExtended(c.text, ".").has_value(), *c.accepted) << c.text;
    }
  }
}

}  // namespace
}  // namespace distbearing::calculator
