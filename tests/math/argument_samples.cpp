// SPDX-License-Identifier: MIT
#include "tests/math/argument_samples.h"
#include "tests/math/extended_values.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>
#include <limits>

#include "tests/math/quad_reference.h"

namespace distbearing::math::test {
namespace {

// Generates reproducible arguments for the sine, cosine and atan2 tests. Two constant tables pair
// a printable name with a maker function, and a family's index is its row. Each request seeds a
// fresh generator from that index and calls the row's maker count times, passing the generator by
// reference. The generator is the only state carried from one sample to the next, so the number
// and order of draws inside a maker decide the later samples. Makers near critical points compute
// the point in quad precision, round once, then move a few neighbours away.
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

// For each binary exponent e, the Extended m 2^e (2^63 <= m < 2^64)
// closest to a multiple of pi/2, where one lies in that binade: the
// best rational approximations (continued fractions) of 2^e 2/pi.
const std::array<Extended, 32> kClosestToQuadrants = {
    Ext(0xc90fdaa22168c235p-63L),
    Ext(0xc90fdaa22168c235p-62L),
    Ext(0xfb53d14aa9c2f2c2p-61L),
    Ext(0xe87a54cb76a1208dp-58L),
    Ext(0xb3121eb865c14cf7p-57L),
    Ext(0xb3121eb865c14cf7p-56L),
    Ext(0x8cfa9dccae6cf42cp-54L),
    Ext(0xf689068ea8831991p-48L),
    Ext(0xb0171b0e337b83eap-46L),
    Ext(0xc84d32b0ce81b9f1p-42L),
    Ext(0xc84d32b0ce81b9f1p-41L),
    Ext(0xac3cc9666150bbf2p-40L),
    Ext(0xe5543065303d69eep-38L),
    Ext(0xf39a0a24e3f8956dp-36L),
    Ext(0xf39a0a24e3f8956dp-35L),
    Ext(0x9a09018f04f2c2d4p-34L),
    Ext(0xda2e3b2aea86f020p-29L),
    Ext(0xd5924ce4197e8637p-23L),
    Ext(0xd5924ce4197e8637p-22L),
    Ext(0x941bda3591e6c6aep-19L),
    Ext(0xab5c94d71f534c7ep-17L),
    Ext(0xfb3ab09a4ba1d149p-15L),
    Ext(0xfb3ab09a4ba1d149p-14L),
    Ext(0xfb3ab09a4ba1d149p-13L),
    Ext(0xfb3ab09a4ba1d149p-12L),
    Ext(0xfb3ab09a4ba1d149p-11L),
    Ext(0xa4d2e387f0db7b15p-8L),
    Ext(0xa4d2e387f0db7b15p-7L),
    Ext(0xa4d2e387f0db7b15p-6L),
    Ext(0x8cf410d20c7f2a29p-5L),
    Ext(0x98e37a2cfead529fp-4L),
    Ext(0x92ebc57f85963e64p-3L),
};

// At most one of the loops runs: positive ulps climb towards +infinity, negative ones descend
// towards -infinity, whatever the sign of x. Zero returns x unchanged.
Extended Step(Extended x, int ulps) {
  for (; ulps > 0; --ulps) x = NextAfter(x, kInf);
  for (; ulps < 0; ++ulps) x = NextAfter(x, -kInf);
  return x;
}

// Both ends are inclusive. The distribution is built anew for each call, so it carries nothing
// over between draws.
int Uniform(std::mt19937_64& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// Takes one draw for the sign. Draws made inside the argument x happen first, because arguments
// are evaluated before the body runs.
Extended Signed(std::mt19937_64& rng, Extended x) { return (rng() & 1) != 0 ? -x : x; }

// n pi/2 + offset rounded to an extended value, n below 2^62.
Extended NearQuadrant(std::uint64_t n, Extended offset) {
  // Product and sum stay in quad precision, so the result is rounded to 64 bits only here;
  // extended arithmetic would round at each step and could land on another neighbour.
  return RoundToExtended(ToQuad(n) * kQuadHalfPi + ToQuad(offset));
}

}  // namespace

Extended RandomExtended(std::mt19937_64& rng, int lowest, int highest) {
  // Setting the top bit puts the mantissa in [2^63, 2^64), so after the scaling by -63 the
  // magnitude lies in [2^e, 2^(e+1)) for the drawn exponent e.
  const std::uint64_t mantissa = rng() | (std::uint64_t{1} << 63);
  return Signed(rng, Ldexp(static_cast<Extended>(mantissa), Uniform(rng, lowest, highest) - 63));
}

double RandomDouble(std::mt19937_64& rng, int lowest, int highest) {
  // The shift leaves 53 bits, which a double holds exactly. Only the ldexp below can round, and
  // only when the result is subnormal.
  const std::uint64_t mantissa = (rng() >> 11) | (std::uint64_t{1} << 52);
  const double x = std::ldexp(static_cast<double>(mantissa), Uniform(rng, lowest, highest) - 52);
  return (rng() & 1) != 0 ? -x : x;
}

namespace {

const Extended kTwoPi = Ext(6.283185307179586476925286766559005768L);
const Extended kDegree = Ext(3.141592653589793238462643383279502884L) / 180;

// i is the sample's position in its family. Makers that walk a fixed sequence use it; the random
// ones ignore it.
struct TrigMaker {
  const char* name;
  Extended (*make)(std::mt19937_64& rng, int i);
};

// A row's position is both its public index and part of its seed, so inserting or reordering rows
// changes the samples of every row that moves. Captureless lambdas convert to plain function
// pointers, which lets the table be constexpr.
constexpr TrigMaker kTrigMakers[] = {
    {"radians in [-2 pi, 2 pi]",
     [](std::mt19937_64& rng, int) { return (Ldexp(static_cast<Extended>(rng()), -63) - 1) * kTwoPi; }},
    {"every binade from 2^-32 to 2^63",
     [](std::mt19937_64& rng, int) { return RandomExtended(rng, -32, 62); }},
    {"doubles from 2^-32 to 2^63",
     [](std::mt19937_64& rng, int) { return static_cast<Extended>(RandomDouble(rng, -32, 62)); }},
    {"degree texts in radians",
     [](std::mt19937_64& rng, int) { return std::uniform_real_distribution<double>(-720, 720)(rng) * kDegree; }},
    {"near multiples of pi/2",
     [](std::mt19937_64& rng, int) {
       // The random shift varies the bit length of n, so small and large multiples both occur, and
       // a shift of at least 2 keeps n below 2^62. The max replaces n = 0, which would give zero
       // instead of a multiple.
       const std::uint64_t n = std::max<std::uint64_t>(1, rng() >> Uniform(rng, 2, 63));
       return Signed(rng, Step(NearQuadrant(n, 0), Uniform(rng, -3, 3)));
     }},
    {"near odd multiples of pi/4",
     [](std::mt19937_64& rng, int) {
       // n = 0 is allowed here, since the offset alone gives pi/4; n = 3 gives 7 pi/4.
       const std::uint64_t n = rng() >> Uniform(rng, 3, 63);
       return Signed(rng, Step(NearQuadrant(n, Ext(0.785398163397448309615660845819875721L)), Uniform(rng, -3, 3)));
     }},
    {"near the kernel's table points and their midpoints",
     [](std::mt19937_64& rng, int) {
       const std::uint64_t n = rng() % 1024;
       // Steps of 1/512: even draws give multiples of 1/256, odd ones the midpoints. The largest,
       // 401/512 = 0.7832, stays below pi/4.
       const Extended offset = (Uniform(rng, 0, 401) / Ext(2.0L)) / 256;
       return Signed(rng, Step(NearQuadrant(n, offset), Uniform(rng, -2, 2)));
     }},
    {"large, 2^40 to 2^63", [](std::mt19937_64& rng, int) { return RandomExtended(rng, 40, 62); }},
    {"just below 2^63",  // in units of 1/2
     [](std::mt19937_64& rng, int i) { return Signed(rng, Ext(0x1p63L) - Ext(0.5L) * (i + 1)); }},
    {"closest to multiples of pi/2",
     [](std::mt19937_64& rng, int i) {
       // Cycles through the table, so 32 consecutive samples visit each entry once; i = 33 takes
       // entry 1 again.
       const Extended x = kClosestToQuadrants[static_cast<std::size_t>(i) % kClosestToQuadrants.size()];
       return Signed(rng, Step(x, Uniform(rng, -20, 20)));
     }},
};

using Pair = std::pair<Extended, Extended>;

// Two draws, in this order (the order of evaluation of arguments is
// unspecified, and the families must be the same with every compiler).
template <class F>
Pair Draw(std::mt19937_64& rng, F draw) {
  // A draw that returns double is widened exactly here, so such pairs keep 53-bit mantissas.
  const Extended y = draw(rng);
  return Pair(y, draw(rng));
}

// The pair is (y, x), in the argument order of atan2.
struct PairMaker {
  const char* name;
  Pair (*make)(std::mt19937_64& rng);
};

constexpr PairMaker kPairMakers[] = {
    {"double pairs, 2^-30 to 2^30",
     [](std::mt19937_64& rng) { return Draw(rng, [](std::mt19937_64& r) { return RandomDouble(r, -30, 30); }); }},
    {"double pairs, the whole range",
     [](std::mt19937_64& rng) { return Draw(rng, [](std::mt19937_64& r) { return RandomDouble(r, -1074, 1023); }); }},
    {"Extended pairs, 2^-100 to 2^100",
     [](std::mt19937_64& rng) { return Draw(rng, [](std::mt19937_64& r) { return RandomExtended(r, -100, 100); }); }},
    {"Extended pairs, the whole range",
     [](std::mt19937_64& rng) { return Draw(rng, [](std::mt19937_64& r) { return RandomExtended(r, -16445, 16383); }); }},
    {"near the diagonals",
     [](std::mt19937_64& rng) {
       const Extended x = RandomExtended(rng, -60, 60);
       // y takes its own sign, independent of x, so all four diagonals are reached.
       return Pair(Signed(rng, Step(Abs(x), Uniform(rng, -3, 3))), x);
     }},
    {"near the kernel's table points",
     [](std::mt19937_64& rng) {
       const Extended b = Abs(RandomExtended(rng, 0, 0));
       const int k = Uniform(rng, 0, 256);
       // Dividing by 256 is exact, so a/b is k/256 up to the rounding of b * k and the step. k =
       // 64 gives 1/4, or 4 when the pair is swapped below.
       const Extended a = Step(b * k / 256, Uniform(rng, -2, 2));
       const int scale = Uniform(rng, -1000, 1000);
       // Both members get the same scale, which changes their magnitudes but not the ratio.
       const Extended y = Signed(rng, Ldexp(a, scale));
       const Extended x = Signed(rng, Ldexp(b, scale));
       return (rng() & 1) != 0 ? Pair(y, x) : Pair(x, y);
     }},
    {"ratios near 2^-71 and 2^71",
     [](std::mt19937_64& rng) {
       const Extended x = RandomExtended(rng, -20, 20);
       const Extended m = Abs(RandomExtended(rng, 0, 0));
       // The exponents differ by 66 to 76, on both sides of the accurate path's limit:
       // WithinAccurateRange accepts gaps 66 to 70 and rejects the rest.
       const Extended y = Signed(rng, Ldexp(m, ILogb(x) - Uniform(rng, 66, 76)));
       return (rng() & 1) != 0 ? Pair(y, x) : Pair(x, y);
     }},
};

}  // namespace

int TrigFamilyCount() { return static_cast<int>(std::size(kTrigMakers)); }
int PairFamilyCount() { return static_cast<int>(std::size(kPairMakers)); }
std::string TrigFamilyName(int index) { return kTrigMakers[index].name; }
// The index is not checked and must lie in [0, PairFamilyCount()). The arc tangent tests keep only
// letters and digits of the name, so names must differ in those.
std::string PairFamilyName(int index) { return kPairMakers[index].name; }

std::vector<Extended> TrigFamily(int index, int count) {
  std::mt19937_64 rng(20260101 + static_cast<unsigned>(index));
  std::vector<Extended> values;
  for (int i = 0; i < count; ++i) values.push_back(kTrigMakers[index].make(rng, i));
  return values;
}

// The generator restarts on each call and no draw depends on count, so a shorter family is a
// prefix of a longer one.
std::vector<Pair> PairFamily(int index, int count) {
  std::mt19937_64 rng(20260202 + static_cast<unsigned>(index));
  std::vector<Pair> values;
  for (int i = 0; i < count; ++i) values.push_back(kPairMakers[index].make(rng));
  return values;
}

}  // namespace distbearing::math::test
