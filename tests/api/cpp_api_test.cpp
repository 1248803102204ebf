// SPDX-License-Identifier: MIT
// The C++ interface (distbearing.hpp, linked with the shared library only):
// its results and exceptions, many threads at once, and calls made from a
// floating-point environment other than the default one.
#include "distbearing/distbearing.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Pairs of every kind, a NaN and an infinity among them.
std::vector<std::array<double, 4>> SomePairs(std::size_t count) {
  std::vector<std::array<double, 4>> pairs;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i);
    // The remote point runs past the usual ranges on purpose: longitude over [-360, 360) and
    // latitude over [-100, 100). For i = 10 the pair is about -169, 23, -163, -21.
    pairs.push_back({std::fmod(t * 37.1, 360) - 180, std::fmod(t * 11.3, 180) - 90,
                     std::fmod(t * 91.7, 720) - 360, std::fmod(t * 7.9, 200) - 100});
  }
  // These two come on top of count, so the result holds count + 2 pairs.
  pairs.push_back({NAN, 0, 0, 0});
  pairs.push_back({0, INFINITY, 0, 0});
  return pairs;
}

// Turns the list of pairs into the four separate arrays InverseN takes, keeping the order, so
// index i means the same pair in both forms.
struct Columns {
  std::vector<double> homeLong, homeLat, remoteLong, remoteLat;
  explicit Columns(const std::vector<std::array<double, 4>>& pairs) {
    for (const auto& p : pairs) {
      homeLong.push_back(p[0]);
      homeLat.push_back(p[1]);
      remoteLong.push_back(p[2]);
      remoteLat.push_back(p[3]);
    }
  }
};

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  // The sizes are compared first so that memcmp stays inside both arrays. Comparing bytes makes
  // equal NaNs match and tells 0 from -0.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(CppApi, InverseAndInverseNGiveTheSameBits) {
  // With the two extra pairs this makes 1003, which is 250 groups of four and three left over, so
  // full and partial groups are both compared with single calls.
  const auto pairs = SomePairs(1001);
  const Columns c(pairs);
  std::vector<double> distance(pairs.size()), bearing(pairs.size());
  distbearing::InverseN(c.homeLong, c.homeLat, c.remoteLong, c.remoteLat, distance, bearing);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const distbearing::InverseResult one =
        distbearing::Inverse(pairs[i][0], pairs[i][1], pairs[i][2], pairs[i][3]);
    // EXPECT_EQ on the doubles themselves would fail for a NaN result, so the bytes are compared.
    EXPECT_EQ(std::memcmp(&one.distance_km, &distance[i], sizeof(double)), 0) << i;
    EXPECT_EQ(std::memcmp(&one.bearing_deg, &bearing[i], sizeof(double)), 0) << i;
  }
  const distbearing::InverseResult r = distbearing::Inverse(0, 80, 180, 80);
  EXPECT_EQ(r.bearing_deg, 360);
  EXPECT_NEAR(r.distance_km, 2233.81353683437, 1e-9);
}

TEST(CppApi, InverseNRejectsSpansOfDifferentSizes) {
  const std::vector<double> four(4, 1.0), three(3, 1.0);
  std::vector<double> out(4), shorter(3);
  // One call has a short input and the next a short output; both kinds of span must be checked
  // before use.
  EXPECT_THROW(distbearing::InverseN(four, four, four, three, out, out), std::invalid_argument);
  EXPECT_THROW(distbearing::InverseN(four, four, four, four, out, shorter), std::invalid_argument);
  // Six empty spans agree in size, so this must return without throwing.
  distbearing::InverseN({}, {}, {}, {}, {}, {});
}

TEST(CppApi, CalculateGivesTheLabelTexts) {
  const distbearing::LabelTexts labels =
      distbearing::Calculate("140.3765", "-25.3", "151.3456", "-28.432");
  EXPECT_EQ(labels.distance, "1143.36112527079 km");
  EXPECT_EQ(labels.bearing, "110.076492066559 deg");
  const distbearing::LabelTexts comma =
      distbearing::Calculate("140,3765", "-25,3", "151,3456", "-28,432", ',');
  EXPECT_EQ(comma.distance, "1143,36112527079 km");
  EXPECT_EQ(comma.bearing, "110,076492066559 deg");
}

TEST(CppApi, CalculateThrowsOneClassPerErrorClass) {
  // The first text that fails is reported; a long text is quoted whole.
  const std::string longText(500, '7');
  struct Case {
    std::string texts[4];
    distbearing_status status;
    std::string className;
    std::string message;
  };
  // The last row has an overflow before a text that is no number, so the overflow must win: the
  // order of the texts decides, not the kind of error.
  const Case cases[] = {
      {{"1", "x y", "zz", "3"}, DISTBEARING_ECONVERTERROR, "EConvertError",
       "'x y' is not a valid floating point value"},
      {{"1", "2", "3", longText + "a"}, DISTBEARING_ECONVERTERROR, "EConvertError",
       "'" + longText + "a' is not a valid floating point value"},
      {{"1", "2", "1e400", "x"}, DISTBEARING_EOVERFLOW, "EOverflow", "Floating point overflow"},
  };
  for (const Case& c : cases) {
    // A try block rather than EXPECT_THROW, because the status, class name and message of the
    // caught object are examined. If nothing is thrown, ADD_FAILURE records it.
    try {
      distbearing::Calculate(c.texts[0], c.texts[1], c.texts[2], c.texts[3]);
      ADD_FAILURE() << c.message;
    } catch (const distbearing::Error& error) {
      EXPECT_EQ(error.Status(), c.status);
      EXPECT_EQ(error.ClassName(), c.className);
      EXPECT_EQ(error.what(), c.message);
      if (c.status == DISTBEARING_ECONVERTERROR) {
        // The handler catches the base class, so the cast is what shows that the thrown object has
        // the specific class.
        EXPECT_NE(dynamic_cast<const distbearing::EConvertError*>(&error), nullptr);
      } else {
        EXPECT_NE(dynamic_cast<const distbearing::EOverflow*>(&error), nullptr);
      }
    }
  }
  // The explicit length keeps the zero byte in the view. Read as a zero-terminated text it would
  // pass for "2", so it must be refused.
  EXPECT_THROW(distbearing::Calculate("1", std::string_view("2\0", 2), "3", "4"),
               std::invalid_argument);
}

TEST(CppApi, TheArithmeticErrorsCarryTheirMessages) {
  EXPECT_STREQ(distbearing::EInvalidOp().what(), "Invalid floating point operation");
  EXPECT_STREQ(distbearing::EZeroDivide().what(), "Floating point division by zero");
  EXPECT_STREQ(distbearing::EOverflow().what(), "Floating point overflow");
  EXPECT_STREQ(distbearing::EZeroDivide().ClassName(), "EZeroDivide");
  // Binding to the base shows that a handler for std::runtime_error would match; the const
  // reference also keeps the temporary alive for the next line.
  const std::runtime_error& base = distbearing::EInvalidOp();
  EXPECT_STREQ(base.what(), "Invalid floating point operation");
  EXPECT_EQ(distbearing::Version(), "1.1.0");
}

// Threads calling at once get the results of one thread alone.
TEST(CppApi, ManyThreadsAtOnce) {
  const auto pairs = SomePairs(4001);
  const Columns c(pairs);
  std::vector<double> distance(pairs.size()), bearing(pairs.size());
  // The expected results are computed before any thread starts, and the threads only read them.
  distbearing::InverseN(c.homeLong, c.homeLat, c.remoteLong, c.remoteLat, distance, bearing);
  const distbearing::LabelTexts labels = distbearing::Calculate("1.5", "2.5", "-3.5", "4.5");

  constexpr int kThreads = 8;
  // Each thread writes its own int. A vector<bool> could pack several results into one byte, and
  // the writes would then race.
  std::vector<int> same(kThreads, 0);
  {
    // The block's end destroys the jthreads, which joins them, so the results are complete before
    // they are read below.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // t is captured by value because the loop goes on changing it while the threads run.
      threads.emplace_back([&, t] {
        int ok = 1;
        for (int round = 0; round < 20; ++round) {
          std::vector<double> d(pairs.size()), b(pairs.size());
          distbearing::InverseN(c.homeLong, c.homeLat, c.remoteLong, c.remoteLat, d, b);
          const distbearing::LabelTexts l = distbearing::Calculate("1.5", "2.5", "-3.5", "4.5");
          // Once a round differs, ok stays 0, so later matching rounds can't hide it.
          ok &= SameBits(d, distance) && SameBits(b, bearing) && l.distance == labels.distance &&
                l.bearing == labels.bearing;
        }
        same[t] = ok;
      });
    }
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(same[t], 1) << t;
}

#if defined(__x86_64__) && defined(__GLIBC__)
// A caller that traps the faults, rounds upwards and flushes subnormals to
// zero (as code built for fast math does) gets the default results and its
// own environment back, untouched.
TEST(CppApi, ACallersFloatingPointEnvironmentIsNeitherUsedNorChanged) {
  const auto pairs = SomePairs(101);
  const Columns c(pairs);
  std::vector<double> distance(pairs.size()), bearing(pairs.size());
  distbearing::InverseN(c.homeLong, c.homeLat, c.remoteLong, c.remoteLat, distance, bearing);
  // 1e-310 and 4.5e-320 are subnormal, below about 2.2e-308, so a call that ran with the caller's
  // flushing would read them as zero.
  const distbearing::LabelTexts labels =
      distbearing::Calculate("1e-310", "2.5", "-3.5", "4.5e-320");

  std::fenv_t original;
  std::fegetenv(&original);
  std::fenv_t unusual = original;
  unusual.__mxcsr |= 0x8040;            // flush to zero, denormals are zero
  unusual.__control_word &= ~0x0300;    // x87 at 24-bit precision
  // Loading an environment replaces the rounding mode and trap masks, so this has to come before
  // the two calls that set them.
  std::fesetenv(&unusual);
  std::fesetround(FE_UPWARD);
  // From here a fault computed in the caller's environment would raise a signal and end the
  // process instead of failing a check.
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  std::fenv_t before;
  std::fegetenv(&before);

  std::vector<double> d(pairs.size()), b(pairs.size());
  distbearing::InverseN(c.homeLong, c.homeLat, c.remoteLong, c.remoteLat, d, b);
  const distbearing::LabelTexts l = distbearing::Calculate("1e-310", "2.5", "-3.5", "4.5e-320");
  // The environment has to come back when a call leaves by an exception too; the state read next
  // covers this path.
  EXPECT_THROW(distbearing::Calculate("x", "0", "0", "0"), distbearing::EConvertError);

  std::fenv_t after;
  std::fegetenv(&after);
  // The original environment returns before the checks, so that they don't run with traps and
  // upward rounding.
  std::fesetenv(&original);
  EXPECT_TRUE(SameBits(d, distance));
  EXPECT_TRUE(SameBits(b, bearing));
  EXPECT_EQ(l.distance, labels.distance);
  EXPECT_EQ(l.bearing, labels.bearing);
  EXPECT_EQ(after.__control_word, before.__control_word);
  // Only the six exception flags are compared; the other status bits, such as the stack top and
  // condition codes, aren't part of the promise.
  EXPECT_EQ(after.__status_word & 0x3f, before.__status_word & 0x3f);
  EXPECT_EQ(after.__mxcsr, before.__mxcsr);
}
#endif

}  // namespace
