/* SPDX-License-Identifier: MIT */
/* The C API from C99: the results and texts of known pairs, the errors of
   the text rules with their class names and messages, the many-pair call
   against the one-pair call, and the caller's floating-point mode and
   flags as they were left before each call. */
#include <fenv.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "distbearing/distbearing.h"

/* Calls the library through its C header and compares what comes back with fixed texts, fixed
   numbers or a second call. main runs the five groups in turn; a failed CHECK prints its place and
   adds to this counter without stopping, so one run shows the failures of all groups. At the end
   main turns the counter into the exit status. Most comparisons are exact, on characters or bytes,
   so a change in the last bit of a result counts as a failure. */
static int failures = 0;

/* The do-while wrapper makes the macro one statement, so it can stand before an else. The
   condition is evaluated once, so it may contain the call under test. */
#define CHECK(condition)                                            \
  do {                                                              \
    if (!(condition)) {                                             \
      fprintf(stderr, "%s:%d: FAILED: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                   \
    }                                                               \
  } while (0)

/* When status is not DISTBEARING_OK, distance holds the expected message and bearing is not read. */
struct text_case {
  const char *texts[4];
  char symbol;
  distbearing_status status;
  const char *distance; /* or the message */
  const char *bearing;
};

/* The rows cover both decimal symbols, a path over the pole, a text that is no number, a number
   too large for a double (1e400 against about 1.8e308) and coincident points. */
static const struct text_case text_cases[] = {
    {{"140.3765", "-25.3", "151.3456", "-28.432"}, '.', DISTBEARING_OK,
     "1143.36112527079 km", "110.076492066559 deg"},
    {{"140,3765", "-25,3", "151,3456", "-28,432"}, ',', DISTBEARING_OK,
     "1143,36112527079 km", "110,076492066559 deg"},
    {{"0", "80", "180", "80"}, '.', DISTBEARING_OK, "2233.81353683437 km", "360 deg"},
    {{"140.3765", "x", "151.3456", "-28.432"}, '.', DISTBEARING_ECONVERTERROR,
     "'x' is not a valid floating point value", NULL},
    {{"140.3765", "-25.3", "151.3456", "1e400"}, '.', DISTBEARING_EOVERFLOW,
     "Floating point overflow", NULL},
    {{"1", "2", "1", "2"}, '.', DISTBEARING_OK, "0 km", "0 deg"},
};

static void check_calculate(void) {
  size_t i;
  for (i = 0; i < sizeof text_cases / sizeof text_cases[0]; ++i) {
    const struct text_case *c = &text_cases[i];
    /* The buffers start as "unset" so that a call that leaves one unwritten fails, even where the
       expected text is empty. */
    char distance[DISTBEARING_TEXT_SIZE] = "unset", bearing[DISTBEARING_TEXT_SIZE] = "unset";
    char message[80] = "unset";
    const distbearing_status status =
        distbearing_calculate(c->texts[0], c->texts[1], c->texts[2], c->texts[3], c->symbol,
                              distance, bearing, sizeof distance, message, sizeof message);
    CHECK(status == c->status);
    if (c->status == DISTBEARING_OK) {
      CHECK(strcmp(distance, c->distance) == 0);
      CHECK(strcmp(bearing, c->bearing) == 0);
      CHECK(message[0] == '\0');
    } else {
      /* On an error the two result texts must be emptied, so that a caller can't mistake old
         contents for a result. */
      CHECK(strcmp(message, c->distance) == 0);
      CHECK(distance[0] == '\0' && bearing[0] == '\0');
    }
  }
  {
    /* A short message buffer holds the message's start; NULL texts are
       empty texts. */
    char message[5];
    CHECK(distbearing_calculate(NULL, "0", "0", "0", '.', NULL, NULL, 0, message,
                                sizeof message) == DISTBEARING_ECONVERTERROR);
    /* Four characters and the terminating zero fill the five bytes: two quotes around the empty
       text, a space and the first letter of "is". */
    CHECK(strcmp(message, "'' i") == 0);
  }
}

static void check_names(void) {
  CHECK(strcmp(distbearing_error_class(DISTBEARING_OK), "") == 0);
  CHECK(strcmp(distbearing_error_class(DISTBEARING_ECONVERTERROR), "EConvertError") == 0);
  CHECK(strcmp(distbearing_error_class(DISTBEARING_EINVALIDOP), "EInvalidOp") == 0);
  CHECK(strcmp(distbearing_error_class(DISTBEARING_EZERODIVIDE), "EZeroDivide") == 0);
  CHECK(strcmp(distbearing_error_class(DISTBEARING_EOVERFLOW), "EOverflow") == 0);
  /* A value outside the enumeration gives an empty string, not NULL, so callers may pass the
     result straight to string functions. */
  CHECK(strcmp(distbearing_error_class((distbearing_status)99), "") == 0);
  /* The library's text and the header's three numbers are checked separately; a version change has
     to update both and this test. */
  CHECK(strcmp(distbearing_version(), "1.1.0") == 0);
  CHECK(DISTBEARING_VERSION_MAJOR == 1 && DISTBEARING_VERSION_MINOR == 1 &&
        DISTBEARING_VERSION_PATCH == 0);
}

/* Seven pairs (a full group of four lanes and a short one), coincident
   points, a NaN and an infinity among them, against the one-pair call. */
#define PAIRS 7
static const double home_long[PAIRS] = {140.3765, 0, 1, 10, -75.5, NAN, 179.9};
static const double home_lat[PAIRS] = {-25.3, 80, 2, 20, 45.25, 0, -89.5};
static const double remote_long[PAIRS] = {151.3456, 180, 1, -170, 2.35, 0, -179.9};
static const double remote_lat[PAIRS] = {-28.432, 80, 2, -20, 48.86, 0, INFINITY};

static void check_inverse(void) {
  double distance = 0, bearing = 0;
  CHECK(distbearing_inverse(140.3765, -25.3, 151.3456, -28.432, &distance, &bearing) ==
        DISTBEARING_OK);
  /* The expected values carry 15 significant digits, too few to fix every double exactly, hence a
     tolerance here instead of equality. */
  CHECK(fabs(distance - 1143.36112527079) < 1e-9);
  CHECK(fabs(bearing - 110.076492066559) < 1e-9);
  CHECK(distbearing_inverse(0, 0, 0, 0, &distance, &bearing) == DISTBEARING_OK);
  CHECK(distance == 0 && bearing == 0);
  /* NULL stands for a result the caller doesn't want. The bearing over the pole is 360, not 0. */
  CHECK(distbearing_inverse(0, 80, 180, 80, NULL, &bearing) == DISTBEARING_OK);
  CHECK(bearing == 360);
}

static void check_inverse_n(void) {
  double distance[PAIRS], bearing[PAIRS];
  distbearing_status status[PAIRS];
  size_t i;
  /* The call as a whole returns OK although the pairs include a NaN and an infinity; the outcome
     of each pair goes to its own status entry. */
  CHECK(distbearing_inverse_n(PAIRS, home_long, home_lat, remote_long, remote_lat, distance,
                              bearing, status) == DISTBEARING_OK);
  for (i = 0; i < PAIRS; ++i) {
    double d, b;
    const distbearing_status one =
        distbearing_inverse(home_long[i], home_lat[i], remote_long[i], remote_lat[i], &d, &b);
    CHECK(status[i] == one);
    /* Comparing bytes lets a NaN match the same NaN, which == would refuse, and tells 0 from -0.
       Both calls must therefore write their results for failing pairs too. */
    CHECK(memcmp(&d, &distance[i], sizeof d) == 0 && memcmp(&b, &bearing[i], sizeof b) == 0);
  }
  CHECK(distbearing_inverse_n(0, NULL, NULL, NULL, NULL, NULL, NULL, NULL) == DISTBEARING_OK);
  /* Without the status array, and with the results over the inputs. */
  {
    double lon1[PAIRS], lat1[PAIRS];
    memcpy(lon1, home_long, sizeof lon1);
    memcpy(lat1, home_lat, sizeof lat1);
    /* Distances replace the home longitudes and bearings the home latitudes, so an input
       overwritten before it is read would show as a difference from the first run. */
    CHECK(distbearing_inverse_n(PAIRS, lon1, lat1, remote_long, remote_lat, lon1, lat1, NULL) ==
          DISTBEARING_OK);
    CHECK(memcmp(lon1, distance, sizeof lon1) == 0 && memcmp(lat1, bearing, sizeof lat1) == 0);
  }
}

/* Each call runs rounding to nearest whatever the caller's mode, and gives
   the caller back its mode and its exception flags as they were. */
static void check_environment(void) {
  /* Rounding to nearest is missing because the reference results below are computed in that mode. */
  static const int modes[] = {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  double reference[PAIRS], other[PAIRS];
  char text[DISTBEARING_TEXT_SIZE], again[DISTBEARING_TEXT_SIZE];
  size_t m;
  distbearing_inverse_n(PAIRS, home_long, home_lat, remote_long, remote_lat, reference, NULL,
                        NULL);
  distbearing_calculate("140.3765", "-25.3", "151.3456", "-28.432", '.', text, NULL, sizeof text,
                        NULL, 0);
  for (m = 0; m < sizeof modes / sizeof modes[0]; ++m) {
    int flags;
    feclearexcept(FE_ALL_EXCEPT);
    /* One flag is set beforehand, so a call that clears flags is noticed as well as one that adds
       some. */
    feraiseexcept(FE_UNDERFLOW);
    /* Read back instead of assumed, since raising underflow may raise inexact with it. */
    flags = fetestexcept(FE_ALL_EXCEPT);
    CHECK(fesetround(modes[m]) == 0);
    distbearing_inverse_n(PAIRS, home_long, home_lat, remote_long, remote_lat, other, NULL,
                          NULL);
    distbearing_calculate("140.3765", "-25.3", "151.3456", "-28.432", '.', again, NULL,
                          sizeof again, NULL, 0);
    CHECK(fegetround() == modes[m]);
    CHECK(flags != 0 && fetestexcept(FE_ALL_EXCEPT) == flags);
    /* Nearest is restored only after the mode and flags have been checked, and before the next
       round or test relies on it. */
    fesetround(FE_TONEAREST);
    CHECK(memcmp(reference, other, sizeof other) == 0);
    CHECK(strcmp(text, again) == 0);
  }
  {
    /* Flags the computation raises stay its own. */
    feclearexcept(FE_ALL_EXCEPT);
    distbearing_inverse_n(PAIRS, home_long, home_lat, remote_long, remote_lat, other, NULL,
                          NULL);
    /* Almost any rounded operation raises inexact, so a single flag leaking out of the computation
       would show here. */
    CHECK(fetestexcept(FE_ALL_EXCEPT) == 0);
  }
}

int main(void) {
  check_calculate();
  check_names();
  check_inverse();
  check_inverse_n();
  check_environment();
  if (failures != 0) {
    fprintf(stderr, "%d checks failed\n", failures);
    return 1;
  }
  puts("c_api_test: ok");
  return 0;
}
