// SPDX-License-Identifier: MIT
#include "calculator/position.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "calculator/convert_error.h"
#include "calculator/hemisphere_coordinates.h"
#include "calculator/iso6709.h"
#include "calculator/maidenhead_locator.h"
#include "calculator/rounded_quotient.h"
#include "calculator/text_to_float.h"

namespace distbearing::calculator {
namespace {

// A position text and the doubles it reads as. The expected values are the
// exact ones rounded once (worked out with rational arithmetic), written
// so that they read back as those doubles.
struct Case {
  const char* text;
  double Long;
  double Lat;
};

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

void ExpectCases(std::initializer_list<Case> cases, std::string_view separator = ".") {
  for (const Case& c : cases) {
    const std::optional<Position> p = ParsePosition(c.text, separator);
    ASSERT_TRUE(p.has_value()) << "'" << c.text << "'";
    EXPECT_EQ(Bits(p->Long), Bits(c.Long)) << "'" << c.text << "' longitude " << p->Long;
    EXPECT_EQ(Bits(p->Lat), Bits(c.Lat)) << "'" << c.text << "' latitude " << p->Lat;
  }
}

TEST(Position, MaidenheadLocatorsOfEveryLengthAndCase) {
  ExpectCases({
      {"JO", 10.0, 55.0},
      {"RR", 170.0, 85.0},
      {"AA", -170.0, -85.0},
      {"JO62", 13.0, 52.5},
      {"AA00", -179.0, -89.5},
      {"RR99", 179.0, 89.5},
      {"JO62QM", 13.375, 52.520833333333336},
      {"jo62qm", 13.375, 52.520833333333336},
      {"Jo62Qm", 13.375, 52.520833333333336},
      {"FN31PR", -72.70833333333333, 41.729166666666664},
      {"JO62QM45", 13.370833333333334, 52.52291666666667},
      {"JO62QM45WX", 13.374479166666667, 52.524913194444444},
      {" JO62qm45wx ", 13.374479166666667, 52.524913194444444},
      {"JN58TD25GX", 11.602256944444445, 48.149913194444444},
      {"FN31pr00aa", -72.74982638888889, 41.70842013888889},
      {"RR99XX99XX", 179.9998263888889, 89.99991319444445},
      {"AA00AA00AA", -179.9998263888889, -89.99991319444445},
  });
}

// Every locator centre is n / 5760 degrees of longitude and m / 11520 of
// latitude; each must be the exact quotient rounded once.
TEST(Position, LocatorCentresAreRoundedOnce) {
  const char fields[] = "ABCDEFGHIJKLMNOPQR";
  const char subsquares[] = "abcdefghijklmnopqrstuvwx";
  std::uint32_t seed = 5760;
  for (int n = 0; n < 20000; ++n) {
    seed = seed * 1664525 + 1013904223;
    std::string text;
    std::int64_t lon = 0, lat = 0;
    const std::int64_t sizes[] = {115200, 11520, 480, 48, 2};
    const int counts[] = {18, 10, 24, 10, 24};
    const std::size_t pairs = 1 + (seed >> 8) % 5;
    for (std::size_t i = 0; i < pairs; ++i) {
      seed = seed * 1664525 + 1013904223;
      const int east = static_cast<int>((seed >> 4) % counts[i]);
      const int north = static_cast<int>((seed >> 16) % counts[i]);
      const auto symbol = [&](int k) {
        return i % 2 == 1 ? static_cast<char>('0' + k) : i == 0 ? fields[k] : subsquares[k];
      };
      text += symbol(east);
      text += symbol(north);
      lon += east * sizes[i];
      lat += north * sizes[i];
    }
    lon += sizes[pairs - 1] / 2 - 180 * 5760;
    lat += sizes[pairs - 1] / 2 - 90 * 11520;
    const std::optional<Position> p = ReadLocator(text);
    ASSERT_TRUE(p.has_value()) << text;
    const auto exact = [](std::int64_t units, std::uint64_t perDegree) {
      return RoundedQuotient(BigNatural(static_cast<std::uint64_t>(units < 0 ? -units : units)),
                             BigNatural(perDegree), 0, units < 0);
    };
    ASSERT_EQ(Bits(p->Long), Bits(exact(lon, 5760))) << text;
    ASSERT_EQ(Bits(p->Lat), Bits(exact(lat, 11520))) << text;
  }
}

TEST(Position, Iso6709OfEachPrecision) {
  ExpectCases({
      {"+4230+00131", 1.5166666666666666, 42.5},
      {"+4230+00131/", 1.5166666666666666, 42.5},
      {"+404251-0740023", -74.00638888888889, 40.714166666666664},
      {"+40.20361-075.00417/", -75.00417, 40.20361},
      {"+40.20361-075.00417CRSWGS_84/", -75.00417, 40.20361},
      {"+4042.5-07400.5", -74.00833333333334, 40.708333333333336},
      {"+404251-0740023.25+10.5/", -74.00645833333333, 40.714166666666664},
      {"+404251-0740023+2CRSEPSG:4979/", -74.00638888888889, 40.714166666666664},
      {"-90+180", 180.0, -90.0},
      {"+00-000", -0.0, 0.0},
      {" +4230+00131 ", 1.5166666666666666, 42.5},
      // Mixed precision: degrees of latitude, seconds of longitude.
      {"+52+0132415", 13.404166666666667, 52.0},
      // Where double arithmetic (17 + 36/60 + 55.537/3600) rounds twice.
      {"+173655.537+0000000", 0.0, 17.615426944444444},
  });
}

TEST(Position, HemisphereLettersInEveryPlacement) {
  const double lat = 52.516666666666666, lon = 13.4;  // 52°31'N, 13°24'E
  ExpectCases({
      {"52°31'N 13°24'E", lon, lat},
      {"52 31 N 13 24 E", lon, lat},
      {"N52 31 E13 24", lon, lat},
      {"52 31 N E 13 24", lon, lat},
      {"N 52 31, E 13 24", lon, lat},
      {"52 31 N, 13 24 E", lon, lat},
      {"52 31N,13 24E", lon, lat},
      {"52°31'N13°24'E", lon, lat},
      {"13°24'E 52°31'N", lon, lat},
      {"e 13 24 n 52 31", lon, lat},
      {"52d31m N 13d24m E", lon, lat},
      {"52°31′N 13°24′E", lon, lat},
      {"41 42 N 72 43 W", -72.71666666666667, 41.7},
      {"41 42 S 72 43 W", -72.71666666666667, -41.7},
      {"S41 42 W72 43", -72.71666666666667, -41.7},
      {"52.52N 13.404954E", 13.404954, 52.52},
      {"52.52n, 13.404954e", 13.404954, 52.52},
      {"52 31.2 N 13 24 E", lon, 52.52},
      {"52°31.2'N 13°24'E", lon, 52.52},
      {"52°31'12.5\"N 13°24'E", lon, 52.52013888888889},
      {"52°31'12.5″N 13°24'E", lon, 52.52013888888889},
      {"52°31'12.5''N 13°24'E", lon, 52.52013888888889},
      {"52d31m12.5s N 13d24m E", lon, 52.52013888888889},
      {"52 31 12.5 N 13 24 E", lon, 52.52013888888889},
      // A lowercase s is a seconds mark or the south, whichever reads.
      {"52 31 12.5 s 13 24 e", lon, -52.52013888888889},
      {"0.5S 0.5W", -0.5, -0.5},
      {"0 S 0 W", -0.0, -0.0},
      {"90N 180W", -180.0, 90.0},
      {"17 36 55.537 N 0 E", 0.0, 17.615426944444444},
  });
}

// A coordinate of degrees alone gives the double the window's number rule
// gives the same digits.
TEST(Position, DegreesAloneReadAsNumbers) {
  for (const char* digits : {"52.52", "0.1", "13.404954", "89.99999999999999999999", "1.5"}) {
    const std::string text = std::string(digits) + "N " + digits + "E";
    const std::optional<Position> p = ParsePosition(text, ".");
    ASSERT_TRUE(p.has_value()) << text;
    EXPECT_EQ(Bits(p->Lat), Bits(TextToFloat(digits, "."))) << text;
    EXPECT_EQ(Bits(p->Long), Bits(TextToFloat(digits, "."))) << text;
  }
}

TEST(Position, MapPairs) {
  ExpectCases({
      {"52.520008, 13.404954", 13.404954, 52.520008},
      {"52.520008,13.404954", 13.404954, 52.520008},
      {"-33.87, 151.21", 151.21, -33.87},
      {" -33.87 , -151.21 ", -151.21, -33.87},
      {"90, -180", -180.0, 90.0},
  });
}

TEST(Position, UnderACommaLocale) {
  ExpectCases({{"52,52N 13,404954E", 13.404954, 52.52}, {"52 31,2 N 13 24 E", 13.4, 52.52}}, ",");
  // No map pair, and no comma between the coordinates.
  EXPECT_FALSE(ParsePosition("52,52, 13,40", ","));
  EXPECT_FALSE(ParsePosition("52,52N, 13,40E", ","));
  EXPECT_FALSE(ParsePosition("52.52N 13.4E", ","));
}

// Neither reading takes the text; ReadPosition's error quotes it whole.
void ExpectRejected(const std::string& text) {
  EXPECT_FALSE(ParsePosition(text, ".").has_value()) << "'" << text << "'";
  try {
    ReadPosition(text, ".");
    ADD_FAILURE() << "'" << text << "' read";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message(), "'" + text + "' is not a valid position");
  }
}

TEST(Position, RejectionsCarryTheWholeText) {
  for (const char* text : {
           "52 60 N 13 24 E",       // minutes of 60
           "52 31 60 N 13 24 E",    // seconds of 60
           "+4260+00131",           // minutes of 60 in ISO 6709
           "90 0.1 N 13 E",         // a latitude beyond 90
           "90.5N 13E",
           "13E 181W",              // two longitudes, one beyond 180
           "52N 13S",               // two latitudes
           "52 31 13 24 N",         // one letter for two coordinates
           "52.5",                  // a lone number
           "52.5 13.4",             // two numbers without letters
           "95, 13",                // a map pair's latitude beyond 90
           "52.5, 190",
           "N 52 31 13 24 E",       // parts that fit either coordinate
           "52.5 30 N 13 E",        // a fraction before the last part
           "52'31 N 13 E",          // a mark out of place
           "N52 N13",
           "JO6",                   // locators of odd length or beyond their ranges
           "JS62",
           "JO62QY",
           "JO62QM45WX00",
           "+4230",                 // ISO 6709 without its longitude
           "+423+00131",
           "+4230+00131.",
           "+4230+00131CRS",
           "",
           "   ",
           "52N,13E,",
           "-52N 13E",
       }) {
    ExpectRejected(text);
  }
}

// Digits whose integer is beyond the extended range, which the number rule
// refuses with its own message however small their value: as degrees alone
// they are no coordinate, and the text no position.
TEST(Position, DegreesTheNumberRuleRefusesAreNoPosition) {
  const std::string digits = "0.4" + std::string(5000, '0');
  EXPECT_THROW(TextToFloat(digits, "."), EConvertError);
  for (const std::string& text : {digits + "N 13E", "13E " + digits + "S", digits + " s 0W",
                                  "S" + digits + ", E" + digits, digits + ", 13"}) {
    ExpectRejected(text);
  }
}

}  // namespace
}  // namespace distbearing::calculator
