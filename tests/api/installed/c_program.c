/* SPDX-License-Identifier: MIT */
/* A C program built against the installed library through pkg-config. */
#include <stdio.h>

#include <distbearing/distbearing.h>

/* Calls the library's text, error, array and version functions in turn and prints what they give.
   The first unexpected status ends the program with 1, so it returns 0 only after every check has
   held. */
int main(void) {
  char distance[DISTBEARING_TEXT_SIZE], bearing[DISTBEARING_TEXT_SIZE], message[128];
  const double lon1[] = {140.3765, 0}, lat1[] = {-25.3, 80}, lon2[] = {151.3456, 180},
               lat2[] = {-28.432, 80};
  double km[2], deg[2];
  if (distbearing_calculate("140.3765", "-25.3", "151.3456", "-28.432", '.', distance, bearing,
                            sizeof distance, message, sizeof message) != DISTBEARING_OK)
    return 1;
  printf("%s\n%s\n", distance, bearing);
  /* The text x must be refused as a conversion error; message then holds what the line below
     prints. */
  if (distbearing_calculate("x", "0", "0", "0", '.', distance, bearing, sizeof distance, message,
                            sizeof message) != DISTBEARING_ECONVERTERROR)
    return 1;
  printf("%s: %s\n", distbearing_error_class(DISTBEARING_ECONVERTERROR), message);
  if (distbearing_inverse_n(2, lon1, lat1, lon2, lat2, km, deg, NULL) != DISTBEARING_OK) return 1;
  printf("%.17g %.17g\n%.17g %.17g\n", km[0], deg[0], km[1], deg[1]);
  printf("%s\n", distbearing_version());
  return 0;
}
