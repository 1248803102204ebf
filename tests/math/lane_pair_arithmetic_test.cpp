// SPDX-License-Identifier: MIT
#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "math/extended.h"
#include "math/lane_kernels.h"
#include "math/lane_math.h"
#include "tests/math/argument_samples.h"
#include "tests/math/extended_values.h"
#include "tests/math/lane_paths.h"

// The vector kernels of the extended arithmetic on the pair form against
// this build's extended operations (the x87's, or the software type's,
// which gives the same bits), bit for bit in every lane they decide; the
// lanes they must not decide left undecided; and the undecided lanes rare
// on ordinary operands, none at all where the exact result is known to be
// exact or a tie. On each vector path this processor has.
namespace distbearing::math::test {
namespace {

using ExtendedLimits = std::numeric_limits<Extended>;

// The kernels' range of magnitudes for nonzero high parts.
constexpr double kLowest = 0x1p-900;
constexpr double kHighest = 0x1p900;
// The share of undecided lanes allowed on ordinary operands.
constexpr long kOrdinaryOperationsPerUndecided = 100000;

enum class Operation { kAdd, kSubtract, kMultiply, kDivide, kSquareRoot };
constexpr Operation kOperations[] = {Operation::kAdd, Operation::kSubtract, Operation::kMultiply,
                                     Operation::kDivide, Operation::kSquareRoot};

constexpr unsigned Bit(Operation op) { return 1u << static_cast<unsigned>(op); }
constexpr unsigned kExactOperations =
    Bit(Operation::kAdd) | Bit(Operation::kSubtract) | Bit(Operation::kMultiply);
constexpr unsigned kAllOperations = kExactOperations | Bit(Operation::kDivide) |
                                    Bit(Operation::kSquareRoot);

const char* OperationName(Operation op) {
  switch (op) {
    case Operation::kAdd:
      return "a + b";
    case Operation::kSubtract:
      return "a - b";
    case Operation::kMultiply:
      return "a * b";
    case Operation::kDivide:
      return "a / b";
    case Operation::kSquareRoot:
      return "sqrt a";
  }
  return "";
}

Extended Reference(Operation op, Extended a, Extended b) {
  switch (op) {
    case Operation::kAdd:
      return a + b;
    case Operation::kSubtract:
      return a - b;
    case Operation::kMultiply:
      return a * b;
    case Operation::kDivide:
      return a / b;
    case Operation::kSquareRoot:
      break;
  }
  return SquareRoot(a);
}

using BinaryKernel = unsigned (*)(const double*, const double*, const double*, const double*,
                                  double*, double*);
using UnaryKernel = unsigned (*)(const double*, const double*, double*, double*);

struct PairKernels {
  int width;
  BinaryKernel add, subtract, multiply, divide;
  UnaryKernel squareRoot;

  BinaryKernel Of(Operation op) const {
    switch (op) {
      case Operation::kAdd:
        return add;
      case Operation::kSubtract:
        return subtract;
      case Operation::kMultiply:
        return multiply;
      case Operation::kDivide:
        return divide;
      case Operation::kSquareRoot:
        break;
    }
    return nullptr;
  }
};

namespace k2 = lane_kernels::avx2;
namespace k512 = lane_kernels::avx512;
constexpr PairKernels kAvx2 = {k2::kWidth,       k2::AddFast,    k2::SubtractFast,
                               k2::MultiplyFast, k2::DivideFast, k2::SquareRootFast};
constexpr PairKernels kAvx512 = {k512::kWidth,       k512::AddFast,    k512::SubtractFast,
                                 k512::MultiplyFast, k512::DivideFast, k512::SquareRootFast};

// Outside the kernels' range: NaN, infinite, or nonzero with its high part
// beyond [kLowest, kHighest].
bool OutsideRange(Extended x) {
  if (IsNaN(x) || IsInf(x)) return true;
  if (x == 0) return false;
  const double h = std::fabs(SplitToDoubles(x).hi);
  return h < kLowest || h > kHighest;
}

bool MustBeUndecided(Operation op, Extended a, Extended b, Extended result) {
  if (OutsideRange(a) || OutsideRange(result)) return true;
  if (op == Operation::kSquareRoot) return a < 0;
  return OutsideRange(b) || (op == Operation::kDivide && b == 0);
}

struct Case {
  Extended a;
  Extended b;
};

struct Tally {
  long decidable = 0;  // lanes the kernel may decide
  long undecided = 0;  // of those, the ones it left
};

std::string Text(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

// Every case through the kernel, `width` lanes at a time, against the
// reference; reports at most a few failures.
Tally Check(const PairKernels& kernels, Operation op, const std::vector<Case>& cases,
            bool signedRoots) {
  constexpr int kMaxFailures = 10;
  Tally tally;
  int failures = 0;
  const auto width = static_cast<std::size_t>(kernels.width);
  for (std::size_t at = 0; at < cases.size() && failures < kMaxFailures; at += width) {
    std::array<Extended, 8> a, b;
    alignas(64) std::array<double, 8> ah, al, bh, bl, rh, rl;
    for (std::size_t i = 0; i < width; ++i) {
      const Case& c = cases[(at + i) % cases.size()];
      a[i] = op == Operation::kSquareRoot && !signedRoots ? Abs(c.a) : c.a;
      b[i] = c.b;
      const DoubleSplit as = SplitToDoubles(a[i]);
      const DoubleSplit bs = SplitToDoubles(b[i]);
      // A zero low part comes with either sign.
      const double zero = i % 2 == 0 ? 0.0 : -0.0;
      ah[i] = as.hi;
      al[i] = as.lo == 0 ? zero : as.lo;
      bh[i] = bs.hi;
      bl[i] = bs.lo == 0 ? zero : bs.lo;
    }
    const unsigned decided =
        op == Operation::kSquareRoot
            ? kernels.squareRoot(ah.data(), al.data(), rh.data(), rl.data())
            : kernels.Of(op)(ah.data(), al.data(), bh.data(), bl.data(), rh.data(), rl.data());
    for (std::size_t i = 0; i < width; ++i) {
      const Extended expected = Reference(op, a[i], b[i]);
      const bool laneDecided = ((decided >> i) & 1) != 0;
      const auto where = [&] {
        return std::string(OperationName(op)) + " for a = " + Hex(a[i]) + " (" + Text(ah[i]) +
               ", " + Text(al[i]) + "), b = " + Hex(b[i]) + " (" + Text(bh[i]) + ", " +
               Text(bl[i]) + "), lane " + std::to_string(i);
      };
      if (MustBeUndecided(op, a[i], b[i], expected)) {
        if (laneDecided) {
          ADD_FAILURE() << where() << ": decided, must be left undecided";
          ++failures;
        }
        continue;
      }
      ++tally.decidable;
      if (!laneDecided) {
        ++tally.undecided;
        continue;
      }
      const DoubleSplit want = SplitToDoubles(expected);
      if (std::bit_cast<std::uint64_t>(rh[i]) != std::bit_cast<std::uint64_t>(want.hi) ||
          std::bit_cast<std::uint64_t>(rl[i]) != std::bit_cast<std::uint64_t>(want.lo)) {
        ADD_FAILURE() << where() << ": (" << Text(rh[i]) << ", " << Text(rl[i]) << "), expected "
                      << Hex(expected) << " = (" << Text(want.hi) << ", " << Text(want.lo) << ")";
        ++failures;
      }
    }
  }
  return tally;
}

int Uniform(std::mt19937_64& rng, int lowest, int highest) {
  return std::uniform_int_distribution<int>(lowest, highest)(rng);
}

Extended Signed(std::mt19937_64& rng, Extended x) { return (rng() & 1) != 0 ? -x : x; }

// x moved by k units of the 64-bit grid above |x| (exact for |k| small).
Extended Step(Extended x, int k) { return x + Ldexp(static_cast<Extended>(k), ILogb(x) - 63); }

// A random 64-bit mantissa at exponent e with its lowest `bits` bits
// replaced by `pattern`.
Extended WithLowBits(std::mt19937_64& rng, int e, int bits, std::uint64_t pattern) {
  const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
  const std::uint64_t mantissa = ((rng() | (std::uint64_t{1} << 63)) & ~mask) | (pattern & mask);
  return Ldexp(static_cast<Extended>(mantissa), e - 63);
}

// A small integer times a power of two: a few-bit double.
Extended FewBits(std::mt19937_64& rng, int lowest, int highest) {
  return Signed(rng, Ldexp(static_cast<Extended>(Uniform(rng, 1, 64)), Uniform(rng, lowest, highest)));
}

// A family of operand pairs. `every`: the operations that must decide
// every lane they may; `rare`: those that must leave few undecided (the
// others, on operands chosen beside midpoints, may leave any number);
// `signedRoots`: the root is taken of a itself, not of |a|.
struct Family {
  const char* name;
  std::vector<Case> (*make)(std::mt19937_64& rng);
  unsigned every;
  unsigned rare;
  bool signedRoots;
};

const Family kFamilies[] = {
    {"random mantissas, exponent differences 0 to 70",
     [](std::mt19937_64& rng) {
       std::vector<Case> cases;
       for (int i = 0; i < 200000; ++i) {
         const int e = Uniform(rng, -30, 30);
         const Extended a = RandomExtended(rng, e, e);
         const Extended b = RandomExtended(rng, e - i % 71, e - i % 71);
         cases.push_back((rng() & 1) != 0 ? Case{a, b} : Case{b, a});
       }
       return cases;
     },
     0, kAllOperations, false},
    {"cancellation, a close to -b and to b",
     [](std::mt19937_64& rng) {
       std::vector<Case> cases;
       for (int i = 0; i < 40000; ++i) {
         const Extended a = RandomExtended(rng, -20, 20);
         // Apart by a few units of the grid, or by a random relative 2^-j.
         const Extended near = i % 2 == 0 ? Step(a, Uniform(rng, -5000, 5000))
                                          : a * (1 + Ldexp(RandomExtended(rng, 0, 0), -Uniform(rng, 1, 70)));
         cases.push_back({a, i % 4 < 2 ? -near : near});
       }
       return cases;
     },
     0, kAllOperations, false},
    // a within a few grid steps of 2^k: sqrt a and c/a for few-bit c lie
    // within 2^-60 units of a midpoint for odd steps, and are left
    // undecided (the x87 completes them).
    {"near powers of two",
     [](std::mt19937_64& rng) {
       std::vector<Case> cases;
       for (int i = 0; i < 40000; ++i) {
         const Extended power = Signed(rng, Ldexp(static_cast<Extended>(1), Uniform(rng, -20, 20)));
         // Grid steps (of the finer grid below) or double steps on either
         // side.
         const int k = Uniform(rng, -8, 8);
         const Extended a = power * (1 + Ldexp(static_cast<Extended>(k), i % 2 != 0 ? -53 : k < 0 ? -64 : -63));
         const int e = ILogb(a) - Uniform(rng, 0, 70);
         const Extended b = i % 3 == 0 ? RandomExtended(rng, e, e) : FewBits(rng, e - 6, e);
         cases.push_back(i % 4 < 2 ? Case{a, b} : Case{b, a});
       }
       return cases;
     },
     0, kExactOperations, false},
    // Sums within 2^20 of each other and products of an extended by a few
    // bits are exact, their ties (3 x: a quarter of them) included.
    {"few-bit operands: small integers and powers of two",
     [](std::mt19937_64& rng) {
       std::vector<Case> cases;
       for (int i = 0; i < 40000; ++i) {
         const Extended a = FewBits(rng, -10, 10);
         const Extended b = i % 3 == 0 ? FewBits(rng, -10, 10) : RandomExtended(rng, -10, 10);
         cases.push_back(i % 2 == 0 ? Case{a, b} : Case{b, a});
       }
       return cases;
     },
     kExactOperations, kAllOperations, false},
    // 2^j - P with P in [2^-k-1, 2^-k): the result's grid is up to 2^(k+j)
    // times P's, and P's low bits run through every pattern, the exact
    // midpoint (a tie, resolved to even) and its neighbours included.
    {"2^j - P with every tie pattern",
     [](std::mt19937_64& rng) {
       std::vector<Case> cases;
       for (int i = 0; i < 40000; ++i) {
         const int j = Uniform(rng, 0, 3);
         const int k = Uniform(rng, 1, 12);
         const int bits = std::min(k + j, 63);
         const std::uint64_t half = std::uint64_t{1} << (bits - 1);
         const std::uint64_t patterns[] = {0, 1, half - 1, half, half + 1, (half << 1) - 1, rng()};
         const Extended P = WithLowBits(rng, -k - 1, bits, patterns[i % 7]);
         const Extended power = Ldexp(static_cast<Extended>(1), j);
         const Extended a = (i / 7) % 2 == 0 ? power : -power;
         cases.push_back((i / 14) % 2 == 0 ? Case{a, -P} : Case{-P, a});
         cases.push_back({a, P});
       }
       return cases;
     },
     kExactOperations, kAllOperations, false},
    // a + b at a midpoint of a's grid but for a term 2^-63 below it, which
    // is the rounding error of al + bl: decided by its sign.
    {"sums' ties broken far below",
     [](std::mt19937_64& rng) {
       std::vector<Case> cases;
       for (int i = 0; i < 40000; ++i) {
         const int e = Uniform(rng, -20, 20);
         const Extended a = RandomExtended(rng, e, e);
         const Extended half = Ldexp(static_cast<Extended>(1), e - 64);
         const Extended b = half * (1 + Ldexp(static_cast<Extended>(Uniform(rng, -4, 4)), -63));
         cases.push_back({a, Signed(rng, b)});
       }
       return cases;
     },
     Bit(Operation::kAdd) | Bit(Operation::kSubtract), kAllOperations, false},
    // Values of few bits in both parts, h + l = (c + d 2^-m) 2^e: sums and
    // products exact, the products' ties broken by al bl alone included
    // ((1.5 + 3 2^-63)^2 = 2.25 + 4.5 2^-62 + 9 2^-126). Their quotients
    // and roots often lie within 2^-40 units of a midpoint (a/(c (1 + x))
    // = (a/c)(1 - x + x^2 ...) with a/c and a x/c on the finer grid), and
    // may be left undecided.
    {"few bits in both parts",
     [](std::mt19937_64& rng) {
       std::vector<Case> cases;
       const auto value = [&rng] {
         // |d| 2^-m <= 2^-53: h = c 2^e and l = d 2^(e - m).
         const Extended c = Uniform(rng, 1, 16);
         const Extended d = Uniform(rng, -7, 7);
         const Extended x = c + Ldexp(d, -Uniform(rng, 56, 59));  // on the grid
         return Signed(rng, Ldexp(x, Uniform(rng, -10, 10)));
       };
       const Extended half = Ext(1.5L) + Ldexp(static_cast<Extended>(3), -63);
       cases.push_back({half, half});
       for (int i = 0; i < 40000; ++i) cases.push_back({value(), value()});
       return cases;
     },
     kExactOperations, kExactOperations, false},
    // Doubles' sums, differences and products are exact.
    {"doubles",
     [](std::mt19937_64& rng) {
       std::vector<Case> cases;
       for (int i = 0; i < 40000; ++i) {
         const int e = Uniform(rng, -30, 30);
         const Extended a = RandomDouble(rng, e, e);
         const Extended b = i % 4 == 0 ? FewBits(rng, e - 70, e + 70)
                                       : static_cast<Extended>(RandomDouble(rng, e - i % 71, e - i % 71));
         cases.push_back(i % 2 == 0 ? Case{a, b} : Case{b, a});
       }
       return cases;
     },
     kExactOperations, kAllOperations, false},
    // Every lane decided but those dividing by zero: x - x = +0, -0 + -0 =
    // -0, -0 - +0 = -0, a product's or a quotient's zero takes the xor of
    // the signs, sqrt(-0) = -0.
    {"zeros of both signs",
     [](std::mt19937_64& rng) {
       std::vector<Case> cases;
       const Extended zero = 0;
       for (int i = 0; i < 4000; ++i) {
         const Extended x = i % 2 == 0 ? RandomExtended(rng, -30, 30) : FewBits(rng, -10, 10);
         for (const Extended z : {zero, -zero}) {
           cases.push_back({z, x});
           cases.push_back({x, z});
           cases.push_back({z, z});
           cases.push_back({z, -z});
         }
         cases.push_back({x, -x});
         cases.push_back({x, x});
       }
       return cases;
     },
     kAllOperations, 0, true},
    // Operands and results at and across the ends of the range: for these
    // only the bits and the lanes that must be left are checked.
    {"edges of the range",
     [](std::mt19937_64& rng) {
       std::vector<Extended> edges;
       for (const int e : {-901, -900, -899, -450, 449, 450, 899, 900}) {
         const Extended p = Ldexp(static_cast<Extended>(1), e);
         for (const Extended v : {Step(p, -1), p, Step(p, 1), p * (1 - Ldexp(static_cast<Extended>(1), -53)),
                                  p * (1 + Ldexp(static_cast<Extended>(1), -52))}) {
           edges.push_back(v);
           edges.push_back(-v);
         }
       }
       std::vector<Case> cases;
       for (const Extended a : edges) {
         for (const Extended b : edges) cases.push_back({a, b});
         for (int i = 0; i < 20; ++i) {
           const Extended x = i % 2 == 0 ? RandomExtended(rng, -2, 2) : FewBits(rng, -3, 3);
           cases.push_back({a, x});
           cases.push_back({x, a});
         }
       }
       return cases;
     },
     0, 0, false},
    // None of these may be decided. (Extended values below the doubles'
    // range have no pair form and are not tried.)
    {"NaNs, infinities and beyond the range",
     [](std::mt19937_64& rng) {
       const Extended specials[] = {ExtendedLimits::quiet_NaN(),
                                    -ExtendedLimits::quiet_NaN(),
                                    ExtendedLimits::infinity(),
                                    -ExtendedLimits::infinity(),
                                    ExtendedLimits::max(),
                                    static_cast<Extended>(std::numeric_limits<double>::max()),
                                    static_cast<Extended>(std::numeric_limits<double>::denorm_min()),
                                    Ldexp(static_cast<Extended>(1), -1000),
                                    -Ldexp(static_cast<Extended>(3), 1000)};
       std::vector<Case> cases;
       for (const Extended s : specials) {
         for (const Extended t : specials) cases.push_back({s, t});
         for (int i = 0; i < 40; ++i) {
           const Extended x = i == 0 ? Extended{0} : RandomExtended(rng, -30, 30);
           cases.push_back({s, x});
           cases.push_back({x, s});
         }
       }
       return cases;
     },
     0, 0, true},
};

std::string FamilyName(const std::string& text) {
  std::string name;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}

class LanePairArithmetic : public ::testing::TestWithParam<std::tuple<std::size_t, LanePath>> {};

TEST_P(LanePairArithmetic, MatchesTheExtendedOperations) {
  const auto [index, path] = GetParam();
  if (!LanePathAvailable(path)) GTEST_SKIP() << "this processor has no " << LanePathName(path) << " path";
  const PairKernels& kernels = path == LanePath::kAvx512 ? kAvx512 : kAvx2;
  const Family& family = kFamilies[index];
  std::mt19937_64 rng(71 + index);
  const std::vector<Case> cases = family.make(rng);
  for (const Operation op : kOperations) {
    SCOPED_TRACE(OperationName(op));
    const Tally tally = Check(kernels, op, cases, family.signedRoots);
    if ((family.every & Bit(op)) != 0) {
      EXPECT_EQ(tally.undecided, 0) << "of " << tally.decidable << " lanes";
    } else if ((family.rare & Bit(op)) != 0) {
      EXPECT_LE(tally.undecided * kOrdinaryOperationsPerUndecided, tally.decidable)
          << tally.undecided << " undecided of " << tally.decidable << " lanes";
    }
  }
}

constexpr LanePath kVectorPaths[] = {LanePath::kAvx2, LanePath::kAvx512};

INSTANTIATE_TEST_SUITE_P(Lanes, LanePairArithmetic,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kFamilies)),
                                            ::testing::ValuesIn(kVectorPaths)),
                         [](const auto& info) {
                           return FamilyName(kFamilies[std::get<0>(info.param)].name) + "_" +
                                  LanePathTestName(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace distbearing::math::test
