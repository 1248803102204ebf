// SPDX-License-Identifier: MIT
// The library gives the driver's results: on generated pairs of every kind,
// distbearing_inverse_n's doubles are bit for bit the one-pair computation's
// and, written as texts, the batch's output lines; distbearing_calculate's
// texts are the Calculate command's. Run in every build (the software
// extended type, other processors under their emulator).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "calculator/calculate.h"
#include "calculator/float_to_text.h"
#include "calculator/text_to_float.h"
#include "cli/batch_lines.h"
#include "distbearing/distbearing.h"
#include "geodesy/float_error.h"
#include "geodesy/great_ellipse.h"

namespace distbearing {
namespace {

// splitmix64 with a fixed seed: the same pairs on every machine.
class Random {
 public:
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  // Uniform in [low, high), from 53 random bits.
  double Uniform(double low, double high) {
    return low + (high - low) * (static_cast<double>(Next() >> 11) * 0x1p-53);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state_ = 20261225;
};

// A coordinate text in one of the forms people write.
std::string Text(Random& random, double value) {
  char text[64];
  switch (random.Below(3)) {
    case 0: std::snprintf(text, sizeof text, "%.*f", random.Below(9), value); break;
    case 1: std::snprintf(text, sizeof text, "%.17g", value); break;
    default: std::snprintf(text, sizeof text, "%.*e", random.Below(13), value); break;
  }
  return text;
}

struct Pairs {
  std::vector<std::string> lines;  // TAB-separated texts
  std::vector<std::array<std::string, 4>> texts;
  std::vector<double> homeLong, homeLat, remoteLong, remoteLat;  // as the driver reads them
};

Pairs GeneratedPairs(std::size_t count) {
  Random random;
  Pairs pairs;
  const std::array<std::array<double, 4>, 8> special = {{
      {140.3765, -25.3, 151.3456, -28.432},
      {0, 0, 180, 0},      // antipodes on the equator
      {0, 80, 180, 80},    // across the pole
      {10, 20, 10, 20},    // coincident
      {0, 90, 77, 90},     // the same pole
      {0, 0, 0, 0},
      {1e300, 1e300, -1e300, 1e19},
      {5, 5, 5 + 1e-9, 5},
  }};
  for (std::size_t i = 0; i < count; ++i) {
    double lon1 = random.Uniform(-180, 180), lat1 = random.Uniform(-90, 90), lon2, lat2;
    const int kind = random.Below(10);
    if (i < special.size()) {
      lon1 = special[i][0], lat1 = special[i][1], lon2 = special[i][2], lat2 = special[i][3];
    } else if (kind < 6) {
      lon2 = random.Uniform(-180, 180), lat2 = random.Uniform(-90, 90);
    } else if (kind < 8) {
      const double step = std::pow(10.0, random.Uniform(-9, 0));
      lon2 = lon1 + random.Uniform(-step, step), lat2 = lat1 + random.Uniform(-step, step);
    } else if (kind < 9) {
      lon2 = lon1 + 180 + random.Uniform(-1e-3, 1e-3), lat2 = -lat1 + random.Uniform(-1e-3, 1e-3);
    } else {
      lon2 = random.Uniform(-1e6, 1e6), lat2 = random.Uniform(-1e4, 1e4);
    }
    const std::array<std::string, 4> texts = {Text(random, lon1), Text(random, lat1),
                                              Text(random, lon2), Text(random, lat2)};
    pairs.lines.push_back(texts[0] + '\t' + texts[1] + '\t' + texts[2] + '\t' + texts[3]);
    pairs.texts.push_back(texts);
    pairs.homeLong.push_back(calculator::TextToFloat(texts[0], "."));
    pairs.homeLat.push_back(calculator::TextToFloat(texts[1], "."));
    pairs.remoteLong.push_back(calculator::TextToFloat(texts[2], "."));
    pairs.remoteLat.push_back(calculator::TextToFloat(texts[3], "."));
  }
  return pairs;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(SameResults, InverseNIsTheOnePairComputationAndTheBatchOutput) {
  // An odd count, so that the last group of lanes is a short one.
  const Pairs pairs = GeneratedPairs(20001);
  const std::size_t n = pairs.lines.size();
  std::vector<double> distance(n), bearing(n);
  std::vector<distbearing_status> status(n);
  distbearing_inverse_n(n, pairs.homeLong.data(), pairs.homeLat.data(), pairs.remoteLong.data(),
                        pairs.remoteLat.data(), distance.data(), bearing.data(), status.data());

  std::string all;
  for (const std::string& line : pairs.lines) all += line + '\n';
  std::string batch;
  cli::AppendResultLines(all, 1, ".", batch);

  std::string expected;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string where = pairs.lines[i];
    try {
      const geodesy::DistanceAndBearing one = geodesy::CalcDistAndBearing(
          pairs.homeLong[i], pairs.homeLat[i], pairs.remoteLong[i], pairs.remoteLat[i]);
      ASSERT_EQ(status[i], DISTBEARING_OK) << where;
      ASSERT_TRUE(SameBits(distance[i], one.distance)) << where;
      ASSERT_TRUE(SameBits(bearing[i], one.bearing)) << where;
    } catch (const Error& error) {
      ASSERT_NE(status[i], DISTBEARING_OK) << where;
      ASSERT_STREQ(distbearing_error_class(status[i]), error.ClassName()) << where;
    }
    if (status[i] == DISTBEARING_OK) {
      expected += calculator::FloatToText(distance[i], ".") + " km\t" +
                  calculator::FloatToText(bearing[i], ".") + " deg\n";
    }
  }
  EXPECT_EQ(batch, expected);
}

TEST(SameResults, CalculateGivesTheCommandsTexts) {
  const Pairs pairs = GeneratedPairs(3000);
  for (const std::array<std::string, 4>& texts : pairs.texts) {
    const calculator::ResultTexts command =
        calculator::Calculate({texts[0], texts[1], texts[2], texts[3]}, ".");
    char distance[DISTBEARING_TEXT_SIZE], bearing[DISTBEARING_TEXT_SIZE];
    ASSERT_EQ(distbearing_calculate(texts[0].c_str(), texts[1].c_str(), texts[2].c_str(),
                                    texts[3].c_str(), '.', distance, bearing,
                                    DISTBEARING_TEXT_SIZE, nullptr, 0),
              DISTBEARING_OK);
    ASSERT_EQ(distance, command.distance);
    ASSERT_EQ(bearing, command.bearing);
  }
}

}  // namespace
}  // namespace distbearing
