// SPDX-License-Identifier: MIT
// A C++ program built against the installed library through its CMake
// package.
#include <distbearing/distbearing.hpp>

#include <cstdio>
#include <vector>

// Makes its calls through the C++ interface, where a failure arrives as an exception, not a
// status. Only the bad text's error is caught; one from another call would leave main and
// terminate the program.
int main() {
  const distbearing::LabelTexts labels =
      distbearing::Calculate("140.3765", "-25.3", "151.3456", "-28.432");
  std::printf("%s\n%s\n", labels.distance.c_str(), labels.bearing.c_str());
  try {
    // Must throw: coming back normally reaches the return 1.
    distbearing::Calculate("x", "0", "0", "0");
    return 1;
  } catch (const distbearing::EConvertError& error) {
    std::printf("%s: %s\n", error.ClassName(), error.what());
  }
  const std::vector<double> lon1 = {140.3765, 0}, lat1 = {-25.3, 80}, lon2 = {151.3456, 180},
                            lat2 = {-28.432, 80};
  std::vector<double> km(2), deg(2);
  distbearing::InverseN(lon1, lat1, lon2, lat2, km, deg);
  std::printf("%.17g %.17g\n%.17g %.17g\n", km[0], deg[0], km[1], deg[1]);
  std::printf("%s\n", distbearing::Version().data());
  return 0;
}
