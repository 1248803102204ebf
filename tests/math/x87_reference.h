// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstring>

#include "math/soft_extended.h"

// The reference of the software extended type's tests: the same operation
// on the x87 unit, through the hardware long double (x86-64 only), its
// result read back as the two fields of the memory image.
namespace distbearing::math::x87_reference {

inline long double ToHardware(SoftExtended x) {
  unsigned char bytes[sizeof(long double)] = {};
  const std::uint64_t m = x.Mantissa();
  const std::uint16_t field = x.SignExponent();
  std::memcpy(bytes, &m, sizeof m);
  std::memcpy(bytes + 8, &field, sizeof field);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

inline SoftExtended FromHardware(long double value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof value);
  std::uint64_t m;
  std::uint16_t field;
  std::memcpy(&m, bytes, sizeof m);
  std::memcpy(&field, bytes + 8, sizeof field);
  return SoftExtended::FromFields(m, field);
}

// Kept out of line so that no operation is folded or reordered across the
// calls.
[[gnu::noinline]] inline SoftExtended Add(SoftExtended a, SoftExtended b) {
  return FromHardware(ToHardware(a) + ToHardware(b));
}
[[gnu::noinline]] inline SoftExtended Subtract(SoftExtended a, SoftExtended b) {
  return FromHardware(ToHardware(a) - ToHardware(b));
}
[[gnu::noinline]] inline SoftExtended Multiply(SoftExtended a, SoftExtended b) {
  return FromHardware(ToHardware(a) * ToHardware(b));
}
[[gnu::noinline]] inline SoftExtended Divide(SoftExtended a, SoftExtended b) {
  return FromHardware(ToHardware(a) / ToHardware(b));
}
[[gnu::noinline]] inline SoftExtended Sqrt(SoftExtended a) {
  return FromHardware(__builtin_sqrtl(ToHardware(a)));
}
[[gnu::noinline]] inline SoftExtended Scale(SoftExtended a, int n) {
  return FromHardware(__builtin_ldexpl(ToHardware(a), n));
}
// Bits 0..4: <, <=, ==, >=, > (each false when unordered).
[[gnu::noinline]] inline unsigned Comparisons(SoftExtended a, SoftExtended b) {
  const long double x = ToHardware(a), y = ToHardware(b);
  return (x < y ? 1u : 0u) | (x <= y ? 2u : 0u) | (x == y ? 4u : 0u) | (x >= y ? 8u : 0u) |
         (x > y ? 16u : 0u);
}
[[gnu::noinline]] inline double ToDouble(SoftExtended a) {
  return static_cast<double>(ToHardware(a));
}
// The nearest double and the rest, rounded to double.
[[gnu::noinline]] inline SoftExtended::DoubleSplit SplitToDoubles(SoftExtended a) {
  const long double x = ToHardware(a);
  const double hi = static_cast<double>(x);
  return {hi, static_cast<double>(x - hi)};
}
[[gnu::noinline]] inline SoftExtended FromDouble(double x) { return FromHardware(x); }
[[gnu::noinline]] inline SoftExtended FromInteger(std::int64_t x) {
  return FromHardware(static_cast<long double>(x));
}
[[gnu::noinline]] inline SoftExtended FromUnsigned(std::uint64_t x) {
  return FromHardware(static_cast<long double>(x));
}
// The x87 truncating store (a NaN or a value out of range gives -2^63).
[[gnu::noinline]] inline std::int64_t Truncate(SoftExtended a) {
  const long double x = ToHardware(a);
  std::int64_t r;
  __asm__("fisttpll %0" : "=m"(r) : "t"(x) : "st");
  return r;
}
[[gnu::noinline]] inline std::int32_t Truncate32(SoftExtended a) {
  const long double x = ToHardware(a);
  std::int32_t r;
  __asm__("fisttpl %0" : "=m"(r) : "t"(x) : "st");
  return r;
}

}  // namespace distbearing::math::x87_reference
