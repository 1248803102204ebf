// SPDX-License-Identifier: MIT
#include "calculator/eighteen_digits.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace distbearing::calculator {
namespace {

using u128 = unsigned __int128;

constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000;

// 5^k for 0 <= k <= 27: below 2^63, so m * 5^k fits 116 bits for any
// 53-bit mantissa m.
constexpr int kMaxFastScale = 27;
constexpr std::array<std::uint64_t, kMaxFastScale + 1> kPowersOfFive = [] {
  std::array<std::uint64_t, kMaxFastScale + 1> table{};
  std::uint64_t p = 1;
  for (std::uint64_t& entry : table) {
    entry = p;
    p *= 5;
  }
  return table;
}();

constexpr std::uint64_t kMantissaMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kImplicitBit = std::uint64_t{1} << 52;

// The decades 10^D the fast path compares values with.
constexpr int kMinDecade = -10;
constexpr int kMaxDecade = 18;

// The bits of the smallest double at or above 10^D. Positive doubles are
// ordered as their bits, so a value is at least 10^D exactly when its bits
// are at least these. 10^D for D >= 0 is a double itself (5^18 < 2^53);
// below, the mantissa is 2^s / 10^-D rounded up, s chosen to give 53 bits.
constexpr std::uint64_t DecadeStartBits(int decade) {
  if (decade >= 0) {
    std::uint64_t power = 1;
    for (int i = 0; i < decade; ++i) power *= 10;
    return std::bit_cast<std::uint64_t>(static_cast<double>(power));
  }
  u128 divisor = 1;
  for (int i = 0; i < -decade; ++i) divisor *= 10;
  int s = 0;
  while ((u128{1} << s) / divisor < kImplicitBit) ++s;
  u128 mantissa = ((u128{1} << s) + divisor - 1) / divisor;
  int exponent = 52 - s;  // of the mantissa's leading bit
  if (mantissa == u128{kImplicitBit} << 1) {
    mantissa >>= 1;
    ++exponent;
  }
  return static_cast<std::uint64_t>(exponent + 1023) << 52 |
         (static_cast<std::uint64_t>(mantissa) & kMantissaMask);
}

constexpr std::array<std::uint64_t, kMaxDecade - kMinDecade + 1> kDecadeStarts = [] {
  std::array<std::uint64_t, kMaxDecade - kMinDecade + 1> table{};
  for (int d = kMinDecade; d <= kMaxDecade; ++d) table[d - kMinDecade] = DecadeStartBits(d);
  return table;
}();

// round(m * 2^e2 * 10^k) to an integer, ties to even, for 0 <= k <= 27,
// when it lies in [10^17, 10^18): m * 5^k exactly in 128 bits, then the
// binary shift by e2 + k rounded. Being below 2^60 while m * 5^k is below
// 2^116, the result drops fewer than 64 bits, so the rounding works on the
// low 64 bits alone.
std::uint64_t ScaledRounded(std::uint64_t m, int e2, int k) {
  const u128 p = u128{m} * kPowersOfFive[k];
  const int shift = e2 + k;
  if (shift >= 0) return static_cast<std::uint64_t>(p) << shift;  // an integer already
  const int right = -shift;
  const std::uint64_t q = static_cast<std::uint64_t>(p >> right);
  const std::uint64_t rest = static_cast<std::uint64_t>(p) & ((std::uint64_t{1} << right) - 1);
  const std::uint64_t half = std::uint64_t{1} << (right - 1);
  // Up when the rest is over half, or half with q odd: one comparison, no
  // branch on a bit that is as often one as the other.
  return q + (rest + (q & 1) > half ? 1 : 0);
}

// Exact 18-digit rounding of the doubles in the range the program shows
// (about 1e-10 to 1e17): value * 10^k lands in [10^17, 10^18) for
// k = 17 - floor(log10 value), and is computed exactly in 128 bits. The
// decade is the binary exponent's, floor(E log10 2) by the usual
// 78913 / 2^18, or the one above, which one a comparison with the next
// power of ten says.
bool TryFast(double magnitude, EighteenDigits& out) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0) return false;  // subnormal
  const std::uint64_t m = (bits & kMantissaMask) | kImplicitBit;
  const int e2 = biased - 1075;
  const int below = ((biased - 1023) * 78913) >> 18;
  if (below + 1 < kMinDecade || below + 1 > kMaxDecade) return false;
  const int decade = below + (bits >= kDecadeStarts[below + 1 - kMinDecade] ? 1 : 0);
  const int k = kEighteen - 1 - decade;
  if (k < 0 || k > kMaxFastScale) return false;
  // Below 10^18: the largest double below each power of ten of these
  // decades lies more than half a unit of the eighteenth digit below it
  // (the tests convert every power of ten's neighbours), so the rounding
  // never carries into a nineteenth digit.
  out = {ScaledRounded(m, e2, k), decade + 1};
  return true;
}

// Any other double, through the library's exact conversion:
// "d.ddddddddddddddddde+x". Out of line, so that its buffer does not give
// the fast path a stack guard.
[[gnu::noinline]] EighteenDigits Slow(double magnitude) {
  char text[32];
#if defined(__cpp_lib_to_chars)
  const char* const end = std::to_chars(text, text + sizeof text, magnitude,
                                         std::chars_format::scientific, kEighteen - 1).ptr;
#else
  // A standard library without the floating-point to_chars (emscripten's
  // libc++): the C library's conversion, exact too, writes the same form.
  const char* const end = text + std::snprintf(text, sizeof text, "%.*e", kEighteen - 1, magnitude);
#endif
  EighteenDigits d{static_cast<std::uint64_t>(text[0] - '0'), 0};
  std::uint64_t rest = 0;
  std::from_chars(text + 2, text + kEighteen + 1, rest);
  d.digits = d.digits * kTenTo17 + rest;
  const char* exponent = text + kEighteen + 2;  // past "e"
  if (*exponent == '+') ++exponent;
  int e = 0;
  std::from_chars(exponent, end, e);
  d.exponent = e + 1;
  return d;
}

}  // namespace

EighteenDigits ToEighteenDigits(double magnitude) {
  EighteenDigits d;
  if (TryFast(magnitude, d)) return d;
  return Slow(magnitude);
}

}  // namespace distbearing::calculator
