// SPDX-License-Identifier: MIT
#include "calculator/hemisphere_coordinates.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "calculator/convert_error.h"
#include "calculator/sexagesimal.h"
#include "calculator/text_to_float.h"

namespace distbearing::calculator {
namespace {

enum class Kind {
  kNumber,
  kMark,        // of degrees, minutes or seconds (`part`: 1 to 3)
  kLetter,      // N, S, E or W (`letter`, upper case)
  kLowercaseS,  // a seconds mark or the letter S, whichever reads
  kComma,
};

struct Token {
  Kind kind = Kind::kNumber;
  bool spaceBefore = false;
  std::size_t part = 0;  // kMark
  char letter = 0;       // kLetter
  // kNumber: its whole text, its integer digits and, when it has the
  // decimal symbol, the digits after it.
  std::string_view text, integer, fraction;
  bool hasSeparator = false;
};

// The marks and letters, longest first where one begins another.
struct Symbol {
  std::string_view text;
  Kind kind = Kind::kNumber;
  std::size_t part;
  char letter;
};
constexpr std::array<Symbol, 16> kSymbols = {{
    {"\xC2\xB0", Kind::kMark, 1, 0},      // °
    {"d", Kind::kMark, 1, 0},
    {"''", Kind::kMark, 3, 0},
    {"'", Kind::kMark, 2, 0},
    {"\xE2\x80\xB2", Kind::kMark, 2, 0},  // ′
    {"m", Kind::kMark, 2, 0},
    {"\"", Kind::kMark, 3, 0},
    {"\xE2\x80\xB3", Kind::kMark, 3, 0},  // ″
    {"s", Kind::kLowercaseS, 0, 0},
    {"S", Kind::kLetter, 0, 'S'},
    {"N", Kind::kLetter, 0, 'N'},
    {"n", Kind::kLetter, 0, 'N'},
    {"E", Kind::kLetter, 0, 'E'},
    {"e", Kind::kLetter, 0, 'E'},
    {"W", Kind::kLetter, 0, 'W'},
    {"w", Kind::kLetter, 0, 'W'},
}};

// More tokens than two coordinates of three marked parts and their
// letters and comma can hold mean no position.
constexpr std::size_t kMaxTokens = 15;
// Each lowercase s is read both ways: at most this many in a text.
constexpr int kMaxLowercaseS = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t DigitsAt(std::string_view text, std::size_t at) {
  std::size_t n = at;
  while (n < text.size() && IsDigit(text[n])) ++n;
  return n - at;
}

std::optional<std::vector<Token>> Tokenize(std::string_view text, std::string_view separator) {
  std::vector<Token> tokens;
  bool space = false;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == ' ') {
      space = true;
      ++at;
      continue;
    }
    if (tokens.size() == kMaxTokens) return std::nullopt;
    Token token;
    token.kind = Kind::kNumber;
    token.spaceBefore = space;
    space = false;
    const std::size_t integer = DigitsAt(text, at);
    const bool hasSeparator = text.substr(at + integer).starts_with(separator);
    const std::size_t fraction =
        hasSeparator ? DigitsAt(text, at + integer + separator.size()) : 0;
    if (integer + fraction > 0) {
      const std::size_t length = integer + (hasSeparator ? separator.size() + fraction : 0);
      token.text = text.substr(at, length);
      token.integer = text.substr(at, integer);
      token.hasSeparator = hasSeparator;
      if (hasSeparator) token.fraction = text.substr(at + integer + separator.size(), fraction);
      tokens.push_back(token);
      at += length;
      continue;
    }
    if (text[at] == ',' && separator != ",") {
      token.kind = Kind::kComma;
      tokens.push_back(token);
      ++at;
      continue;
    }
    const Symbol* symbol = nullptr;
    for (const Symbol& s : kSymbols) {
      if (text.substr(at).starts_with(s.text)) {
        symbol = &s;
        break;
      }
    }
    if (symbol == nullptr) return std::nullopt;
    token.kind = symbol->kind;
    token.part = symbol->part;
    token.letter = symbol->letter;
    tokens.push_back(token);
    at += symbol->text.size();
  }
  return tokens;
}

// One coordinate as read: its letter and its parts.
struct Coordinate {
  char letter;
  SexagesimalText parts;
  std::string_view number;  // the text of a coordinate of degrees alone
};

// tokens[begin, end) as one coordinate, each lowercase s read as a seconds
// mark when its bit in `asLetter` (counted over the whole text) is clear,
// as the letter S when it is set.
std::optional<Coordinate> ReadCoordinate(const std::vector<Token>& tokens, std::size_t begin,
                                         std::size_t end, unsigned asLetter) {
  const auto kind = [&](std::size_t i) {
    if (tokens[i].kind != Kind::kLowercaseS) return tokens[i].kind;
    // Which lowercase s of the text this is.
    std::size_t index = 0;
    for (std::size_t j = 0; j < i; ++j) index += tokens[j].kind == Kind::kLowercaseS ? 1 : 0;
    return (asLetter >> index & 1) != 0 ? Kind::kLetter : Kind::kMark;
  };
  const auto letterOf = [&](std::size_t i) {
    return tokens[i].kind == Kind::kLowercaseS ? 'S' : tokens[i].letter;
  };
  const auto partOf = [&](std::size_t i) {
    return tokens[i].kind == Kind::kLowercaseS ? std::size_t{3} : tokens[i].part;
  };
  Coordinate coordinate{0, {}, {}};
  std::size_t i = begin;
  if (i < end && kind(i) == Kind::kLetter) coordinate.letter = letterOf(i++);
  std::size_t count = 0;
  bool fraction = false;
  while (i < end && count < 3 && kind(i) == Kind::kNumber) {
    if (fraction) return std::nullopt;  // a fraction on a part before the last
    const Token& number = tokens[i++];
    coordinate.parts.parts[count++] = number.integer;
    coordinate.parts.fraction = number.fraction;
    coordinate.number = number.text;
    fraction = number.hasSeparator;
    if (i < end && kind(i) == Kind::kMark) {
      if (partOf(i) != count) return std::nullopt;
      ++i;
    }
  }
  if (count == 0) return std::nullopt;
  coordinate.parts.count = count;
  if (i < end && kind(i) == Kind::kLetter) {
    if (coordinate.letter != 0) return std::nullopt;
    coordinate.letter = letterOf(i++);
  }
  if (i != end || coordinate.letter == 0) return std::nullopt;
  return coordinate;
}

bool IsLatitude(char letter) { return letter == 'N' || letter == 'S'; }

std::optional<double> ValueOf(const Coordinate& coordinate, std::string_view separator) {
  const bool latitude = IsLatitude(coordinate.letter);
  const std::optional<ExactDegrees> exact =
      ExactValue(coordinate.parts, latitude ? kMaxLatitudeDegrees : kMaxLongitudeDegrees);
  if (!exact) return std::nullopt;
  const bool negative = coordinate.letter == 'S' || coordinate.letter == 'W';
  if (coordinate.parts.count > 1) return RoundedDegrees(*exact, negative);
  // Degrees alone are the number the text rule reads, which refuses digits
  // whose integer is beyond the extended range however small their value
  // ("0.000...4" with thousands of digits): such degrees are not a coordinate.
  double degrees;
  try {
    degrees = TextToFloat(coordinate.number, separator);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
  return negative ? -degrees : degrees;
}

bool SamePosition(const Position& a, const Position& b) {
  return std::bit_cast<std::uint64_t>(a.Long) == std::bit_cast<std::uint64_t>(b.Long) &&
         std::bit_cast<std::uint64_t>(a.Lat) == std::bit_cast<std::uint64_t>(b.Lat);
}

}  // namespace

std::optional<Position> ReadHemisphereCoordinates(std::string_view text,
                                                  std::string_view separator) {
  const std::optional<std::vector<Token>> tokens = Tokenize(text, separator);
  if (!tokens || tokens->size() < 4) return std::nullopt;  // a letter and a number each
  const std::size_t n = tokens->size();
  int lowercaseS = 0;
  std::size_t comma = 0, commas = 0;
  for (std::size_t i = 0; i < n; ++i) {
    lowercaseS += (*tokens)[i].kind == Kind::kLowercaseS ? 1 : 0;
    if ((*tokens)[i].kind == Kind::kComma) comma = i, ++commas;
  }
  if (lowercaseS > kMaxLowercaseS || commas > 1) return std::nullopt;
  const auto letterLike = [&](std::size_t i) {
    return (*tokens)[i].kind == Kind::kLetter || (*tokens)[i].kind == Kind::kLowercaseS;
  };

  std::optional<Position> found;
  bool ambiguous = false;
  const auto consider = [&](std::size_t firstEnd, std::size_t secondBegin) {
    for (unsigned asLetter = 0; asLetter < (1u << lowercaseS); ++asLetter) {
      const auto first = ReadCoordinate(*tokens, 0, firstEnd, asLetter);
      if (!first) continue;
      const auto second = ReadCoordinate(*tokens, secondBegin, n, asLetter);
      if (!second || IsLatitude(first->letter) == IsLatitude(second->letter)) continue;
      const Coordinate& latitude = IsLatitude(first->letter) ? *first : *second;
      const Coordinate& longitude = IsLatitude(first->letter) ? *second : *first;
      const std::optional<double> lat = ValueOf(latitude, separator);
      const std::optional<double> lon = ValueOf(longitude, separator);
      if (!lat || !lon) continue;
      const Position position{*lon, *lat};
      if (found && !SamePosition(*found, position)) ambiguous = true;
      found = position;
    }
  };
  if (commas == 1) {
    consider(comma, comma + 1);
  } else {
    // Between two tokens where spaces or a letter part them.
    for (std::size_t k = 1; k < n; ++k) {
      if ((*tokens)[k].spaceBefore || letterLike(k - 1) || letterLike(k)) consider(k, k);
    }
  }
  if (ambiguous) return std::nullopt;
  return found;
}

}  // namespace distbearing::calculator
