// SPDX-License-Identifier: MIT
#include "calculator/calculate.h"

#include <gtest/gtest.h>

#include <string>

#include "calculator/convert_error.h"
#include "calculator/error_report.h"
#include "geodesy/float_error.h"

namespace distbearing::calculator {
namespace {

struct Case {
  CoordinateTexts texts;
  const char* distance;
  const char* bearing;
};

TEST(Calculate, ResultTexts) {
  const Case cases[] = {
      {{"140.3765", "-25.3", "151.3456", "-28.432"}, "1143.36112527079 km", "110.076492066559 deg"},
      // Along the equator the distance is a * rad(10) to the last digit.
      {{"0", "0", "10", "0"}, "1113.17099692198 km", "90 deg"},
      {{"0", "0", "-10", "0"}, "1113.17099692198 km", "270 deg"},
      // Along a meridian, both ways.
      {{"0", "0", "0", "10"}, "1105.62653375911 km", "0 deg"},
      {{"0", "10", "0", "0"}, "1105.62653375911 km", "180 deg"},
      // Antipodes on the equator: rad(180) lies just above pi.
      {{"0", "0", "180", "0"}, "20037.0779445957 km", "270 deg"},
      // Across the pole: alpha is a tiny negative angle, alpha + 2 pi is 2 pi.
      {{"0", "80", "180", "80"}, "2233.81353683437 km", "360 deg"},
      {{"  0 ", "+0", ".", "1e1"}, "1105.62653375911 km", "0 deg"},
      // A latitude of 100 is 80 beyond the pole: the way to the equator
      // leads north over the pole.
      {{"0", "100", "0", "0"}, "11118.1967814269 km", "0 deg"},
  };
  for (const Case& c : cases) {
    const ResultTexts r = Calculate(c.texts, ".");
    EXPECT_EQ(r.distance, c.distance) << c.texts.homeLong << " " << c.texts.homeLat;
    EXPECT_EQ(r.bearing, c.bearing) << c.texts.homeLong << " " << c.texts.homeLat;
  }
}

TEST(Calculate, WithACommaAsDecimalSymbol) {
  const ResultTexts r = Calculate({"140,3765", "-25,3", "151,3456", "-28,432"}, ",");
  EXPECT_EQ(r.distance, "1143,36112527079 km");
  EXPECT_EQ(r.bearing, "110,076492066559 deg");
  EXPECT_THROW(Calculate({"140.3765", "-25.3", "151.3456", "-28.432"}, ","), EConvertError);
}

// The distance from a point to itself is 0, however the point is written.
// The bearing is then atan2(Y, X) of the azimuth formula with X = sin psi2 -
// sin psi1 cos 0 = +0 exactly, so only the sign of Y = sin(remote - home)
// cos psi2 cos psi1 decides it: +0 gives 0; a positive Y gives 90 degrees,
// a negative one -90 + 360 = 270. rad(360) and rad(720) at extended
// precision lie just above 2 pi and 4 pi (by 1.0e-19 and 2.0e-19), so
// their sines are positive; at a pole cos psi is a tiny positive number
// (the latitude's radians, rounded to double, fall short of pi/2), so the
// sign is that of sin(remote - home): + for 120, - for -77.
TEST(Calculate, CoincidentPointsAreZeroApart) {
  const Case cases[] = {
      {{"140.3765", "-25.3", "140.3765", "-25.3"}, "0 km", "0 deg"},
      {{"0", "0", "0", "0"}, "0 km", "0 deg"},
      {{"10", "20", "370", "20"}, "0 km", "90 deg"},
      {{"-720", "45", "0", "45"}, "0 km", "90 deg"},
      {{"0", "90", "120", "90"}, "0 km", "90 deg"},
      {{"0", "-90", "-77", "-90"}, "0 km", "270 deg"},
  };
  for (const Case& c : cases) {
    const ResultTexts r = Calculate(c.texts, ".");
    EXPECT_EQ(r.distance, c.distance) << c.texts.homeLong << " " << c.texts.remoteLong;
    EXPECT_EQ(r.bearing, c.bearing) << c.texts.homeLong << " " << c.texts.remoteLong;
  }
  // Points a few centimetres apart are coincident at this precision; from
  // some ten centimetres on the distance is resolved.
  EXPECT_EQ(Calculate({"0", "0", "0.0000005", "0"}, ".").distance, "0 km");
  EXPECT_NE(Calculate({"0", "0", "0.000002", "0"}, ".").distance, "0 km");
}

// A latitude typed as -0 is the equator.
TEST(Calculate, NegativeZeroLatitudeIsTheEquator) {
  for (const char* zero : {"-0", "-0.0", "-.0", "-0e3"}) {
    const ResultTexts r = Calculate({"0", zero, "10", "0"}, ".");
    EXPECT_EQ(r.distance, "1113.17099692198 km") << zero;
    EXPECT_EQ(r.bearing, "90 deg") << zero;
    EXPECT_EQ(Calculate({"10", "0", "0", zero}, ".").distance, "1113.17099692198 km") << zero;
  }
}

TEST(Calculate, TheFirstTextThatFailsEndsTheCommand) {
  const struct {
    CoordinateTexts texts;
    const char* className;
    const char* report;
  } cases[] = {
      {{"abc", "x", "0", "0"}, "EConvertError", "'abc' is not a valid floating point value."},
      {{"0", " 1 2 ", "0", "0"}, "EConvertError", "' 1 2 ' is not a valid floating point value."},
      {{"0", "0", "0", ""}, "EConvertError", "'' is not a valid floating point value."},
      {{"1e400", "abc", "0", "0"}, "EOverflow", "Floating point overflow."},
      {{"0", "0", "-1e500", "0"}, "EOverflow", "Floating point overflow."},
  };
  for (const auto& c : cases) {
    try {
      Calculate(c.texts, ".");
      ADD_FAILURE() << "no error for " << c.report;
    } catch (const Error& e) {
      EXPECT_STREQ(e.ClassName(), c.className);
      EXPECT_EQ(ErrorReport(e), c.report);
    }
  }
}

// The message quotes the text whole, even a text with a NUL byte in it.
TEST(Calculate, ReportsTheWholeText) {
  const std::string text("1\0" "2", 3);
  try {
    Calculate({text, "0", "0", "0"}, ".");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(ErrorReport(e), "'" + text + "' is not a valid floating point value.");
  }
}

TEST(ReportText, AddsAFullStopAfterCharactersSortingAfterIt) {
  EXPECT_EQ(ReportText("Floating point overflow"), "Floating point overflow.");
  EXPECT_EQ(ReportText("done."), "done.");
  EXPECT_EQ(ReportText("ends with -"), "ends with -");
  EXPECT_EQ(ReportText("ends with /"), "ends with /.");
  EXPECT_EQ(ReportText(""), "");
}

}  // namespace
}  // namespace distbearing::calculator
