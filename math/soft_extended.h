// SPDX-License-Identifier: MIT
#pragma once

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

// x87 extended precision in software: a 64-bit mantissa with an explicit
// integer bit, a 15-bit exponent biased by 16383 and a sign, kept as the x87
// memory image (the mantissa, then the sign-and-exponent field), so that a
// reader of those two fields works on it as on the hardware's long double.
//
// Every operation gives the x87 result bit for bit (precision control at 64
// bits, round to nearest with ties to even, every exception masked): the
// exact result rounded once, gradual underflow down to 2^-16445 rounded
// once from the exact value, overflow to infinity; an invalid operation, or
// an operand in a format the x87 does not support (an unnormal, a
// pseudo-infinity or a pseudo-NaN), gives the real indefinite (a negative
// quiet NaN with mantissa 0xc000000000000000); a NaN operand gives the NaN
// of larger significand (signalling or not), quieted. There are no status
// flags: the faults of the computation are explicit tests of its operands.
namespace distbearing::math {

class SoftExtended {
 public:
  using Uint128 = unsigned __int128;

  static constexpr int kBias = 16383;
  static constexpr int kMaxBiased = 0x7fff;  // infinities and NaNs
  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

  // Exact (defined ahead of the constructor that uses it, for clang).
  template <std::integral I>
  static constexpr SoftExtended FromInteger(I x) {
    const bool negative = x < 0;
    const auto magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
    if (magnitude == 0) return Zero(false);
    const int shift = std::countl_zero(magnitude);  // exact: no rounding
    return FromFields(magnitude << shift,
                      static_cast<std::uint16_t>((kBias + 63 - shift) | (negative ? kSignBit : 0)));
  }

  // Uninitialised, as a long double is.
  SoftExtended() = default;

  // Exact, as loading a double or an integer is (a signalling NaN is
  // quieted).
  constexpr SoftExtended(double x) : SoftExtended(FromDouble(x)) {}
  template <std::integral I>
  constexpr SoftExtended(I x) : SoftExtended(FromInteger(x)) {}
  // No silent rounding through double from a wider type (long double,
  // __float128).
  template <class T>
  requires(!std::integral<T> && !std::same_as<T, double> && !std::same_as<T, float> &&
           std::is_convertible_v<T, double>) SoftExtended(T)
  = delete;

  // +-significand 2^exponent, rounded once.
  static constexpr SoftExtended FromWide(bool negative, Uint128 significand, int exponent) {
    if (significand == 0) return Zero(negative);
    const std::uint64_t high = static_cast<std::uint64_t>(significand >> 64);
    const int shift = high != 0 ? std::countl_zero(high)
                                : 64 + std::countl_zero(static_cast<std::uint64_t>(significand));
    return Round(negative, exponent + 127 - shift, significand << shift, false);
  }

  // The value with these two fields, as they are stored.
  static constexpr SoftExtended FromFields(std::uint64_t mantissa, std::uint16_t signExponent) {
    SoftExtended r;
    r.mantissa_ = mantissa;
    r.exponentWord_ = std::uint64_t{signExponent} << kFieldShift;
    return r;
  }
  // +-mantissa 2^(exponent - 63), rounded once.
  static constexpr SoftExtended FromParts(bool negative, std::uint64_t mantissa, int exponent) {
    if (mantissa == 0) return Zero(negative);
    const int shift = std::countl_zero(mantissa);
    return Round(negative, exponent - shift, Uint128{mantissa << shift} << 64, false);
  }

  constexpr std::uint64_t Mantissa() const { return mantissa_; }
  constexpr std::uint16_t SignExponent() const {
    return static_cast<std::uint16_t>(exponentWord_ >> kFieldShift);
  }
  constexpr int Biased() const { return SignExponent() & kMaxBiased; }
  constexpr bool Negative() const { return (SignExponent() & kSignBit) != 0; }

  // Rounded to nearest, as storing to a double is.
  [[gnu::always_inline]] explicit constexpr operator double() const { return ToDouble(); }
  // The nearest double hi and the rest x - hi, which has at most 11
  // significant bits and is exact as a double: for a normal value of
  // exponent -959 to 1022, the kept bits rounded as ToDouble rounds them
  // and the dropped ones less the unit carried up, scaled by 2^(e - 63)
  // (a zero rest is +0, as the difference is); otherwise through the
  // subtraction.
  struct DoubleSplit {
    double hi;
    double lo;
  };
  constexpr DoubleSplit SplitToDoubles() const {
    constexpr int kLowest = -959, kHighest = 1022;
    const int exponent = Biased() - kBias;
    if (static_cast<unsigned>(exponent - kLowest) <= kHighest - kLowest &&
        (mantissa_ & kIntegerBit) != 0) [[likely]] {
      const std::uint64_t kept = mantissa_ >> 11;
      const auto rest = static_cast<std::int64_t>(mantissa_ & 0x7ff);
      const auto up = static_cast<std::int64_t>((mantissa_ & 0x7ff) + 0x3ff + (kept & 1)) >> 11;
      const std::int64_t low = rest - up * 0x800;
      const double scale =
          std::bit_cast<double>(static_cast<std::uint64_t>(exponent - 63 + 1023) << 52);
      return {ToDouble(), static_cast<double>(Negative() ? -low : low) * scale};
    }
    const double hi = ToDouble();
    return {hi, static_cast<double>(*this - SoftExtended(hi))};
  }

  // Truncated towards zero, as the x87's truncating store is; a value out
  // of the integer's range, and a NaN, give its most negative value.
  template <std::signed_integral I>
  explicit constexpr operator I() const {
    return static_cast<I>(Truncate(8 * sizeof(I)));
  }
  // Truncated towards zero, for a value in [0, 2^64).
  explicit constexpr operator std::uint64_t() const {
    if (!IsFiniteValue() || IsZero()) return 0;
    const Unpacked u = Unpack();
    if (u.exponent < 0) return 0;
    return u.exponent >= 63 ? u.mantissa : u.mantissa >> (63 - u.exponent);
  }

  friend constexpr SoftExtended operator-(SoftExtended a) {
    a.FlipSign();
    return a;
  }
  friend constexpr SoftExtended operator+(SoftExtended a) { return a; }

  [[gnu::always_inline]] friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return Add(a, b, false);
  }
  [[gnu::always_inline]] friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return Add(a, b, true);
  }
  [[gnu::always_inline]] friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
    if (BothNormal(a, b)) [[likely]]
      return MultiplyNormal(a, b);
    return MultiplySpecial(a, b);
  }
  [[gnu::always_inline]] friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
    if (BothNormal(a, b)) [[likely]]
      return DivideNormal(a, b);
    return DivideSpecial(a, b);
  }
  constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  // Ordered comparisons are false when either operand is a NaN (or in an
  // unsupported format); -0 equals +0.
  friend constexpr bool operator==(SoftExtended a, SoftExtended b) { return Compare(a, b) == 0; }
  friend constexpr bool operator<(SoftExtended a, SoftExtended b) { return Compare(a, b) == -1; }
  friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return Compare(a, b) == 1; }
  friend constexpr bool operator<=(SoftExtended a, SoftExtended b) {
    const int c = Compare(a, b);
    return c == -1 || c == 0;
  }
  friend constexpr bool operator>=(SoftExtended a, SoftExtended b) {
    const int c = Compare(a, b);
    return c == 1 || c == 0;
  }

  // The square root, correctly rounded; -0 for -0, the indefinite for a
  // negative argument.
  friend SoftExtended Sqrt(SoftExtended x) {
    if (x.IsNormal() && !x.Negative()) [[likely]]
      return SqrtFinite(x.Unpack());
    return SqrtSpecial(x);
  }

  // The x87 classes of a bit pattern.
  constexpr bool IsSupported() const {
    const int e = Biased();
    return e == 0 || (mantissa_ & kIntegerBit) != 0;
  }
  constexpr bool IsNaNOrUnsupported() const {
    return !IsSupported() || (Biased() == kMaxBiased && (mantissa_ << 1) != 0);
  }
  constexpr bool IsInfinity() const { return Biased() == kMaxBiased && mantissa_ == kIntegerBit; }
  constexpr bool IsZero() const { return Biased() == 0 && mantissa_ == 0; }
  // Finite, zeros and subnormals included, in a supported format.
  constexpr bool IsFiniteValue() const { return Biased() != kMaxBiased && IsSupported(); }

  // The exponent of the leading bit, for a finite non-zero value.
  constexpr int LeadingExponent() const { return Unpack().exponent; }

  // The largest integer not above the value, for a finite value.
  constexpr SoftExtended Floor() const {
    if (IsZero()) return *this;
    const Unpacked u = Unpack();
    if (u.exponent >= 63) return *this;
    if (u.exponent < 0) return u.negative ? SoftExtended(-1) : Zero(false);
    const int fractionBits = 63 - u.exponent;
    const std::uint64_t integer = u.mantissa >> fractionBits;
    const bool fraction = (u.mantissa << (64 - fractionBits)) != 0;
    return FromParts(u.negative, integer + (u.negative && fraction ? 1 : 0), 63);
  }

  // x 2^n rounded once (as the x87's scale instruction does).
  friend constexpr SoftExtended Ldexp(SoftExtended x, int n) {
    if (!x.IsFiniteValue()) return x.IsNaNOrUnsupported() ? Quieted(x) : x;
    if (x.IsZero()) return x;
    constexpr int kLimit = 1 << 16;  // beyond every exponent's reach
    n = n < -kLimit ? -kLimit : n > kLimit ? kLimit : n;
    const Unpacked u = x.Unpack();
    return Round(u.negative, u.exponent + n, Uint128{u.mantissa} << 64, false);
  }

 private:
  // x = +-mantissa 2^(exponent - 63), the mantissa's top bit set.
  struct Unpacked {
    std::uint64_t mantissa;
    int exponent;
    bool negative;
  };

  static constexpr SoftExtended Zero(bool negative) {
    return FromFields(0, negative ? kSignBit : 0);
  }
  static constexpr SoftExtended Infinity(bool negative) {
    return FromFields(kIntegerBit,
                      static_cast<std::uint16_t>(kMaxBiased | (negative ? kSignBit : 0)));
  }
  static constexpr SoftExtended Indefinite() { return FromFields(kIntegerBit | kQuietBit, 0xffff); }
  static constexpr SoftExtended Quieted(SoftExtended x) {
    if (!x.IsSupported()) return Indefinite();
    return FromFields(x.mantissa_ | kQuietBit, x.SignExponent());
  }

  // A normal number: biased exponent 1..0x7ffe with the integer bit set.
  constexpr bool IsNormal() const {
    return static_cast<unsigned>(Biased() - 1) < kMaxBiased - 1 && (mantissa_ & kIntegerBit) != 0;
  }
  static constexpr bool BothNormal(SoftExtended a, SoftExtended b) {
    return static_cast<unsigned>(a.Biased() - 1) < kMaxBiased - 1 &&
           static_cast<unsigned>(b.Biased() - 1) < kMaxBiased - 1 &&
           (a.mantissa_ & b.mantissa_ & kIntegerBit) != 0;
  }

  // For a finite non-zero value; subnormals (and the pseudo-subnormals,
  // biased exponent 0 with the integer bit set) weigh as exponent 1.
  constexpr Unpacked Unpack() const {
    const int biased = Biased();
    if (biased != 0) [[likely]]
      return {mantissa_, biased - kBias, Negative()};
    const int shift = std::countl_zero(mantissa_);
    return {mantissa_ << shift, 1 - kBias - shift, Negative()};
  }

  // +-(significand + f) 2^(exponent - 127) rounded to nearest, ties to
  // even: the significand's top bit is set, and f lies in (0, 1) when
  // sticky and is 0 otherwise. Below 2^-16382 the value is first shifted
  // to the subnormal's place, then rounded, once; a magnitude of 2^16384
  // or more after rounding is infinity.
  static constexpr SoftExtended Round(bool negative, int exponent, Uint128 significand,
                                      bool sticky) {
    int biased = exponent + kBias;
    if (biased <= 0) [[unlikely]] {
      const int shift = 1 - biased;
      if (shift > 64) return Zero(negative);
      sticky = sticky || (significand << (128 - shift)) != 0;
      significand >>= shift;
      biased = 0;
    }
    std::uint64_t mantissa = static_cast<std::uint64_t>(significand >> 64);
    const std::uint64_t rest = static_cast<std::uint64_t>(significand);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    if (rest > kHalf || (rest == kHalf && (sticky || (mantissa & 1) != 0))) {
      ++mantissa;
      if (mantissa == 0) {  // carried out: 2^64 = 2^63 2^1
        mantissa = kIntegerBit;
        ++biased;
      }
    }
    if (biased == 0 && (mantissa & kIntegerBit) != 0) biased = 1;  // rounded up to normal
    if (biased >= kMaxBiased) [[unlikely]]
      return Infinity(negative);
    return FromFields(mantissa, static_cast<std::uint16_t>(biased | (negative ? kSignBit : 0)));
  }

  // The NaN result of an operation with a NaN or unsupported operand.
  static constexpr SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) {
    if (!a.IsSupported() || !b.IsSupported()) return Indefinite();
    const bool aNaN = a.IsNaNOrUnsupported();
    const bool bNaN = b.IsNaNOrUnsupported();
    if (aNaN && bNaN) {
      if (a.mantissa_ != b.mantissa_) return Quieted(a.mantissa_ > b.mantissa_ ? a : b);
      return Quieted(a.Negative() ? b : a);
    }
    return Quieted(aNaN ? a : b);
  }

  // a +- b: the exact sum of the mantissas aligned in 128 bits (the
  // smaller's shifted-out bits, when any, jammed into one sticky unit),
  // normalised and rounded once.
  [[gnu::always_inline]] static constexpr SoftExtended Add(SoftExtended a, SoftExtended b,
                                                           bool subtract) {
    if (subtract && !b.IsNaNOrUnsupported()) b.FlipSign();  // a NaN keeps its sign
    if (BothNormal(a, b)) [[likely]]
      return AddNormal(a, b);
    return AddSpecial(a, b);
  }

  // The common sums of normal numbers in 64-bit words: the smaller shifted
  // by d < 64 places into a high word and the 64 bits below it, exactly.
  // A difference moves the result by one place at most for d >= 2; for
  // d <= 1 it is exact after normalising (the word below holds one bit at
  // most). A result that would leave the normal range, and d >= 64, go
  // through AddFinite.
  [[gnu::always_inline]] static constexpr SoftExtended AddNormal(SoftExtended a, SoftExtended b) {
    // The larger exponent first, both cases formed and one selected: the
    // signs and exponents of the computation's operands follow no pattern
    // a branch predictor could learn.
    const bool swap = a.Biased() < b.Biased();
    const SoftExtended big = swap ? b : a;
    const SoftExtended small = swap ? a : b;
    const int d = big.Biased() - small.Biased();
    const bool same = big.Negative() == small.Negative();
    if (d >= 64 || (!same && big.Biased() < 2)) [[unlikely]]
      return AddFinite(big.Unpack(), small.Unpack());
    if (!same && d < 2) return CancelNormal(big, small, d);
    const std::uint64_t high = small.mantissa_ >> d;
    const std::uint64_t low = (small.mantissa_ << (63 - d)) << 1;  // the bits shifted out
    const int biased = big.Biased();
    // The sum, one place right when it carries out, and the difference, one
    // place left when its top bit is clear, each by a shift of 0 or 1: the
    // carry and the top bit are the data's, and a branch on them would be
    // mispredicted as often as not.
    const std::uint64_t sum = big.mantissa_ + high;
    const std::uint64_t carry = sum < high;
    const std::uint64_t sumMantissa = (sum >> carry) | (carry << 63);
    const std::uint64_t sumRest = ((sum & carry) << 63) | (low >> carry);
    // The difference for d >= 2 (CancelNormal takes d <= 1).
    const std::uint64_t difference = big.mantissa_ - high - (low != 0 ? 1 : 0);
    const std::uint64_t below = std::uint64_t{0} - low;
    const std::uint64_t left = ~difference >> 63;
    const std::uint64_t differenceMantissa = (difference << left) | ((below >> 63) & left);
    const std::uint64_t differenceRest = below << left;
    return RoundNormal(SignOf(big),
                       same ? biased + static_cast<int>(carry) : biased - static_cast<int>(left),
                       same ? sumMantissa : differenceMantissa, same ? sumRest : differenceRest,
                       same && (carry & low) != 0);
  }

  // a - b in magnitude for opposite signs, d = their biased exponents'
  // difference, 0 or 1: exact, normalised by up to 64 places.
  static constexpr SoftExtended CancelNormal(SoftExtended big, SoftExtended small, int d) {
    const bool swap = d == 0 && big.mantissa_ < small.mantissa_;  // selected, not branched
    const SoftExtended a = swap ? small : big;
    const SoftExtended b = swap ? big : small;
    const std::uint64_t high = b.mantissa_ >> d;
    const std::uint64_t low = d == 0 ? 0 : b.mantissa_ << 63;
    const std::uint64_t difference = a.mantissa_ - high - (low != 0 ? 1 : 0);
    const std::uint64_t below = std::uint64_t{0} - low;
    if (difference == 0) {
      if (below == 0) return Zero(false);
      return AddFinite(a.Unpack(), b.Unpack());
    }
    const int shift = std::countl_zero(difference);
    const int biased = a.Biased() - shift;
    if (biased < 1) [[unlikely]]
      return AddFinite(a.Unpack(), b.Unpack());
    const std::uint64_t mantissa =
        shift == 0 ? difference : (difference << shift) | (below >> (64 - shift));
    return RoundNormal(SignOf(a), biased, mantissa, shift == 0 ? below : below << shift, false);
  }

  // +-(mantissa + (rest + f) 2^-64) 2^(biased - kBias - 63) rounded to
  // nearest, ties to even (f in (0, 1) when sticky, else 0), for a
  // normalised mantissa and biased >= 1; `sign` is the sign bit of the
  // sign-and-exponent field.
  [[gnu::always_inline]] static constexpr SoftExtended RoundNormal(std::uint16_t sign, int biased,
                                                                   std::uint64_t mantissa,
                                                                   std::uint64_t rest,
                                                                   bool sticky) {
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    // Without branches: the rounding direction is the data's.
    const bool up = (rest > kHalf) | ((rest == kHalf) & (sticky | ((mantissa & 1) != 0)));
    mantissa += up;
    const bool carried = mantissa == 0;  // 2^64 = 2^63 2^1
    mantissa |= std::uint64_t{carried} << 63;
    biased += carried;
    if (biased >= kMaxBiased) [[unlikely]]
      return Infinity(sign != 0);
    return FromFields(mantissa, static_cast<std::uint16_t>(biased | sign));
  }

  // The sign bit of the sign-and-exponent field, of a value and of a
  // product or quotient.
  static constexpr std::uint16_t SignOf(SoftExtended x) {
    return static_cast<std::uint16_t>(x.SignExponent() & kSignBit);
  }
  static constexpr std::uint16_t ProductSign(SoftExtended a, SoftExtended b) {
    return static_cast<std::uint16_t>((a.SignExponent() ^ b.SignExponent()) & kSignBit);
  }

  // The product of normal numbers whose result is normal, from the two
  // words of the exact product, one place left when its top bit is clear
  // (about as often as not); the rest through MultiplyFinite.
  [[gnu::always_inline]] static constexpr SoftExtended MultiplyNormal(SoftExtended a,
                                                                      SoftExtended b) {
    const Uint128 p = Uint128{a.mantissa_} * b.mantissa_;
    const auto high = static_cast<std::uint64_t>(p >> 64);
    const auto low = static_cast<std::uint64_t>(p);
    const std::uint64_t clear = ~high >> 63;
    const int biased = a.Biased() + b.Biased() - kBias + 1 - static_cast<int>(clear);
    if (biased < 1) [[unlikely]]
      return MultiplyFinite(a.Unpack(), b.Unpack());
    return RoundNormal(ProductSign(a, b), biased, (high << clear) | ((low >> 63) & clear),
                       low << clear, false);
  }

  [[gnu::noinline]] static constexpr SoftExtended AddFinite(Unpacked a, Unpacked b) {
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.mantissa < b.mantissa))
      std::swap(a, b);
    const int d = a.exponent - b.exponent;
    const Uint128 big = Uint128{a.mantissa} << 63;
    Uint128 small = Uint128{b.mantissa} << 63;
    bool lost = false;
    if (d != 0) {
      if (d < 128) {
        lost = (small << (128 - d)) != 0;
        small >>= d;
      } else {
        lost = true;
        small = 0;
      }
    }
    Uint128 sum;
    if (a.negative == b.negative) {
      sum = big + small;
    } else {
      sum = big - small - (lost ? 1 : 0);
      if (sum == 0) return Zero(false);  // exact cancellation: +0
    }
    const int high =
        static_cast<int>(sum >> 64 == 0 ? 64 + std::countl_zero(static_cast<std::uint64_t>(sum))
                                        : std::countl_zero(static_cast<std::uint64_t>(sum >> 64)));
    return Round(a.negative, a.exponent + 1 - high, sum << high, lost);
  }

  [[gnu::noinline]] static constexpr SoftExtended AddSpecial(SoftExtended a, SoftExtended b) {
    if (a.IsNaNOrUnsupported() || b.IsNaNOrUnsupported()) return PropagateNaN(a, b);
    if (a.IsInfinity() || b.IsInfinity()) {
      if (a.IsInfinity() && b.IsInfinity() && a.Negative() != b.Negative()) return Indefinite();
      return a.IsInfinity() ? a : b;
    }
    if (a.IsZero() && b.IsZero()) return Zero(a.Negative() && b.Negative());
    if (a.IsZero() || b.IsZero()) {  // the other, normalised if it is a pseudo-subnormal
      const Unpacked u = (a.IsZero() ? b : a).Unpack();
      return Round(u.negative, u.exponent, Uint128{u.mantissa} << 64, false);
    }
    return AddFinite(a.Unpack(), b.Unpack());
  }

  // The exact 128-bit product of the mantissas, rounded once.
  [[gnu::noinline]] static constexpr SoftExtended MultiplyFinite(Unpacked a, Unpacked b) {
    const Uint128 p = Uint128{a.mantissa} * b.mantissa;
    const bool top = (p >> 127) != 0;
    return Round(a.negative != b.negative, a.exponent + b.exponent + (top ? 1 : 0),
                 top ? p : p << 1, false);
  }

  [[gnu::noinline]] static constexpr SoftExtended MultiplySpecial(SoftExtended a, SoftExtended b) {
    if (a.IsNaNOrUnsupported() || b.IsNaNOrUnsupported()) return PropagateNaN(a, b);
    const bool negative = a.Negative() != b.Negative();
    if (a.IsInfinity() || b.IsInfinity()) {
      if (a.IsZero() || b.IsZero()) return Indefinite();
      return Infinity(negative);
    }
    if (a.IsZero() || b.IsZero()) return Zero(negative);
    return MultiplyFinite(a.Unpack(), b.Unpack());
  }

  // A mantissa (2^63 <= m < 2^64) as a double, within a few units, and
  // back, clamped into that range: through signed 64-bit integers, which
  // convert in one instruction.
  static constexpr double ToEstimate(std::uint64_t m) {
    return static_cast<double>(static_cast<std::int64_t>(m >> 1)) * 2;
  }
  static constexpr std::uint64_t FromEstimate(double estimate) {
    constexpr double kLow = 0x1p62, kHigh = 0x1p63 - 0x1p10;  // halves of the range's ends
    const double half = estimate * 0.5;
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(half < kLow    ? kLow
                                                                : half > kHigh ? kHigh
                                                                               : half))
           << 1;
  }

  // a when `pick`, else b, through masks: for a choice by the data (a
  // correction step, the rounding direction), which follows no pattern a
  // branch predictor could learn and which a conditional expression may
  // compile into a branch.
  static constexpr std::uint64_t Pick(bool pick, std::uint64_t a, std::uint64_t b) {
    const std::uint64_t mask = std::uint64_t{0} - pick;
    return (a & mask) | (b & ~mask);
  }

  // The quotient of normal numbers whose result is normal. With N =
  // a.mantissa 2^63 (when a.mantissa >= b.mantissa) or 2^64, the integer
  // quotient Q = floor(N / b.mantissa) is a mantissa (2^63 <= Q < 2^64):
  // estimated from the doubles' quotient (within 2^12), corrected once
  // from the exact residual N - Q b.mantissa (the correction's own error
  // is far below a unit, so the truncated correction lands within one of
  // Q), then settled by one unit step each way so that 0 <= residual <
  // b.mantissa, which decides the rounding. No 128-bit division.
  static constexpr SoftExtended DivideNormal(SoftExtended a, SoftExtended b) {
    if (std::is_constant_evaluated()) return DivideFinite(a.Unpack(), b.Unpack());
    const std::uint64_t ma = a.mantissa_, mb = b.mantissa_;
    if (mb == kIntegerBit) {
      // A power of two (the computation divides by 4 and 8): the mantissa
      // stays and the exponent moves, exactly, while the result is normal.
      const int exact = a.Biased() - b.Biased() + kBias;
      if (exact >= 1 && exact < kMaxBiased)
        return FromFields(ma, static_cast<std::uint16_t>(ProductSign(a, b) | exact));
    }
    const bool wide = ma < mb;  // N = ma 2^64
    const int biased = a.Biased() - b.Biased() + kBias - (wide ? 1 : 0);
    if (biased < 1) [[unlikely]]
      return DivideFinite(a.Unpack(), b.Unpack());
    const Uint128 n = Uint128{ma} << (wide ? 64 : 63);
    const double reciprocal = 1 / ToEstimate(mb);
    const std::uint64_t q0 = FromEstimate(ToEstimate(ma) * reciprocal * (wide ? 0x1p64 : 0x1p63));
    // |residual| < 2^77: its top bits as a 64-bit integer suffice.
    const auto r0 = static_cast<__int128>(n - Uint128{q0} * mb);
    const double correction =
        static_cast<double>(static_cast<std::int64_t>(r0 >> 16)) * 0x1p16 * reciprocal;
    // Within one of the quotient: one step down or up, without branches.
    // (Unsigned arithmetic modulo 2^128; the true rest lies in (-mb, 2 mb).)
    Uint128 q = Uint128{q0} +
                static_cast<Uint128>(static_cast<__int128>(static_cast<std::int64_t>(correction)));
    auto r = static_cast<__int128>(n - q * mb);
    const bool over = r < 0;
    q -= over;
    r += Pick(over, mb, 0);
    const bool under = r >= static_cast<__int128>(mb);
    q += under;
    r -= Pick(under, mb, 0);
    const auto rest = static_cast<std::uint64_t>(r);
    // Twice the rest against b.mantissa: above half, at half, below.
    const bool above = rest > mb - rest;
    const bool at = rest == mb - rest;
    const std::uint64_t half = (static_cast<std::uint64_t>(above | at) << 63) | above;
    return RoundNormal(ProductSign(a, b), biased, static_cast<std::uint64_t>(q), half, false);
  }

  // The quotient of the mantissas to 65 bits and the sign of the rest.
  [[gnu::noinline]] static constexpr SoftExtended DivideFinite(Unpacked a, Unpacked b) {
    const bool negative = a.negative != b.negative;
    // a.mantissa 2^64 / b.mantissa lies in (2^63, 2^65).
    const Uint128 numerator = Uint128{a.mantissa} << 64;
    Uint128 q = numerator / b.mantissa;
    std::uint64_t r = static_cast<std::uint64_t>(numerator - q * b.mantissa);
    int exponent = a.exponent - b.exponent;
    if ((q >> 64) == 0) {  // 64 bits: one more from the rest
      const bool bit = r >= b.mantissa - r;
      q = (q << 1) | (bit ? 1 : 0);
      r = bit ? r - (b.mantissa - r) : 2 * r;
      --exponent;
    }
    return Round(negative, exponent, q << 63, r != 0);
  }

  [[gnu::noinline]] static constexpr SoftExtended DivideSpecial(SoftExtended a, SoftExtended b) {
    if (a.IsNaNOrUnsupported() || b.IsNaNOrUnsupported()) return PropagateNaN(a, b);
    const bool negative = a.Negative() != b.Negative();
    if (a.IsInfinity()) return b.IsInfinity() ? Indefinite() : Infinity(negative);
    if (b.IsInfinity()) return Zero(negative);
    if (b.IsZero()) return a.IsZero() ? Indefinite() : Infinity(negative);
    if (a.IsZero()) return Zero(negative);
    return DivideFinite(a.Unpack(), b.Unpack());
  }

  // sqrt(m 2^t) = sqrt(N) 2^((t - k)/2) with N = m 2^k in [2^126, 2^128)
  // and t - k even; the integer root s of N from a double root (within
  // 2^12) and one Newton step on the exact residual (whose error, 2^-40 or
  // so, leaves the truncated step within one of s), settled by one unit
  // step each way, then rounded up when N - s^2 > s (no root of an
  // integer is a midpoint).
  static SoftExtended SqrtFinite(Unpacked x) {
    const int t = x.exponent - 63;
    const int k = 64 - (t & 1);
    const Uint128 n = Uint128{x.mantissa} << k;
    const double root = std::sqrt(ToEstimate(static_cast<std::uint64_t>(n >> 64)) * 0x1p64);
    const double halfReciprocal = 0.5 / root;
    std::uint64_t s = FromEstimate(root);
    const auto residual = static_cast<__int128>(n - Uint128{s} * s);
    // |residual| < 2^77: its top bits as a 64-bit integer suffice.
    const double step =
        static_cast<double>(static_cast<std::int64_t>(residual >> 16)) * 0x1p16 * halfReciprocal;
    const __int128 improved = static_cast<__int128>(s) + static_cast<std::int64_t>(step);
    constexpr __int128 kLow = __int128{1} << 63, kHigh = (__int128{1} << 64) - 1;
    s = static_cast<std::uint64_t>(improved < kLow ? kLow : improved > kHigh ? kHigh : improved);
    // Within one of the integer root: one step down or up, without
    // branches.
    const bool over = Uint128{s} * s > n;
    s -= over;
    Uint128 rest = n - Uint128{s} * s;
    const bool under = rest > 2 * Uint128{s};
    rest -= (2 * Uint128{s} + 1) & (Uint128{0} - under);
    s += under;
    int exponent = (t - k) / 2 + 63;
    s += rest > s;  // the rounding direction, without a branch
    if (s == 0) [[unlikely]] {  // rounded up to 2^64
      s = kIntegerBit;
      ++exponent;
    }
    return FromFields(s, static_cast<std::uint16_t>(exponent + kBias));
  }

  static SoftExtended SqrtSpecial(SoftExtended x) {
    if (x.IsNaNOrUnsupported()) return Quieted(x);
    if (x.IsZero()) return x;
    if (x.Negative()) return Indefinite();
    if (x.IsInfinity()) return x;
    return SqrtFinite(x.Unpack());
  }

  // -1, 0, 1 as a is below, equal to or above b; 2 when unordered.
  static constexpr int Compare(SoftExtended a, SoftExtended b) {
    if (a.IsNaNOrUnsupported() || b.IsNaNOrUnsupported()) return 2;
    // The magnitude's order: subnormals weigh as biased exponent 1.
    const auto key = [](SoftExtended x) {
      const int e = x.Biased();
      return (Uint128{static_cast<std::uint64_t>(e == 0 ? 1 : e)} << 64) | x.mantissa_;
    };
    const bool aZero = a.mantissa_ == 0 && a.Biased() == 0;
    const bool bZero = b.mantissa_ == 0 && b.Biased() == 0;
    if (aZero && bZero) return 0;
    const Uint128 ka = key(a), kb = key(b);
    if (a.Negative() != b.Negative()) return a.Negative() ? -1 : 1;
    if (ka == kb) return 0;
    return (ka < kb) != a.Negative() ? -1 : 1;
  }

  [[gnu::always_inline]] static constexpr SoftExtended FromDouble(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const auto sign = static_cast<std::uint16_t>((bits >> 48) & kSignBit);
    if (static_cast<unsigned>(biased - 1) < 0x7fe) [[likely]]  // normal
      return FromFields(kIntegerBit | (fraction << 11),
                        static_cast<std::uint16_t>(sign | (biased - 1023 + kBias)));
    if (biased == 0x7ff) {
      if (fraction == 0) return Infinity(negative);
      return FromFields(kIntegerBit | kQuietBit | (fraction << 11),
                        static_cast<std::uint16_t>(sign | kMaxBiased));
    }
    return FromParts(negative, fraction, -1074 + 63);  // zero or subnormal
  }

  constexpr double ToDouble() const {
    const std::uint64_t sign = static_cast<std::uint64_t>(SignExponent() & kSignBit) << 48;
    // A normal value in the normal double range: the biased exponent less
    // one, shifted into place, plus the 53 kept bits rounded (ties to
    // even), whose carry moves the exponent by itself, to infinity too.
    const std::uint64_t exponentLessOne = static_cast<std::uint64_t>(Biased()) - (kBias - 1022);
    if (exponentLessOne < 2046 && (mantissa_ & kIntegerBit) != 0) [[likely]] {
      std::uint64_t kept = mantissa_ >> 11;
      const std::uint64_t rest = mantissa_ & 0x7ff;
      kept += (rest + 0x3ff + (kept & 1)) >> 11;
      return std::bit_cast<double>(sign | ((exponentLessOne << 52) + kept));
    }
    constexpr std::uint64_t kExponentField = std::uint64_t{0x7ff} << 52;
    if (!IsSupported()) return std::bit_cast<double>(std::uint64_t{0xfff8} << 48);
    if (Biased() == kMaxBiased) {
      const std::uint64_t fraction = (mantissa_ << 1) >> 12;
      if (fraction == 0 && (mantissa_ << 1) == 0)
        return std::bit_cast<double>(sign | kExponentField);
      return std::bit_cast<double>(sign | kExponentField | fraction | (std::uint64_t{1} << 51));
    }
    if (IsZero()) return std::bit_cast<double>(sign);
    const Unpacked u = Unpack();
    int biased = u.exponent + 1023;
    if (biased >= 0x7ff) return std::bit_cast<double>(sign | kExponentField);
    int drop = 11;
    if (biased <= 0) {
      drop += 1 - biased;
      biased = 0;
      if (drop > 64) return std::bit_cast<double>(sign);
    }
    std::uint64_t kept = drop == 64 ? 0 : u.mantissa >> drop;
    const std::uint64_t rest =
        drop == 64 ? u.mantissa : u.mantissa & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    // kept carries into the exponent field by itself: 2^53 at a normal's
    // exponent, 2^52 (the smallest normal) from a subnormal's.
    const std::uint64_t bits =
        (static_cast<std::uint64_t>(biased == 0 ? 0 : biased - 1) << 52) + kept;
    if (bits >= kExponentField) return std::bit_cast<double>(sign | kExponentField);
    return std::bit_cast<double>(sign | bits);
  }

  // Truncated towards zero to a signed integer of `width` bits; NaNs,
  // infinities and values whose truncation lies outside (-2^(width - 1),
  // 2^(width - 1)) give -2^(width - 1).
  constexpr std::int64_t Truncate(int width) const {
    const std::int64_t lowest = -(std::int64_t{1} << (width - 2)) * 2;
    if (!IsFiniteValue()) return lowest;
    if (IsZero()) return 0;
    const Unpacked u = Unpack();
    if (u.exponent < 0) return 0;
    if (u.exponent >= width - 1) return lowest;
    const auto magnitude = static_cast<std::int64_t>(u.mantissa >> (63 - u.exponent));
    return u.negative ? -magnitude : magnitude;
  }

  std::uint64_t mantissa_;
  // The sign-and-exponent field, held in a whole word whose other bits are
  // zero, placed so that the field's two bytes follow the mantissa in memory
  // on either byte order: a value is written and copied as two whole words,
  // so a load of it never waits on a narrower store.
  static constexpr int kFieldShift = std::endian::native == std::endian::big ? 48 : 0;

  constexpr void FlipSign() { exponentWord_ ^= std::uint64_t{kSignBit} << kFieldShift; }

  std::uint64_t exponentWord_;
};

// Found by qualified names too.
SoftExtended Sqrt(SoftExtended x);
constexpr SoftExtended Ldexp(SoftExtended x, int n);

}  // namespace distbearing::math

// The limits of the format, as for the x87 long double.
template <>
class std::numeric_limits<distbearing::math::SoftExtended> {
  using T = distbearing::math::SoftExtended;

 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr int digits = 64;
  static constexpr int max_exponent = 16384;
  static constexpr int min_exponent = -16381;
  static constexpr T infinity() { return T::FromFields(T::kIntegerBit, 0x7fff); }
  static constexpr T quiet_NaN() { return T::FromFields(T::kIntegerBit | T::kQuietBit, 0x7fff); }
  static constexpr T max() { return T::FromFields(~std::uint64_t{0}, 0x7ffe); }
  static constexpr T min() { return T::FromFields(T::kIntegerBit, 1); }
  static constexpr T denorm_min() { return T::FromFields(1, 0); }
};
