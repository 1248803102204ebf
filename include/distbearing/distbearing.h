/* SPDX-License-Identifier: MIT */
#ifndef DISTBEARING_DISTBEARING_H
#define DISTBEARING_DISTBEARING_H

/* The great-ellipse distance in km and the initial bearing in degrees
   between two positions, on the ellipsoid of radii 6378 km and 6356 km,
   with exactly the digits of distbearing-cli and the distbearing window.

   Every function may be called from any number of threads at once. None
   allocates memory for the caller or keeps state between calls, and each
   runs in the floating-point environment it needs (rounding to nearest, no
   trap, no flush to zero) whatever the caller's, which it leaves as it
   found it. Link with -ldistbearing (pkg-config distbearing) or the CMake
   target distbearing::distbearing. */

#include <stddef.h>

#define DISTBEARING_VERSION_MAJOR 1
#define DISTBEARING_VERSION_MINOR 1
#define DISTBEARING_VERSION_PATCH 0

/* Bytes that always hold a label text of distbearing_calculate with its
   terminating NUL. */
#define DISTBEARING_TEXT_SIZE 32

#ifdef __cplusplus
extern "C" {
#endif

/* The outcome of a call: success, or the class of the error. */
typedef enum distbearing_status {
  DISTBEARING_OK = 0, DISTBEARING_ECONVERTERROR, DISTBEARING_EINVALIDOP,
  DISTBEARING_EZERODIVIDE, DISTBEARING_EOVERFLOW
} distbearing_status;

/* One pair of doubles, as the computation takes them. Longitudes and
   latitudes in decimal degrees, east and north positive, of any magnitude.
   On success *distance_km and *bearing_deg (0 to 360, clockwise from north)
   receive the results (NaN for a NaN input); on an arithmetic fault
   (EInvalidOp, EZeroDivide or EOverflow) both receive NaN. Either output
   pointer may be NULL when that result is not wanted. */
distbearing_status distbearing_inverse(double home_long, double home_lat,
    double remote_long, double remote_lat, double *distance_km, double *bearing_deg);

/* n pairs through the four-lane path; status[i] per pair (may be NULL);
   returns the first non-OK status, or DISTBEARING_OK.
   Pair i is (home_long[i], home_lat[i]) to (remote_long[i], remote_lat[i]);
   its results go to distance_km[i] and bearing_deg[i], exactly what
   distbearing_inverse gives for it, NaN for a pair that faults: every pair
   is computed, whatever the others give. An output array may be the same
   as an input array; either output may be NULL when not wanted. The input
   arrays may be NULL only when n is 0. */
distbearing_status distbearing_inverse_n(size_t n, const double *home_long,
    const double *home_lat, const double *remote_long, const double *remote_lat,
    double *distance_km, double *bearing_deg, distbearing_status *status);

/* The Calculate command on four NUL-terminated texts with the given decimal
   symbol: on success the two label texts ("1143.36112527079 km", "110.076492066559 deg")
   in buffers of text_size bytes (DISTBEARING_TEXT_SIZE always suffices); on failure
   the error's message without the full stop in message (cut to message_size - 1 bytes).
   The texts are converted in order and the first that fails is reported
   ("'x' is not a valid floating point value", EConvertError; a number
   beyond the double range, EOverflow), then the arithmetic's faults. On
   success message receives the empty text; on failure both label buffers
   do. A label buffer smaller than DISTBEARING_TEXT_SIZE receives its text
   cut to text_size - 1 bytes like the message. A buffer that is NULL, or
   whose size is 0, is not written; a text pointer that is NULL stands for the
   empty text. */
distbearing_status distbearing_calculate(const char *home_long, const char *home_lat,
    const char *remote_long, const char *remote_lat, char decimal_symbol,
    char *distance_text, char *bearing_text, size_t text_size,
    char *message, size_t message_size);

/* The error class's name: "EConvertError", "EInvalidOp", "EZeroDivide",
   "EOverflow"; "" for DISTBEARING_OK and for a value that is no status. */
const char *distbearing_error_class(distbearing_status status);

/* The library's version, "MAJOR.MINOR.PATCH" ("1.1.0"). */
const char *distbearing_version(void);

#ifdef __cplusplus
}
#endif

#endif /* DISTBEARING_DISTBEARING_H */
