#include "calculator/calculate.h"

#include "calculator/float_to_text.h"
#include "calculator/text_to_float.h"

namespace distbearing::calculator {

geodesy::DistanceAndBearing CalculateNumbers(const CoordinateTexts& texts,
                                             std::string_view separator) {
  const double HomeLong = TextToFloat(texts.homeLong, separator);
  const double HomeLat = TextToFloat(texts.homeLat, separator);
  const double RemoteLong = TextToFloat(texts.remoteLong, separator);
  const double RemoteLat = TextToFloat(texts.remoteLat, separator);
  return geodesy::CalcDistAndBearing(HomeLong, HomeLat, RemoteLong, RemoteLat);
}

ResultTexts Calculate(const CoordinateTexts& texts, std::string_view separator) {
  const geodesy::DistanceAndBearing result = CalculateNumbers(texts, separator);
  return {FloatToText(result.distance, separator).append(kDistanceSuffix),
          FloatToText(result.bearing, separator).append(kBearingSuffix)};
}

}  // namespace distbearing::calculator
