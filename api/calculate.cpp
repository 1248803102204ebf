// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string_view>

#include "api/error_status.h"
#include "api/public.h"
#include "calculator/calculate.h"
#include "calculator/float_to_text.h"
#include "math/float_environment.h"

namespace distbearing::api {
namespace {

// The longest label: a number with its one-byte decimal symbol and the
// longer suffix.
constexpr std::size_t kLabelRoom = calculator::kMaxFloatTextLength + 1 +
                                   calculator::kBearingSuffix.size();
// The longest number text, "-1.23456789012345E-308".
constexpr std::size_t kLongestNumber = 22;
static_assert(kLongestNumber + calculator::kBearingSuffix.size() < DISTBEARING_TEXT_SIZE,
              "DISTBEARING_TEXT_SIZE does not hold the longest label and its NUL");

// `text` into a buffer of `size` bytes, cut to size - 1 bytes, with its NUL;
// nothing into a buffer that is NULL or has no room.
void CopyText(std::string_view text, char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return;
  const std::size_t length = std::min(text.size(), size - 1);
  std::copy_n(text.data(), length, buffer);
  buffer[length] = '\0';
}

std::string_view TextOf(const char* text) { return text == nullptr ? std::string_view{} : text; }

// The label of a result: its number, then the suffix.
void CopyLabel(double value, std::string_view separator, std::string_view suffix, char* buffer,
               std::size_t size) {
  char label[kLabelRoom];
  char* end = calculator::WriteFloat(label, value, separator);
  end = std::copy(suffix.begin(), suffix.end(), end);
  CopyText(std::string_view(label, end - label), buffer, size);
}

}  // namespace
}  // namespace distbearing::api

DISTBEARING_PUBLIC distbearing_status distbearing_calculate(
    const char* home_long, const char* home_lat, const char* remote_long,
    const char* remote_lat, char decimal_symbol, char* distance_text, char* bearing_text,
    size_t text_size, char* message, size_t message_size) {
  using namespace distbearing;
  using api::CopyText;
  using api::TextOf;
  const math::DefaultFloatEnvironment environment;
  const std::string_view separator(&decimal_symbol, 1);
  try {
    const geodesy::DistanceAndBearing result = calculator::CalculateNumbers(
        {TextOf(home_long), TextOf(home_lat), TextOf(remote_long), TextOf(remote_lat)},
        separator);
    api::CopyLabel(result.distance, separator, calculator::kDistanceSuffix, distance_text,
                   text_size);
    api::CopyLabel(result.bearing, separator, calculator::kBearingSuffix, bearing_text,
                   text_size);
    CopyText({}, message, message_size);
    return DISTBEARING_OK;
  } catch (const Error& error) {
    CopyText({}, distance_text, text_size);
    CopyText({}, bearing_text, text_size);
    CopyText(error.Message(), message, message_size);
    return api::StatusOf(error);
  }
}
