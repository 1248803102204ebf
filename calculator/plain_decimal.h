// SPDX-License-Identifier: MIT
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The common form of a number text, read fast: an optional sign, digits
// and optionally a one-byte separator and more digits, at least one digit
// and at most kPlainDigits in all, nothing else (no spaces, no exponent).
// Inline, as the reading of every number in a batch starts here.
namespace distbearing::calculator {

inline constexpr std::size_t kPlainDigits = 19;

struct PlainDecimal {
  std::uint64_t digits;   // all of them as one integer, exact
  std::size_t fraction;   // how many follow the separator
  bool negative;
};

namespace plain_detail {

// Texts of up to kShortBytes bytes after the sign, coordinates as people
// and programs write them, are read without a loop over their bytes.
inline constexpr std::size_t kShortBytes = 16;

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101;
inline constexpr std::uint64_t kZeroDigits = '0' * kEveryByte;
inline constexpr std::uint64_t kTopBits = 0x80 * kEveryByte;

// n (at most 8) bytes from p, the first in the lowest, on either byte order.
inline std::uint64_t LoadLittleEndian(const char* p, std::size_t n) {
  std::uint64_t w = 0;
  std::memcpy(&w, p, n);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// Sixteen bytes, each word's first byte in its lowest: `first` holds bytes
// 0 to 7, `last` bytes 8 to 15.
struct SixteenBytes {
  std::uint64_t first, last;
};

// The n bytes at p (1 <= n <= kShortBytes) as the last n of sixteen, '0'
// bytes before them: leading zeros, which change no number. Two loads of
// 8 (or 4) bytes, overlapping in the middle, cover any length without
// reading beyond the text; the bytes both hold are the same, so or-ing
// them is harmless.
inline SixteenBytes LoadRightAligned(const char* p, std::size_t n) {
  if (n >= 8) {
    // The text's first 8 bytes above eight '0's, shifted down so that the
    // n - 8 of them not in `last` end the first word.
    const auto firstEight = static_cast<unsigned __int128>(LoadLittleEndian(p, 8)) << 64;
    return {static_cast<std::uint64_t>((firstEight | kZeroDigits) >> (8 * (n - 8))),
            LoadLittleEndian(p + n - 8, 8)};
  }
  std::uint64_t last = kZeroDigits >> (8 * n);
  if (n >= 4) {
    last |= LoadLittleEndian(p, 4) << (8 * (8 - n)) | LoadLittleEndian(p + n - 4, 4) << 32;
  } else {
    for (const std::size_t i : {std::size_t{0}, n / 2, n - 1})
      last |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * (8 - n + i));
  }
  return {kZeroDigits, last};
}

// 0x80 in the lowest byte of x that is zero (and perhaps in bytes above
// it, where the borrow ran on), nothing below it; 0 if no byte is zero.
inline std::uint64_t LowestZeroByte(std::uint64_t x) { return (x - kEveryByte) & ~x & kTopBits; }

// Whether every byte of x is from 0 to 9: 0x76 added to a byte from 0 to 9
// leaves its top bit clear and carries nothing; the lowest byte above 9
// either has its top bit set already or gets it from the addition, as no
// carry reaches it from the bytes below.
inline bool AllDigitValues(std::uint64_t x) { return (((x + 0x76 * kEveryByte) | x) & kTopBits) == 0; }

// The number written by eight digit values, one a byte, the first in the
// lowest byte: each byte joined with the next into 10 a + b, then, in the
// two 32-bit halves of one product each, those pairs into the two
// four-digit halves and the two halves into the whole.
inline std::uint64_t EightDigits(std::uint64_t v) {
  constexpr std::uint64_t kPairs = 0x000000FF000000FF;
  v = v * 10 + (v >> 8);  // bytes 0, 2, 4 and 6: two digits each
  return ((v & kPairs) * (100 + (std::uint64_t{1000000} << 32)) +
          ((v >> 16) & kPairs) * (1 + (std::uint64_t{10000} << 32))) >>
         32;
}

// (a & ~mask) | (b & mask).
inline std::uint64_t Select(std::uint64_t a, std::uint64_t b, std::uint64_t mask) {
  return a ^ ((a ^ b) & mask);
}

// A text of 1 to kShortBytes bytes after the sign, sixteen bytes at once:
// the separator's byte, if there is one, and every byte below it take the
// byte below them (a 0 comes in at the bottom), which takes the separator
// out; then every byte must be a digit (a second separator is not) and
// each word's eight digits make half the number.
inline bool ReadShortPlain(const char* p, std::size_t n, char separator, PlainDecimal& plain) {
  const SixteenBytes text = LoadRightAligned(p, n);
  const std::uint64_t separators = static_cast<unsigned char>(separator) * kEveryByte;
  const std::uint64_t inFirst = LowestZeroByte(text.first ^ separators);
  const std::uint64_t inLast = LowestZeroByte(text.last ^ separators);
  const bool hasSeparator = (inFirst | inLast) != 0;
  // The bytes up to the first separator, in each word: x ^ (x - 1) sets the
  // bits up to x's lowest.
  const std::uint64_t upToFirst = inFirst != 0 ? inFirst ^ (inFirst - 1) : inLast != 0 ? ~std::uint64_t{0} : 0;
  const std::uint64_t upToLast = inFirst == 0 && inLast != 0 ? inLast ^ (inLast - 1) : 0;

  const std::uint64_t first = text.first ^ kZeroDigits;  // digits' values
  const std::uint64_t last = text.last ^ kZeroDigits;
  const std::uint64_t digitsFirst = Select(first, first << 8, upToFirst);
  const std::uint64_t digitsLast = Select(last, last << 8 | first >> 56, upToLast);
  if (!AllDigitValues(digitsFirst) || !AllDigitValues(digitsLast)) return false;
  if (n == std::size_t{hasSeparator}) return false;  // the separator alone

  constexpr std::uint64_t kTenTo8 = 100'000'000;
  plain.digits = EightDigits(digitsFirst) * kTenTo8 + EightDigits(digitsLast);
  const int separatorBit = inFirst != 0 ? std::countr_zero(inFirst) : 64 + std::countr_zero(inLast);
  plain.fraction = hasSeparator ? kShortBytes - 1 - static_cast<std::size_t>(separatorBit) / 8 : 0;
  return true;
}

// A longer text, up to kPlainDigits digits and the separator, in one pass
// without a branch that depends on where the separator sits.
inline bool ReadLongPlain(const char* p, std::size_t n, char separator, PlainDecimal& plain) {
  if (n > kPlainDigits + 1) return false;
  const char* const end = p + n;
  std::uint64_t digits = 0;
  const char* separatorAt = end;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    const bool isDigit = digit <= 9;
    const bool isSeparator = *p == separator && separatorAt == end;
    if (!isDigit && !isSeparator) return false;
    digits = isDigit ? digits * 10 + digit : digits;
    separatorAt = isSeparator ? p : separatorAt;
  }
  if (n - (separatorAt == end ? 0 : 1) > kPlainDigits) return false;
  plain.digits = digits;
  plain.fraction = separatorAt == end ? 0 : static_cast<std::size_t>(end - separatorAt) - 1;
  return true;
}

}  // namespace plain_detail

// Reads `text` if it has the common form with `separator`; false for any
// other text, and for any separator but a single byte other than a space
// or a digit (which mean something else to the full rule: spaces around
// the number, digits read first).
inline bool ReadPlain(std::string_view text, std::string_view separator, PlainDecimal& plain) {
  if (separator.size() != 1 || separator[0] == ' ' || (separator[0] >= '0' && separator[0] <= '9'))
    return false;
  const char* p = text.data();
  const char* const end = p + text.size();
  plain.negative = p != end && *p == '-';
  p += (p != end && (*p == '-' || *p == '+')) ? 1 : 0;
  const auto n = static_cast<std::size_t>(end - p);
  if (n == 0) return false;
  return n <= plain_detail::kShortBytes ? plain_detail::ReadShortPlain(p, n, separator[0], plain)
                                        : plain_detail::ReadLongPlain(p, n, separator[0], plain);
}

}  // namespace distbearing::calculator
