// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "geodesy/great_ellipse.h"

namespace distbearing::calculator {

// The four texts of the Calculate command, in the order they are read.
struct CoordinateTexts {
  std::string_view homeLong;
  std::string_view homeLat;
  std::string_view remoteLong;
  std::string_view remoteLat;
};

struct ResultTexts {
  std::string distance;  // "<number> km"
  std::string bearing;   // "<number> deg"
};

inline constexpr std::string_view kDistanceSuffix = " km";
inline constexpr std::string_view kBearingSuffix = " deg";

// The four coordinates, each text converted and stored as a double.
struct Coordinates {
  double HomeLong;
  double HomeLat;
  double RemoteLong;
  double RemoteLat;
};

// Converts the texts in order; the first that fails ends the conversion with
// EConvertError or EOverflow.
Coordinates ConvertTexts(const CoordinateTexts& texts, std::string_view separator);

// Converts the texts in order (the first that fails ends the command with
// EConvertError or EOverflow) and computes distance and bearing; arithmetic
// faults raise EInvalidOp, EZeroDivide or EOverflow.
geodesy::DistanceAndBearing CalculateNumbers(const CoordinateTexts& texts,
                                             std::string_view separator);

// The Calculate command: four texts in, the two result texts out.
ResultTexts Calculate(const CoordinateTexts& texts, std::string_view separator);

}  // namespace distbearing::calculator
