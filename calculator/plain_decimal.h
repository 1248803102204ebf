// SPDX-License-Identifier: MIT
#pragma once

#include <array>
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
// and programs write them, are read as two words; texts of up to
// kLongBytes (every digit and the separator), such as the 17 significant
// digits a program writes to keep every bit, as three. Neither loops over
// the bytes.
inline constexpr std::size_t kShortBytes = 16;
inline constexpr std::size_t kLongBytes = kPlainDigits + 1;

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

// 8 kWords bytes, each word's first byte in its lowest: word 0 holds bytes
// 0 to 7, word 1 bytes 8 to 15, and so on.
template <std::size_t kWords>
using Words = std::array<std::uint64_t, kWords>;

// The n bytes at p (1 <= n <= kShortBytes) as the last n of sixteen, '0'
// bytes before them: leading zeros, which change no number. Two loads of
// 8 (or 4) bytes, overlapping in the middle, cover any length without
// reading beyond the text; the bytes both hold are the same, so or-ing
// them is harmless.
inline Words<2> LoadRightAligned(const char* p, std::size_t n) {
  if (n >= 8) {
    // The text's first 8 bytes above eight '0's, shifted down so that the
    // n - 8 of them not in the last word end the first.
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

// The n bytes at p (kShortBytes < n <= kLongBytes) as the last n of
// twenty-four, '0' bytes before them. The last two words are the text's
// last sixteen bytes; the first is the text's first 8 bytes shifted up so
// that the n - 16 not in the others end it (the rest fall out at the top),
// with '0's shifted in below them.
inline Words<3> LoadRightAligned24(const char* p, std::size_t n) {
  const std::size_t head = n - kShortBytes;  // 1 to 4
  return {LoadLittleEndian(p, 8) << (8 * (8 - head)) | kZeroDigits >> (8 * head),
          LoadLittleEndian(p + n - 16, 8), LoadLittleEndian(p + n - 8, 8)};
}

// 0x80 in the lowest byte of x that is zero (and perhaps in bytes above
// it, where the borrow ran on), nothing below it; 0 if no byte is zero.
inline std::uint64_t LowestZeroByte(std::uint64_t x) { return (x - kEveryByte) & ~x & kTopBits; }

// The top bit of every byte of x that is above 9, and perhaps of bytes
// above such a byte; none if every byte is from 0 to 9: 0x76 added to a
// byte from 0 to 9 leaves its top bit clear and carries nothing; the
// lowest byte above 9 either has its top bit set already or gets it from
// the addition, as no carry reaches it from the bytes below.
inline std::uint64_t AboveNine(std::uint64_t x) { return ((x + 0x76 * kEveryByte) | x) & kTopBits; }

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

inline constexpr std::uint64_t kTenTo8 = 100'000'000;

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
  const Words<2> text = LoadRightAligned(p, n);
  const std::uint64_t separators = static_cast<unsigned char>(separator) * kEveryByte;
  const std::uint64_t inFirst = LowestZeroByte(text[0] ^ separators);
  const std::uint64_t inLast = LowestZeroByte(text[1] ^ separators);
  const bool hasSeparator = (inFirst | inLast) != 0;
  // The bytes up to the first separator, in each word: x ^ (x - 1) sets the
  // bits up to x's lowest.
  const std::uint64_t upToFirst = inFirst != 0 ? inFirst ^ (inFirst - 1) : inLast != 0 ? ~std::uint64_t{0} : 0;
  const std::uint64_t upToLast = inFirst == 0 && inLast != 0 ? inLast ^ (inLast - 1) : 0;

  const std::uint64_t first = text[0] ^ kZeroDigits;  // digits' values
  const std::uint64_t last = text[1] ^ kZeroDigits;
  const std::uint64_t digitsFirst = Select(first, first << 8, upToFirst);
  const std::uint64_t digitsLast = Select(last, last << 8 | first >> 56, upToLast);
  if ((AboveNine(digitsFirst) | AboveNine(digitsLast)) != 0) return false;
  if (n == std::size_t{hasSeparator}) return false;  // the separator alone

  plain.digits = EightDigits(digitsFirst) * kTenTo8 + EightDigits(digitsLast);
  const int separatorBit = inFirst != 0 ? std::countr_zero(inFirst) : 64 + std::countr_zero(inLast);
  plain.fraction = hasSeparator ? kShortBytes - 1 - static_cast<std::size_t>(separatorBit) / 8 : 0;
  return true;
}

// A text of kShortBytes + 1 to kLongBytes bytes after the sign, as the
// short one but over three words. Its first word holds at most four of
// its bytes, and the separator can be among them; taking it out moves the
// first word's top byte into the second, and the second's into the third.
// At most kPlainDigits digits, so without a separator one byte fewer.
inline bool ReadLongPlain(const char* p, std::size_t n, char separator, PlainDecimal& plain) {
  const Words<3> text = LoadRightAligned24(p, n);
  const std::uint64_t separators = static_cast<unsigned char>(separator) * kEveryByte;
  const std::uint64_t in0 = LowestZeroByte(text[0] ^ separators);
  const std::uint64_t in1 = LowestZeroByte(text[1] ^ separators);
  const std::uint64_t in2 = LowestZeroByte(text[2] ^ separators);
  const bool hasSeparator = (in0 | in1 | in2) != 0;
  if (n - std::size_t{hasSeparator} > kPlainDigits) return false;
  // The bytes up to the first separator, in each word, as for two words:
  // all of a word below the separator's, none of one above.
  const std::uint64_t all = ~std::uint64_t{0};
  const std::uint64_t upTo0 = in0 != 0 ? in0 ^ (in0 - 1) : (in1 | in2) != 0 ? all : 0;
  const std::uint64_t upTo1 = in0 != 0 ? 0 : in1 != 0 ? in1 ^ (in1 - 1) : in2 != 0 ? all : 0;
  const std::uint64_t upTo2 = (in0 | in1) == 0 && in2 != 0 ? in2 ^ (in2 - 1) : 0;

  const std::uint64_t v0 = text[0] ^ kZeroDigits;  // digits' values
  const std::uint64_t v1 = text[1] ^ kZeroDigits;
  const std::uint64_t v2 = text[2] ^ kZeroDigits;
  const std::uint64_t digits0 = Select(v0, v0 << 8, upTo0);
  const std::uint64_t digits1 = Select(v1, v1 << 8 | v0 >> 56, upTo1);
  const std::uint64_t digits2 = Select(v2, v2 << 8 | v1 >> 56, upTo2);
  if ((AboveNine(digits0) | AboveNine(digits1) | AboveNine(digits2)) != 0) return false;

  plain.digits = (EightDigits(digits0) * kTenTo8 + EightDigits(digits1)) * kTenTo8 + EightDigits(digits2);
  const int separatorBit = in0 != 0   ? std::countr_zero(in0)
                           : in1 != 0 ? 64 + std::countr_zero(in1)
                                      : 128 + std::countr_zero(in2);
  plain.fraction = hasSeparator ? 3 * 8 - 1 - static_cast<std::size_t>(separatorBit) / 8 : 0;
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
  if (n <= plain_detail::kShortBytes) return plain_detail::ReadShortPlain(p, n, separator[0], plain);
  return n <= plain_detail::kLongBytes && plain_detail::ReadLongPlain(p, n, separator[0], plain);
}

}  // namespace distbearing::calculator
