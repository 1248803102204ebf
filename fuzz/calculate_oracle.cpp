// SPDX-License-Identifier: MIT
#include "fuzz/calculate_oracle.h"

#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

#include "calculator/convert_error.h"
#include "calculator/float_to_text.h"
#include "calculator/text_to_float.h"
#include "fuzz/fuzz_check.h"
#include "geodesy/float_error.h"

namespace distbearing::fuzz {
namespace {

// Runs Calculate under a second opinion. The expected conversion error, if one is due, is worked
// out from the texts before the call; the call's result or exception is then folded into an
// Outcome and the two are compared. Result texts are also read back as numbers and written again.
// A mismatch goes to Fail, which does not return, so an Outcome that reaches the caller has passed
// every check.
constexpr std::string_view kOverflow = "Floating point overflow";

std::string ConvertMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid floating point value";
}

// The error the conversions must end with, if any: the first text that is
// not a number gives EConvertError, the first beyond the double range
// (rounding to infinity when stored) gives EOverflow.
std::optional<Outcome> ExpectedConversionError(const calculator::CoordinateTexts& texts,
                                               std::string_view separator) {
  // The order decides the answer, since the loop stops at the first bad text: a value of 1e400
  // followed by a text that is no number gives EOverflow, not EConvertError.
  for (const std::string_view text :
       {texts.homeLong, texts.homeLat, texts.remoteLong, texts.remoteLat}) {
    const std::optional<math::Extended> value = calculator::ReadExtended(text, separator);
    if (!value) return Outcome{false, "EConvertError", ConvertMessage(text)};
    // Tested after narrowing, because a value such as 1e400 can be read and still become infinity
    // as a double.
    if (std::isinf(static_cast<double>(*value)))
      return Outcome{false, "EOverflow", std::string(kOverflow)};
  }
  return std::nullopt;
}

// The number part of a result text, checked to end in `suffix`, read back.
double ReadBack(const std::string& text, std::string_view suffix, std::string_view separator) {
  // The strict comparison also rejects a text that is the suffix alone, so `number` below is never
  // empty.
  Check(text.size() > suffix.size() && std::string_view(text).ends_with(suffix),
        "result text lacks its suffix", text);
  const std::string_view number(text.data(), text.size() - suffix.size());
  double value = 0;
  try {
    value = calculator::TextToFloat(number, separator);
  } catch (const Error& error) {
    Fail("result text does not read back", text + " / " + error.Message());
  }
  // Zero and subnormal values are not normal, so they skip the comparison of texts.
  if (std::isnormal(value)) {
    Check(calculator::FloatToText(value, separator) == number,
          "result text read back is written differently", text);
  }
  return value;
}

void CheckResults(const calculator::ResultTexts& results, std::string_view separator) {
  ReadBack(results.distance, calculator::kDistanceSuffix, separator);
  const double bearing = ReadBack(results.bearing, calculator::kBearingSuffix, separator);
  // A NaN fails both comparisons and so is reported here as well; 360 itself is accepted.
  Check(bearing >= 0 && bearing <= 360, "bearing outside [0, 360]", results.bearing);
}

// The outcome of an error of the class named `className`, checked to give
// that name and, unless `message` is empty, that message.
Outcome Caught(const Error& error, std::string_view className, std::string_view message) {
  Check(error.ClassName() == className, "wrong class name", error.ClassName());
  Check(message.empty() || error.Message() == message, "wrong message", error.Message());
  return {false, error.ClassName(), error.Message()};
}

}  // namespace

Outcome CheckedCalculate(const calculator::CoordinateTexts& texts, std::string_view separator) {
  // Worked out before Calculate runs, so nothing the call does can influence it.
  const std::optional<Outcome> expected = ExpectedConversionError(texts, separator);
  Outcome outcome{false, "", ""};
  try {
    calculator::ResultTexts results = calculator::Calculate(texts, separator);
    CheckResults(results, separator);
    // The texts are moved out only after CheckResults has read them.
    outcome = {true, std::move(results.distance), std::move(results.bearing)};
  } catch (const EConvertError& error) {
    outcome = Caught(error, "EConvertError", {});  // its message is checked below
  } catch (const EOverflow& error) {
    outcome = Caught(error, "EOverflow", kOverflow);
  } catch (const EInvalidOp& error) {
    outcome = Caught(error, "EInvalidOp", "Invalid floating point operation");
  } catch (const EZeroDivide& error) {
    outcome = Caught(error, "EZeroDivide", "Floating point division by zero");
  } catch (const std::exception& error) {
    Fail("unexpected exception", error.what());
  } catch (...) {
    Fail("unexpected exception of no standard type");
  }

  if (expected) {
    // This also catches a Calculate that succeeds although one of the texts should have been
    // refused.
    Check(!outcome.succeeded && outcome.first == expected->first &&
              outcome.second == expected->second,
          "conversion ended with the wrong error; expected then got",
          expected->first + ": " + expected->second + " | " + outcome.first + ": " +
              outcome.second);
  } else {
    // EOverflow stays allowed here, since the computation may overflow after all four texts
    // convert.
    Check(outcome.first != "EConvertError", "every text converts, yet", outcome.second);
  }
  return outcome;
}

}  // namespace distbearing::fuzz
