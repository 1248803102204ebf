// distbearing-cli: the Calculate command without a window, for one pair of
// positions given as arguments or for a stream of pairs on standard input.

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <span>
#include <string>

#include "calculator/calculate.h"
#include "calculator/decimal_symbol.h"
#include "calculator/error_report.h"
#include "cli/available_cores.h"
#include "cli/batch.h"
#include "cli/options.h"
#include "cli/output_file.h"
#include "cli/tsv_processor.h"
#include "cli/version.h"
#include "geodesy/float_error.h"

namespace {

using namespace distbearing;

constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "Usage: distbearing-cli [--decimal-separator C] [--] HOME_LONG HOME_LAT REMOTE_LONG "
    "REMOTE_LAT\n"
    "       distbearing-cli --batch [--jobs N] [--decimal-separator C] < PAIRS\n";

constexpr std::string_view kHelp =
    "\n"
    "Great-ellipse distance (km) and initial bearing (degrees clockwise from north)\n"
    "from a home position to a remote position, longitudes and latitudes in decimal\n"
    "degrees, on the ellipsoid with radii 6378 km and 6356 km.\n"
    "\n"
    "With four coordinates, prints the distance text and the bearing text on two\n"
    "lines, or the error as CLASS: REPORT on standard error. Each coordinate is read\n"
    "exactly as given, spaces included; a negative number is a coordinate.\n"
    "\n"
    "  --batch                 read standard input, one pair a line: four fields\n"
    "                          separated by TABs (a trailing CR is dropped); write\n"
    "                          one line for each: DISTANCE<TAB>BEARING, or\n"
    "                          error<TAB>CLASS<TAB>MESSAGE\n"
    "  --jobs N                with --batch: spread the lines over N threads, the\n"
    "                          output in input order (default: the cores this\n"
    "                          process may run on)\n"
    "  --decimal-separator C   read and write numbers with the character C instead of\n"
    "                          the locale's decimal symbol\n"
    "  --help                  show this help and exit\n"
    "  --version               show the version and exit\n"
    "  --                      take every argument after it as a coordinate\n"
    "\n"
    "Exit status: 0 when every calculation succeeded, 1 when one failed, 2 for a\n"
    "command line that does not fit the usage and for input that cannot be read or\n"
    "output that cannot be written.\n";

int RunSingle(const cli::Options& options, std::string_view separator) {
  const auto& texts = options.coordinates;
  try {
    const calculator::ResultTexts results =
        calculator::Calculate({texts[0], texts[1], texts[2], texts[3]}, separator);
    cli::WriteAll(STDOUT_FILENO, results.distance + "\n" + results.bearing + "\n");
    return EXIT_SUCCESS;
  } catch (const Error& error) {
    const std::string report =
        std::string(error.ClassName()) + ": " + calculator::ErrorReport(error) + "\n";
    cli::WriteAll(STDERR_FILENO, report);
    return EXIT_FAILURE;
  }
}

}  // namespace

int main(int argc, char** argv) {
  cli::Options options;
  try {
    options = cli::ParseOptions(std::span<const char* const>(argv + 1, argv + argc));
  } catch (const cli::UsageError& error) {
    cli::WriteAll(STDERR_FILENO, std::string("distbearing-cli: ") + error.what() + "\n" +
                                     std::string(kUsage) +
                                     "Try 'distbearing-cli --help' for more.\n");
    return kExitUsage;
  }

  switch (options.mode) {
    case cli::Options::Mode::kHelp:
      cli::WriteAll(STDOUT_FILENO, std::string(kUsage) + std::string(kHelp));
      return EXIT_SUCCESS;
    case cli::Options::Mode::kVersion:
      cli::WriteAll(STDOUT_FILENO, "distbearing-cli " + std::string(cli::kVersion) + "\n");
      return EXIT_SUCCESS;
    case cli::Options::Mode::kSingle:
    case cli::Options::Mode::kBatch:
      break;
  }

  const std::string separator =
      options.separator ? *options.separator : calculator::UserDecimalSeparator();
  if (options.mode == cli::Options::Mode::kSingle) return RunSingle(options, separator);
  const cli::TsvProcessor processor(separator);
  const cli::BatchInput standardInput[] = {{STDIN_FILENO, ""}};
  const bool allSucceeded = cli::RunBatch(standardInput, STDOUT_FILENO, processor,
                                          options.jobs.value_or(cli::AvailableCores()));
  return allSucceeded ? EXIT_SUCCESS : EXIT_FAILURE;
}
