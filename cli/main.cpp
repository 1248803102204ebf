#include <cstdio>
#include "calculator/calculate.h"
#include "calculator/decimal_symbol.h"
#include "calculator/error_report.h"
int main(int argc, char** argv) {
  using namespace distbearing;
  if (argc != 5) return 2;
  const std::string sep = calculator::UserDecimalSeparator();
  try {
    auto r = calculator::Calculate({argv[1], argv[2], argv[3], argv[4]}, sep);
    std::printf("%s\n%s\n", r.distance.c_str(), r.bearing.c_str());
  } catch (const Error& e) {
    std::fprintf(stderr, "%s: %s\n", e.ClassName(), calculator::ErrorReport(e).c_str());
    return 1;
  }
}
