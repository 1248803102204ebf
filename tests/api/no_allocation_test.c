/* SPDX-License-Identifier: MIT */
/* No call allocates memory on its way to a result: the C library's
   allocation functions, replaced by counting ones in this program (the
   shared library's calls, and the C++ run-time's, come here too), are not
   called by successful calls of the interface. */
#include <stddef.h>
#include <stdio.h>

#include "distbearing/distbearing.h"

extern void *__libc_malloc(size_t size);
extern void *__libc_calloc(size_t count, size_t size);
extern void *__libc_realloc(void *pointer, size_t size);
extern void *__libc_memalign(size_t alignment, size_t size);
extern void __libc_free(void *pointer);

static int counting = 0;
static long allocations = 0;

void *malloc(size_t size) {
  allocations += counting;
  return __libc_malloc(size);
}
void *calloc(size_t count, size_t size) {
  allocations += counting;
  return __libc_calloc(count, size);
}
void *realloc(void *pointer, size_t size) {
  allocations += counting;
  return __libc_realloc(pointer, size);
}
void *aligned_alloc(size_t alignment, size_t size) {
  allocations += counting;
  return __libc_memalign(alignment, size);
}
void free(void *pointer) { __libc_free(pointer); }

#define PAIRS 9
static const double lon1[PAIRS] = {140.3765, 0, 1, 10, -75.5, 0, 179.9, 1e300, 0};
static const double lat1[PAIRS] = {-25.3, 80, 2, 20, 45.25, 0, -89.5, 3, 90};
static const double lon2[PAIRS] = {151.3456, 180, 1, -170, 2.35, 0, -179.9, -1e300, 45};
static const double lat2[PAIRS] = {-28.432, 80, 2, -20, 48.86, 0, 89.5, 4, 90};

static void calls(void) {
  double km[PAIRS], deg[PAIRS];
  distbearing_status status[PAIRS];
  char distance[DISTBEARING_TEXT_SIZE], bearing[DISTBEARING_TEXT_SIZE], message[64];
  distbearing_inverse(lon1[0], lat1[0], lon2[0], lat2[0], km, deg);
  distbearing_inverse_n(PAIRS, lon1, lat1, lon2, lat2, km, deg, status);
  /* Both succeed. */
  distbearing_calculate("140,3765", " -25,3 ", "151,3456", "-2,8432E1", ',', distance, bearing,
                        sizeof distance, message, sizeof message);
  distbearing_calculate("1e-400", "0", "1E4", "-12345678901234567890", '.', distance, bearing,
                        sizeof distance, message, sizeof message);
  distbearing_error_class(DISTBEARING_EOVERFLOW);
  distbearing_version();
}

int main(void) {
  calls(); /* anything done once, on the first call */
  counting = 1;
  calls();
  counting = 0;
  if (allocations != 0) {
    fprintf(stderr, "no_allocation_test: %ld allocations\n", allocations);
    return 1;
  }
  puts("no_allocation_test: ok");
  return 0;
}
