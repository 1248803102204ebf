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
constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000;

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

// round(m * 2^e2 * 10^k) to an integer, ties to even, for 0 <= k <= 27:
// m * 5^k exactly in 128 bits, then the binary shift by e2 + k rounded.
std::uint64_t ScaledRounded(std::uint64_t m, int e2, int k) {
  const u128 p = u128{m} * kPowersOfFive[k];
  const int shift = e2 + k;
  if (shift >= 0) {  // an integer already; saturate what is beyond 64 bits
    const int width = 128 - std::countl_zero(static_cast<std::uint64_t>(p >> 64)) -
                      (p >> 64 == 0 ? std::countl_zero(static_cast<std::uint64_t>(p)) : 64);
    if (width + shift >= 64) return UINT64_MAX;
    return static_cast<std::uint64_t>(p << shift);
  }
  const int right = -shift;
  if (right >= 127) return 0;
  const u128 q = p >> right;
  const u128 rest = p - (q << right);
  const u128 half = u128{1} << (right - 1);
  const bool up = rest > half || (rest == half && (q & 1) != 0);
  return static_cast<std::uint64_t>(q + up);
}

// Exact 18-digit rounding of most doubles in the range the program shows
// (about 1e-10 to 1e17): value * 10^k lands in [10^17, 10^18) for
// k = 17 - floor(log10 value), and is computed exactly in 128 bits.
bool TryFast(double magnitude, EighteenDigits& out) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0) return false;  // subnormal
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int e2 = biased - 1075;

  // floor(log10 2^(biased - 1023)), by the usual 78913 / 2^18 ~ log10 2:
  // the value's decade or the one below; the range check on the scaled
  // integer corrects it.
  int decade = ((biased - 1023) * 78913) >> 18;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = kEighteen - 1 - decade;
    if (k < 0 || k > kMaxFastScale) return false;
    const std::uint64_t n = ScaledRounded(m, e2, k);
    if (n >= kTenTo18) {
      ++decade;
    } else if (n < kTenTo17) {
      --decade;
    } else {
      out = {n, decade + 1};
      return true;
    }
  }
  return false;
}

// Any other double, through the library's exact conversion:
// "d.ddddddddddddddddde+x".
EighteenDigits Slow(double magnitude) {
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
