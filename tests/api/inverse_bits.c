/* SPDX-License-Identifier: MIT */
/* Reads pairs as the bits of their four doubles (16 hexadecimal digits
   each, separated by white space, one pair a line) from standard input,
   computes them all with distbearing_inverse_n, and prints each pair's
   distance and bearing as the bits of the doubles, and its status:
   scripts/same-digits compares these outputs across builds and
   processors. */
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "distbearing/distbearing.h"

static double from_bits(uint64_t bits) {
  double value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

static uint64_t to_bits(double value) {
  uint64_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

int main(void) {
  size_t n = 0, room = 1024, i;
  double *columns[4];
  double *distance, *bearing;
  distbearing_status *status;
  uint64_t bits[4];
  for (i = 0; i < 4; ++i) columns[i] = malloc(room * sizeof(double));
  while (scanf("%" SCNx64 " %" SCNx64 " %" SCNx64 " %" SCNx64, &bits[0], &bits[1], &bits[2],
               &bits[3]) == 4) {
    if (n == room) {
      room *= 2;
      for (i = 0; i < 4; ++i) columns[i] = realloc(columns[i], room * sizeof(double));
    }
    for (i = 0; i < 4; ++i) {
      if (columns[i] == NULL) return 2;
      columns[i][n] = from_bits(bits[i]);
    }
    ++n;
  }
  if (!feof(stdin)) {
    fprintf(stderr, "inverse_bits: line %zu is not four 64-bit hexadecimal numbers\n", n + 1);
    return 2;
  }
  distance = malloc((n + 1) * sizeof(double));
  bearing = malloc((n + 1) * sizeof(double));
  status = malloc((n + 1) * sizeof(distbearing_status));
  if (distance == NULL || bearing == NULL || status == NULL) return 2;
  distbearing_inverse_n(n, columns[0], columns[1], columns[2], columns[3], distance, bearing,
                        status);
  for (i = 0; i < n; ++i)
    printf("%016" PRIx64 "\t%016" PRIx64 "\t%d\n", to_bits(distance[i]), to_bits(bearing[i]),
           (int)status[i]);
  return 0;
}
