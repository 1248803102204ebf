// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// The bits of pi, defined here once. Every form of pi, pi/2, pi/4 and 2/pi
// the library uses (fixed-point words, the extended mantissa, doubles and
// their splits) is derived from them at compile time by the functions
// below, each exactly: pi 2^576 lies in [P, P + 1) for the integer P of
// kPiWords, so a truncation or rounding of pi 2^e is one of P's, and a
// value computed from P that could differ for some number in [P, P + 1)
// stops the compilation instead. The functions serve only the
// initialisers of constants: nothing here is compiled into code, so the
// vector kernels' file can use it too.
namespace distbearing::math::pi {

// P = floor(pi 2^576): the integer part 3, then 576 fraction bits, most
// significant word first (the hexadecimal expansion 3.243f6a8885a308d3...).
inline constexpr int kFractionBits = 576;
inline constexpr std::array<std::uint64_t, 10> kPiWords = {
    0x0000000000000003, 0x243f6a8885a308d3, 0x13198a2e03707344, 0xa4093822299f31d0,
    0x082efa98ec4e6c89, 0x452821e638d01377, 0xbe5466cf34e90c6c, 0xc0ac29b7c97c50dd,
    0x3f84d5b5b5470917, 0x9216d5d98979fb1b};

namespace detail {

// A non-negative integer of up to 18 words, least significant first.
inline constexpr int kBigWords = 18;
using Big = std::array<std::uint64_t, kBigWords>;

constexpr Big FromWords(const std::array<std::uint64_t, 10>& mostFirst) {
  Big b{};
  for (std::size_t i = 0; i < mostFirst.size(); ++i) b[i] = mostFirst[mostFirst.size() - 1 - i];
  return b;
}

constexpr bool Bit(const Big& a, int i) {
  return i >= 0 && i < 64 * kBigWords && ((a[i / 64] >> (i % 64)) & 1) != 0;
}

constexpr int BitLength(const Big& a) {
  for (int i = kBigWords - 1; i >= 0; --i)
    if (a[i] != 0) return 64 * i + 64 - std::countl_zero(a[i]);
  return 0;
}

constexpr Big ShiftRight(const Big& a, int n) {
  Big r{};
  const int words = n / 64, bits = n % 64;
  for (int i = 0; i + words < kBigWords; ++i) {
    r[i] = a[i + words] >> bits;
    if (bits != 0 && i + words + 1 < kBigWords) r[i] |= a[i + words + 1] << (64 - bits);
  }
  return r;
}

constexpr Big ShiftLeft(const Big& a, int n) {
  Big r{};
  const int words = n / 64, bits = n % 64;
  for (int i = words; i < kBigWords; ++i) {
    r[i] = a[i - words] << bits;
    if (bits != 0 && i - words - 1 >= 0) r[i] |= a[i - words - 1] >> (64 - bits);
  }
  return r;
}

// Comparison and difference (a >= b) on the lowest `words` words.
constexpr bool Less(const Big& a, const Big& b, int words = kBigWords) {
  for (int i = words - 1; i >= 0; --i)
    if (a[i] != b[i]) return a[i] < b[i];
  return false;
}

constexpr Big Subtract(const Big& a, const Big& b, int words = kBigWords) {
  Big r = a;
  std::uint64_t borrow = 0;
  for (int i = 0; i < words; ++i) {
    const std::uint64_t d = a[i] - b[i];
    r[i] = d - borrow;
    borrow = (a[i] < b[i] || d < borrow) ? 1 : 0;
  }
  return r;
}

constexpr Big Add(const Big& a, std::uint64_t b) {
  Big r = a;
  for (int i = 0; i < kBigWords && b != 0; ++i) {
    r[i] += b;
    b = r[i] < b ? 1 : 0;
  }
  return r;
}

// floor(2^power / d) and the remainder, by restoring division one bit at
// a time from the first power of two above d (the quotient's bits above
// are 0), in place on the words below 2d, which hold the remainder.
struct Division {
  Big quotient;
  Big rest;
};
constexpr Division PowerOfTwoOver(int power, const Big& d) {
  const int length = BitLength(d);
  const int words = length / 64 + 1;
  Division r{};
  r.rest[length / 64] = std::uint64_t{1} << (length % 64);
  for (int i = power - length; i >= 0; --i) {
    if (!Less(r.rest, d, words)) {
      std::uint64_t borrow = 0;
      for (int j = 0; j < words; ++j) {
        const std::uint64_t difference = r.rest[j] - d[j];
        const std::uint64_t next = (r.rest[j] < d[j] || difference < borrow) ? 1 : 0;
        r.rest[j] = difference - borrow;
        borrow = next;
      }
      r.quotient[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    if (i == 0) break;
    for (int j = words - 1; j > 0; --j) r.rest[j] = (r.rest[j] << 1) | (r.rest[j - 1] >> 63);
    r.rest[0] <<= 1;
  }
  return r;
}

inline constexpr Big kPi = FromWords(kPiWords);

// The same result from P and from P + 1, or no constant at all.
template <class T>
constexpr T Decided(const T& fromP, const T& fromNext) {
  if (fromP != fromNext) throw "pi's 576 bits do not decide this value";
  return fromP;
}

// v 2^-scale to nearest (ties to even) or truncated, to `bits` significant
// bits, as an exponent and integer mantissa: v 2^-scale ~ m 2^exponent.
struct Cut {
  Big m;
  int exponent;
};
constexpr Cut CutTo(const Big& v, int scale, int bits, bool nearest) {
  const int drop = BitLength(v) - bits;
  Big m = drop >= 0 ? ShiftRight(v, drop) : ShiftLeft(v, -drop);
  if (nearest && drop > 0 && Bit(v, drop - 1)) {
    bool sticky = false;
    for (int i = 0; i < drop - 1; ++i) sticky = sticky || Bit(v, i);
    if (sticky || Bit(m, 0)) m = Add(m, 1);
  }
  int exponent = drop - scale;
  if (BitLength(m) > bits) {
    m = ShiftRight(m, 1);
    ++exponent;
  }
  return {m, exponent};
}

// m 2^exponent as a double, m of at most 53 bits, normal.
constexpr double ToDouble(const Cut& c) {
  const int length = BitLength(c.m);
  const int biased = c.exponent + length - 1 + 1023;
  if (length == 0 || length > 53 || biased <= 0 || biased >= 2047) throw "not a normal double";
  const std::uint64_t m = c.m[0] << (53 - length);  // the top bit at 52
  return std::bit_cast<double>((static_cast<std::uint64_t>(biased) << 52) |
                               (m & ((std::uint64_t{1} << 52) - 1)));
}

// v 2^-scale as the sum of N doubles: each part is what the parts before
// it leave, cut to bits[i] significant bits, truncated where truncate is
// set but for the last part, which is rounded to nearest.
template <std::size_t N>
constexpr std::array<double, N> Parts(Big v, int scale, const std::array<int, N>& bits,
                                      bool truncate) {
  std::array<double, N> parts{};
  for (std::size_t i = 0; i < N; ++i) {
    const bool nearest = !truncate || i + 1 == N;
    const Cut c = CutTo(v, scale, bits[i], nearest);
    parts[i] = ToDouble(c);
    if (i + 1 == N) break;
    const Big taken = ShiftLeft(c.m, c.exponent + scale);
    if (Less(v, taken)) throw "a part above the value: the rest would be negative";
    v = Subtract(v, taken);
  }
  return parts;
}

// floor(2^(1 + 64 words) / pi) from P: with N = 2^(1 + 64 words + 576),
// floor(N / (P + 1)) and q = floor(N / P) bracket it, and agree when the
// remainder N - q P is at least q.
template <std::size_t Words>
constexpr std::array<std::uint64_t, Words> TwoOverPiWords() {
  const int power = 1 + 64 * static_cast<int>(Words) + kFractionBits;
  const Division division = PowerOfTwoOver(power, kPi);
  const Big& q = division.quotient;
  if (Less(division.rest, q)) throw "pi's 576 bits do not decide 2/pi";
  std::array<std::uint64_t, Words> w{};
  for (std::size_t i = 0; i < Words; ++i) w[i] = q[Words - 1 - i];
  return w;
}

}  // namespace detail

// 2/pi = sum of kTwoOverPiWords[i] 2^(-64 (i + 1)), truncated after 448
// bits (floor(2^449 / pi), from P by the division above).
inline constexpr std::array<std::uint64_t, 7> kTwoOverPiWords = detail::TwoOverPiWords<7>();

// pi 2^scale truncated or rounded to nearest, as an integer's lowest Words
// words, most significant first: floor(pi 2^scale) = floor(P 2^(scale -
// 576)), and the rounding is floor((floor(pi 2^(scale + 1)) + 1) / 2).
template <std::size_t Words>
constexpr std::array<std::uint64_t, Words> Fixed(int scale, bool nearest) {
  using namespace detail;
  const Big t = ShiftRight(kPi, kFractionBits - scale - (nearest ? 1 : 0));
  const Big v = nearest ? ShiftRight(Add(t, 1), 1) : t;
  std::array<std::uint64_t, Words> w{};
  for (std::size_t i = 0; i < Words; ++i) w[i] = v[Words - 1 - i];
  return w;
}

// pi 2^scale truncated or rounded, as one 64-bit word or two of 128 bits.
constexpr std::uint64_t Fixed64(int scale, bool nearest) { return Fixed<1>(scale, nearest)[0]; }
constexpr unsigned __int128 Fixed128(int scale, bool nearest) {
  const auto w = Fixed<2>(scale, nearest);
  return (static_cast<unsigned __int128>(w[0]) << 64) | w[1];
}

// pi 2^exponent as the sum of N doubles of the given significant bits,
// all but the last truncated (truncate) or each rounded to nearest (a
// double-double pair is {53, 53}, false); a part rounded up, which would
// leave a negative rest, is refused.
template <std::size_t N>
constexpr std::array<double, N> Doubles(int exponent, const std::array<int, N>& bits,
                                        bool truncate) {
  using namespace detail;
  const int scale = kFractionBits - exponent;
  return Decided(Parts(kPi, scale, bits, truncate), Parts(Add(kPi, 1), scale, bits, truncate));
}

// 2/pi rounded to the nearest double (from the 448 bits of kTwoOverPiWords
// and from the number one unit above them, which must agree).
constexpr double TwoOverPiDouble() {
  using namespace detail;
  Big t{};
  for (std::size_t i = 0; i < kTwoOverPiWords.size(); ++i)
    t[i] = kTwoOverPiWords[kTwoOverPiWords.size() - 1 - i];
  constexpr int kScale = 64 * 7;
  return Decided(ToDouble(CutTo(t, kScale, 53, true)),
                 ToDouble(CutTo(Add(t, 1), kScale, 53, true)));
}

}  // namespace distbearing::math::pi
