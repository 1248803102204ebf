// SPDX-License-Identifier: MIT
// The software extended type against the x87 unit, bit for bit, on special
// values, random bit patterns and operands chosen for the hard roundings:
// close exponents (cancellation), exact ties, results near underflow and
// overflow. DISTBEARING_SOFT_EXTENDED_SAMPLES sets the number of random
// operands per case (default 200000).

#include "math/soft_extended.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/math/x87_reference.h"

namespace distbearing::math {
namespace {

namespace x87 = x87_reference;
using Random = std::mt19937_64;

int SampleCount() {
  const char* text = std::getenv("DISTBEARING_SOFT_EXTENDED_SAMPLES");
  return text != nullptr ? std::atoi(text) : 200000;
}

std::string Hex(SoftExtended x) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016llx", x.SignExponent(),
                static_cast<unsigned long long>(x.Mantissa()));
  return text;
}

bool Same(SoftExtended a, SoftExtended b) {
  return a.Mantissa() == b.Mantissa() && a.SignExponent() == b.SignExponent();
}

SoftExtended Fields(std::uint64_t mantissa, unsigned field) {
  return SoftExtended::FromFields(mantissa, static_cast<std::uint16_t>(field));
}

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// Every class of bit pattern: zeros, subnormals, pseudo-subnormals, the
// normal range's ends, infinities, quiet and signalling NaNs, the
// indefinite and the unsupported formats, with both signs.
std::vector<SoftExtended> SpecialValues() {
  const std::vector<std::pair<std::uint64_t, unsigned>> magnitudes = {
      {0, 0},                           // zero
      {1, 0},                           // smallest subnormal
      {kTop - 1, 0},                    // largest subnormal
      {0x123456789abcdefULL, 0},        // a subnormal
      {kTop, 0},                        // pseudo-subnormal
      {kTop | 5, 0},                    // pseudo-subnormal
      {kTop, 1},                        // smallest normal
      {kTop, 0x3fff},                   // 1
      {kTop | 1, 0x3fff},               // 1 + ulp
      {~std::uint64_t{0}, 0x3ffe},      // 1 - ulp/2
      {0xc000000000000000ULL, 0x4000},  // 3
      {~std::uint64_t{0}, 0x7ffe},      // largest finite
      {kTop, 0x7ffe},                   //
      {kTop, 0x7fff},                   // infinity
      {0xc000000000000000ULL, 0x7fff},  // quiet NaN (the indefinite's mantissa)
      {0xc000000000000001ULL, 0x7fff},  // quiet NaN
      {0xffffffffffffffffULL, 0x7fff},  // quiet NaN
      {kTop | 1, 0x7fff},               // signalling NaN
      {0xbfffffffffffffffULL, 0x7fff},  // signalling NaN
      {0, 0x7fff},                      // pseudo-infinity
      {0x4000000000000000ULL, 0x7fff},  // pseudo-NaN
      {0, 0x3fff},                      // unnormal zero
      {0x4000000000000000ULL, 0x3fff},  // unnormal
      {1, 1},                           // unnormal
  };
  std::vector<SoftExtended> values;
  for (const auto& [m, e] : magnitudes) {
    values.push_back(Fields(m, e));
    values.push_back(Fields(m, e | 0x8000));
  }
  return values;
}

// Operand generators; each random value is drawn in its own statement, so
// that the sequence is the same whatever order a compiler evaluates a
// call's arguments in.
std::uint64_t SparseMantissa(Random& random) {
  // Few significant bits: exact results and ties.
  const std::uint64_t a = random();
  const std::uint64_t b = random();
  const int zeros = static_cast<int>(random() % 64);
  return ((a & b) >> zeros << zeros) | kTop;
}

SoftExtended RandomBits(Random& random) {
  const std::uint64_t m = random();
  const unsigned field = static_cast<unsigned>(random() & 0xffff);
  return Fields(m, field);
}

SoftExtended NormalNear(Random& random, int biased, int spread, bool sparse) {
  const std::uint64_t m = sparse ? SparseMantissa(random) : random() | kTop;
  const int offset = static_cast<int>(random() % (2 * spread + 1)) - spread;
  const unsigned sign = (random() & 1) != 0 ? 0x8000 : 0;
  int e = biased + offset;
  e = e < 0 ? 0 : e > 0x7ffe ? 0x7ffe : e;
  // Biased exponent 0 gives a subnormal (the integer bit cleared).
  return Fields(e == 0 ? m >> (random() % 63 + 1) : m, static_cast<unsigned>(e) | sign);
}

using Pair = std::pair<SoftExtended, SoftExtended>;
using PairSource = std::function<Pair(Random&)>;

// The pair sources of a binary operation: random bits; operands around 1
// with close exponents; sparse mantissas (ties); and operands whose
// exponents put the result near `low` and `high` (biased) for an operation
// whose result exponent is the sum (sign +1) or difference (-1) of theirs.
std::vector<std::pair<std::string, PairSource>> PairSources(int exponentSign) {
  const auto near = [exponentSign](int target) {
    return [exponentSign, target](Random& random) {
      const SoftExtended a = NormalNear(random, 0x3fff, 8000, false);
      const int want = (target - 0x3fff) - exponentSign * (a.Biased() - 0x3fff);
      const SoftExtended b = NormalNear(random, want + 0x3fff, 70, true);
      return Pair{a, b};
    };
  };
  std::vector<std::pair<std::string, PairSource>> sources = {
      {"random bits",
       [](Random& random) {
         const SoftExtended a = RandomBits(random);
         const SoftExtended b = RandomBits(random);
         return Pair{a, b};
       }},
      {"close exponents",
       [](Random& random) {
         const SoftExtended a = NormalNear(random, 0x3fff, 4, false);
         const SoftExtended b = NormalNear(random, a.Biased(), 70, false);
         return Pair{a, b};
       }},
      {"sparse mantissas",
       [](Random& random) {
         const SoftExtended a = NormalNear(random, 0x3fff, 4, true);
         const SoftExtended b = NormalNear(random, a.Biased(), 70, true);
         return Pair{a, b};
       }},
      {"powers of two as the second operand",
       [](Random& random) {
         const SoftExtended a = NormalNear(random, 0x3fff, 8000, false);
         const unsigned field = static_cast<unsigned>(random() % 0x7ffe) + 1;
         const unsigned sign = (random() & 1) != 0 ? 0x8000 : 0;
         return Pair{a, Fields(kTop, field | sign)};
       }},
      {"subnormal operands",
       [](Random& random) {
         const SoftExtended a = NormalNear(random, 30, 40, true);
         const SoftExtended b = NormalNear(random, 30, 40, false);
         return Pair{a, b};
       }},
  };
  if (exponentSign != 0) {
    sources.emplace_back("results near underflow", near(0));
    sources.emplace_back("results near overflow", near(0x7ffe));
  }
  return sources;
}

template <typename Soft, typename Hard>
void CheckBinary(const char* name, int exponentSign, Soft soft, Hard hard) {
  const std::vector<SoftExtended> specials = SpecialValues();
  int failures = 0;
  const auto check = [&](SoftExtended a, SoftExtended b) {
    const SoftExtended got = soft(a, b);
    const SoftExtended want = hard(a, b);
    if (!Same(got, want) && ++failures <= 10) {
      ADD_FAILURE() << name << "(" << Hex(a) << ", " << Hex(b) << "): " << Hex(got) << ", x87 "
                    << Hex(want);
    }
  };
  for (const SoftExtended a : specials)
    for (const SoftExtended b : specials) check(a, b);
  Random random(12345);
  for (const auto& [source, next] : PairSources(exponentSign)) {
    SCOPED_TRACE(source);
    for (int i = 0; i < SampleCount(); ++i) {
      const auto [a, b] = next(random);
      check(a, b);
    }
  }
}

TEST(SoftExtendedTest, AdditionMatchesX87) {
  CheckBinary(
      "add", 0, [](SoftExtended a, SoftExtended b) { return a + b; }, x87::Add);
}

TEST(SoftExtendedTest, SubtractionMatchesX87) {
  CheckBinary(
      "subtract", 0, [](SoftExtended a, SoftExtended b) { return a - b; }, x87::Subtract);
}

TEST(SoftExtendedTest, MultiplicationMatchesX87) {
  CheckBinary(
      "multiply", 1, [](SoftExtended a, SoftExtended b) { return a * b; }, x87::Multiply);
}

TEST(SoftExtendedTest, DivisionMatchesX87) {
  CheckBinary(
      "divide", -1, [](SoftExtended a, SoftExtended b) { return a / b; }, x87::Divide);
}

TEST(SoftExtendedTest, ComparisonsMatchX87) {
  const auto soft = [](SoftExtended a, SoftExtended b) {
    const unsigned bits = (a < b ? 1u : 0u) | (a <= b ? 2u : 0u) | (a == b ? 4u : 0u) |
                          (a >= b ? 8u : 0u) | (a > b ? 16u : 0u) | (a != b ? 0u : 0u);
    return SoftExtended(bits);
  };
  const auto hard = [](SoftExtended a, SoftExtended b) {
    return SoftExtended(x87::Comparisons(a, b));
  };
  CheckBinary("compare", 0, soft, hard);
}

// Square roots of specials, random bits, normal and subnormal arguments
// of every exponent, and exact squares with their neighbours.
TEST(SoftExtendedTest, SquareRootMatchesX87) {
  std::vector<SoftExtended> arguments = SpecialValues();
  Random random(777);
  for (int i = 0; i < SampleCount(); ++i) {
    arguments.push_back(RandomBits(random));
    arguments.push_back(NormalNear(random, 0x3fff, 16383, false));
    arguments.push_back(NormalNear(random, 30, 40, false));
    const std::uint64_t root = random() >> 32 | (std::uint64_t{1} << 31);
    const std::uint64_t square = root * root;  // exact: 64 bits
    const std::uint64_t neighbour = random() % 3;
    arguments.push_back(
        Fields(square + neighbour - 1, 0x3fff + static_cast<unsigned>(random() % 5)));
  }
  int failures = 0;
  for (const SoftExtended a : arguments) {
    const SoftExtended got = Sqrt(a);
    const SoftExtended want = x87::Sqrt(a);
    if (!Same(got, want) && ++failures <= 10)
      ADD_FAILURE() << "sqrt(" << Hex(a) << "): " << Hex(got) << ", x87 " << Hex(want);
  }
}

// Scaling by a power of two, into and out of the subnormals and beyond
// either end.
TEST(SoftExtendedTest, ScalingMatchesX87) {
  std::vector<SoftExtended> arguments = SpecialValues();
  Random random(99);
  for (int i = 0; i < SampleCount(); ++i)
    arguments.push_back(NormalNear(random, 0x3fff, 16383, true));
  int failures = 0;
  for (const SoftExtended a : arguments) {
    if (!a.IsSupported()) continue;  // the library's scaling reads the fields itself
    for (const int n :
         {0, 1, -1, 63, -64, 16382, -16382, -16400, -16445, -16446, 16384, -40000, 40000}) {
      const SoftExtended got = Ldexp(a, n);
      const SoftExtended want = x87::Scale(a, n);
      if (!Same(got, want) && ++failures <= 10)
        ADD_FAILURE() << "ldexp(" << Hex(a) << ", " << n << "): " << Hex(got) << ", x87 "
                      << Hex(want);
    }
  }
}

// To double, and split into the nearest double and the rest: every
// exponent around the double range's ends and the roundings into the
// subnormals, and both ends of the split's direct path.
TEST(SoftExtendedTest, ConversionToDoubleMatchesX87) {
  std::vector<SoftExtended> arguments = SpecialValues();
  Random random(5);
  for (int i = 0; i < SampleCount(); ++i) {
    arguments.push_back(RandomBits(random));
    arguments.push_back(NormalNear(random, 0x3fff, 1100, false));
    arguments.push_back(NormalNear(random, 0x3fff - 1022, 70, true));
    arguments.push_back(NormalNear(random, 0x3fff + 1023, 2, true));
    arguments.push_back(NormalNear(random, 0x3fff - 959, 2, true));
    arguments.push_back(NormalNear(random, 0x3fff - 959, 2, false));
  }
  int failures = 0;
  const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  for (const SoftExtended a : arguments) {
    const auto got = bits(static_cast<double>(a));
    const auto want = bits(x87::ToDouble(a));
    if (got != want && ++failures <= 10)
      ADD_FAILURE() << "double(" << Hex(a) << "): " << std::hex << got << ", x87 " << want;
    const SoftExtended::DoubleSplit split = a.SplitToDoubles();
    const SoftExtended::DoubleSplit expected = x87::SplitToDoubles(a);
    if ((bits(split.hi) != bits(expected.hi) || bits(split.lo) != bits(expected.lo)) &&
        ++failures <= 10) {
      ADD_FAILURE() << "split(" << Hex(a) << "): " << std::hex << bits(split.hi) << " "
                    << bits(split.lo) << ", x87 " << bits(expected.hi) << " " << bits(expected.lo);
    }
  }
}

// From doubles (every bit pattern class) and from integers.
TEST(SoftExtendedTest, ConversionsFromDoubleAndIntegersMatchX87) {
  std::vector<std::uint64_t> doubles = {0,
                                        1,
                                        0x000fffffffffffffULL,
                                        0x0010000000000000ULL,
                                        0x3ff0000000000000ULL,
                                        0x7fefffffffffffffULL,
                                        0x7ff0000000000000ULL,
                                        0x7ff0000000000001ULL,
                                        0x7ff8000000000000ULL,
                                        0x7fffffffffffffffULL};
  std::vector<std::uint64_t> integers = {0, 1, ~std::uint64_t{0}, kTop, kTop - 1, kTop + 1};
  Random random(6);
  for (int i = 0; i < SampleCount(); ++i) {
    const std::uint64_t bits = random();
    doubles.push_back(bits);
    const std::uint64_t n = random();
    integers.push_back(n >> (n % 64));
  }
  int failures = 0;
  for (const std::uint64_t bits : doubles) {
    for (const std::uint64_t sign : {std::uint64_t{0}, kTop}) {
      const double x = std::bit_cast<double>(bits ^ sign);
      const SoftExtended got(x);
      const SoftExtended want = x87::FromDouble(x);
      if (!Same(got, want) && ++failures <= 10)
        ADD_FAILURE() << "from double " << std::hex << (bits ^ sign) << ": " << Hex(got) << ", x87 "
                      << Hex(want);
    }
  }
  for (const std::uint64_t n : integers) {
    const auto s = static_cast<std::int64_t>(n);
    if (!Same(SoftExtended(s), x87::FromInteger(s)) && ++failures <= 10)
      ADD_FAILURE() << "from int64 " << s;
    const std::int64_t negated = s == INT64_MIN ? s : -s;
    if (!Same(SoftExtended(negated), x87::FromInteger(negated)) && ++failures <= 10)
      ADD_FAILURE() << "from int64 " << negated;
    if (!Same(SoftExtended(n), x87::FromUnsigned(n)) && ++failures <= 10)
      ADD_FAILURE() << "from uint64 " << n;
  }
}

// To integers, truncating: values across each integer width's range and
// beyond it, NaNs and infinities.
TEST(SoftExtendedTest, ConversionsToIntegersMatchX87) {
  std::vector<SoftExtended> arguments = SpecialValues();
  Random random(7);
  for (int i = 0; i < SampleCount(); ++i) {
    arguments.push_back(NormalNear(random, 0x3fff + 32, 34, false));
    arguments.push_back(NormalNear(random, 0x3fff + 62, 3, true));
    arguments.push_back(RandomBits(random));
  }
  arguments.push_back(Fields(kTop, 0x3fff + 63 + 0x8000));  // -2^63
  arguments.push_back(Fields(kTop | 1, 0x3fff + 63 + 0x8000));
  arguments.push_back(Fields(kTop, 0x3fff + 31 + 0x8000));  // -2^31
  int failures = 0;
  for (const SoftExtended a : arguments) {
    const auto got = static_cast<std::int64_t>(a);
    const std::int64_t want = x87::Truncate(a);
    if (got != want && ++failures <= 10)
      ADD_FAILURE() << "int64(" << Hex(a) << "): " << got << ", x87 " << want;
    const auto got32 = static_cast<std::int32_t>(a);
    const std::int32_t want32 = x87::Truncate32(a);
    if (got32 != want32 && ++failures <= 10)
      ADD_FAILURE() << "int32(" << Hex(a) << "): " << got32 << ", x87 " << want32;
    if (a.IsFiniteValue() && !a.Negative() && a.Biased() < 0x3fff + 64) {
      const long double hard = x87::ToHardware(a);
      const auto wantUnsigned = static_cast<std::uint64_t>(hard);
      if (static_cast<std::uint64_t>(a) != wantUnsigned && ++failures <= 10)
        ADD_FAILURE() << "uint64(" << Hex(a) << ")";
    }
  }
}

// The helpers: floor and the leading bit's exponent against the library's
// floorl and ilogbl, on finite values of every magnitude.
TEST(SoftExtendedTest, FloorAndExponentMatchTheLibrary) {
  std::vector<SoftExtended> arguments = SpecialValues();
  Random random(8);
  for (int i = 0; i < SampleCount(); ++i) {
    arguments.push_back(NormalNear(random, 0x3fff + 32, 40, true));
    arguments.push_back(NormalNear(random, 0x3fff, 16383, false));
  }
  int failures = 0;
  for (const SoftExtended a : arguments) {
    if (!a.IsFiniteValue()) continue;
    const SoftExtended floor = a.Floor();
    const SoftExtended want = x87::FromHardware(__builtin_floorl(x87::ToHardware(a)));
    if (!Same(floor, want) && ++failures <= 10)
      ADD_FAILURE() << "floor(" << Hex(a) << "): " << Hex(floor) << ", library " << Hex(want);
    if (!a.IsZero() && a.LeadingExponent() != __builtin_ilogbl(x87::ToHardware(a)) &&
        ++failures <= 10)
      ADD_FAILURE() << "ilogb(" << Hex(a) << "): " << a.LeadingExponent();
  }
}

// Literal constants: construction from doubles, integers and fields is a
// constant expression, and so is the arithmetic.
TEST(SoftExtendedTest, ConstantExpressions) {
  constexpr SoftExtended kThird = SoftExtended(1) / 3;
  constexpr SoftExtended kSum = SoftExtended(0.5) + 0.25;
  static_assert(static_cast<double>(kSum) == 0.75);
  static_assert(kThird.Mantissa() == 0xaaaaaaaaaaaaaaabULL && kThird.Biased() == 0x3ffd);
  static_assert(SoftExtended::FromFields(kTop, 0x3fff) == 1);
  EXPECT_TRUE(Same(kThird, x87::Divide(SoftExtended(1), SoftExtended(3))));
}

}  // namespace
}  // namespace distbearing::math
