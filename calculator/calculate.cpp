// SPDX-License-Identifier: MIT
#include "calculator/calculate.h"

#include "calculator/float_to_text.h"
#include "calculator/text_to_float.h"

namespace distbearing::calculator {

// An exception leaves at once, so if both homeLat and remoteLong are unreadable, the error is
// about homeLat.
Coordinates ConvertTexts(const CoordinateTexts& texts, std::string_view separator) {
  // Each text is converted before the next is read.
  const double HomeLong = TextToFloat(texts.homeLong, separator);
  const double HomeLat = TextToFloat(texts.homeLat, separator);
  const double RemoteLong = TextToFloat(texts.remoteLong, separator);
  const double RemoteLat = TextToFloat(texts.remoteLat, separator);
  return {HomeLong, HomeLat, RemoteLong, RemoteLat};
}

geodesy::DistanceAndBearing CalculateNumbers(const CoordinateTexts& texts,
                                             std::string_view separator) {
  const Coordinates c = ConvertTexts(texts, separator);
  // All four arguments are doubles, so a swapped pair would still compile; longitude comes before
  // latitude for both points.
  return geodesy::CalcDistAndBearing(c.HomeLong, c.HomeLat, c.RemoteLong, c.RemoteLat);
}

ResultTexts Calculate(const CoordinateTexts& texts, std::string_view separator) {
  const geodesy::DistanceAndBearing result = CalculateNumbers(texts, separator);
  // The separator that read the coordinates also writes both results, so input and output share
  // one decimal symbol.
  return {FloatToText(result.distance, separator).append(kDistanceSuffix),
          FloatToText(result.bearing, separator).append(kBearingSuffix)};
}

}  // namespace distbearing::calculator
