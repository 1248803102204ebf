// SPDX-License-Identifier: MIT
// distbearing-cli: the Calculate command without a window, for one pair of
// positions given as arguments or for files of pairs.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "calculator/calculate.h"
#include "calculator/convert_error.h"
#include "calculator/decimal_symbol.h"
#include "calculator/error_report.h"
#include "calculator/float_to_text.h"
#include "calculator/position.h"
#include "calculator/text_to_float.h"
#include "cli/batch.h"
#include "cli/escaped_text.h"
#include "cli/help_text.h"
#include "cli/io_failure.h"
#include "cli/locale_note.h"
#include "cli/options.h"
#include "cli/output_file.h"
#include "cli/path_results.h"
#include "cli/record_processors.h"
#include "cli/usage_failure.h"
#include "cli/version.h"
#include "cli/whole_line_exit.h"
#include "cores/available_cores.h"
#include "geodesy/float_error.h"

namespace {

using namespace distbearing;

// Turns a command line into either one calculation or a batch run, and the outcome into an exit
// status. The arguments are parsed first; help and version return at once, and only then is the
// decimal symbol settled, from the option or else from the locale. That one symbol is handed to
// both kinds of run, so numbers are read and written alike. A single run builds its whole output
// before writing it, while a batch settles its record format and opens its inputs before the first
// record is processed.
constexpr std::string_view kDecimalPoint = ".";
constexpr std::string_view kStandardInputName = "-";

// Reports a command line that does not fit the usage; returns the exit
// status for it.
int UsageFailure(std::string_view message) {
  cli::WriteAll(STDERR_FILENO, cli::UsageReport(message));
  return cli::kExitUsage;
}

// The locale's symbol when the note about it may be given, else empty.
std::string LocaleNoteSymbol(const cli::Options& options, const std::string& separator) {
  // An empty symbol switches the decimal note off: with --decimal-separator the locale does not
  // explain a failed read, and with "." there is nothing to explain.
  return options.separator || separator == kDecimalPoint ? std::string() : separator;
}

// The results --results asks for, one a line.
std::string ResultLines(const geodesy::PathResults& results, const cli::Options& options,
                        const std::string& separator) {
  std::string out;
  // Lines follow the order of options.results, and a result listed twice is printed twice.
  for (const cli::Result result : options.results) {
    out.append(calculator::FloatToText(cli::ValueOf(results, result, options.unit), separator));
    if (!options.noUnits) out.append(cli::Suffix(result, options.unit));
    out.push_back('\n');
  }
  return out;
}

// The locale's decimal symbol, or "." after a note when it would make texts
// read two ways (in csv, also when it is the field separator given).
std::string LocaleSeparator(const cli::Options& options) {
  const std::string symbol = calculator::LocaleDecimalSymbol();
  std::string why = calculator::DecimalSymbolAmbiguity(symbol);
  // A csv batch with --field-separator "," in a comma locale falls back to "." here; passed on,
  // the comma would make BatchFormat raise a usage error. Without --field-separator there is no
  // clash to look for, since BatchFormat then picks ";" beside a decimal comma.
  if (why.empty() && options.mode == cli::Options::Mode::kBatch &&
      options.format == cli::Format::kCsv && options.fieldSeparator &&
      symbol == std::string_view(&*options.fieldSeparator, 1))
    why = "it is the field separator";
  if (why.empty()) return symbol;
  cli::WriteNote("the locale's decimal symbol " + cli::Quoted(symbol) + " is not used (" + why +
                 "); numbers are read and written with '.'");
  return std::string(kDecimalPoint);
}

// ParseOptions lets the single mode through only with two or four arguments, which is what makes
// the fixed indexes into texts valid. Each output is put together before WriteAll is called, so a
// text that fails to convert leaves standard output empty.
int RunSingle(const cli::Options& options, const std::string& separator) {
  const auto& texts = options.arguments;
  try {
    if (texts.size() == cli::kPositionCount) {
      // Each position is read before the next.
      const calculator::Position home = calculator::ReadPosition(texts[0], separator);
      const calculator::Position remote = calculator::ReadPosition(texts[1], separator);
      cli::WriteAll(STDOUT_FILENO,
                    ResultLines(geodesy::CalcPathResults(home.Long, home.Lat, remote.Long,
                                                         remote.Lat),
                                options, separator));
      return EXIT_SUCCESS;
    }
    // What IsDefault accepts goes on to CalculateNumbers below, which gives just a distance and a
    // bearing; any other choice takes its values from the path results.
    if (!cli::IsDefault(options.results, options.unit)) {
      const calculator::Coordinates c =
          calculator::ConvertTexts({texts[0], texts[1], texts[2], texts[3]}, separator);
      cli::WriteAll(STDOUT_FILENO,
                    ResultLines(geodesy::CalcPathResults(c.HomeLong, c.HomeLat, c.RemoteLong,
                                                         c.RemoteLat),
                                options, separator));
      return EXIT_SUCCESS;
    }
    const geodesy::DistanceAndBearing results =
        calculator::CalculateNumbers({texts[0], texts[1], texts[2], texts[3]}, separator);
    std::string out = calculator::FloatToText(results.distance, separator);
    if (!options.noUnits) out.append(calculator::kDistanceSuffix);
    out.append("\n").append(calculator::FloatToText(results.bearing, separator));
    if (!options.noUnits) out.append(calculator::kBearingSuffix);
    cli::WriteAll(STDOUT_FILENO, out + "\n");
    return EXIT_SUCCESS;
  } catch (const Error& error) {
    // Only a conversion error among four coordinate texts can lead to the locale note; a failed
    // position gets the report alone. The note, if there is one, comes out ahead of the report.
    if (dynamic_cast<const EConvertError*>(&error) != nullptr &&
        texts.size() == cli::kCoordinateCount) {
      // The first text that does not read is the one reported.
      const cli::LocaleNote note(LocaleNoteSymbol(options, separator));
      // The texts are read again in argument order with the same symbol, since the error itself is
      // not asked which of them it was about.
      const auto failed = std::find_if(texts.begin(), texts.end(), [&](std::string_view text) {
        return !calculator::ReadExtended(text, separator);
      });
      if (failed != texts.end()) note.Consider(*failed);
    }
    const std::string report =
        std::string(error.ClassName()) + ": " + calculator::ErrorReport(error) + "\n";
    cli::WriteAll(STDERR_FILENO, report);
    return EXIT_FAILURE;
  }
}

// Whether `fd` is the regular file standard output writes to: reading it
// would read the run's own output, without end.
bool IsTheOutput(int fd) {
  struct stat input, output;
  // Comparing device and inode recognises the file under another path or hard link too, as in
  // "--batch a.tsv >> a.tsv". Terminals and pipes are not regular files, so they may be input and
  // output at once. If either fstat fails, the answer is false.
  return fstat(STDOUT_FILENO, &output) == 0 && S_ISREG(output.st_mode) &&
         fstat(fd, &input) == 0 && input.st_dev == output.st_dev && input.st_ino == output.st_ino;
}

// Opens every FILE argument (standard input for none, and for "-") before
// anything is written. Returns false, after saying which, when one cannot
// be opened or is the output.
bool OpenInputs(const std::vector<std::string_view>& files, std::vector<cli::BatchInput>& inputs) {
  const auto refuseOutput = [](int fd, std::string_view name) {
    if (!IsTheOutput(fd)) return false;
    cli::WriteAll(STDERR_FILENO,
                  "distbearing-cli: input file " + cli::Quoted(name) + " is also the output\n");
    return true;
  };
  if (files.empty()) {
    if (refuseOutput(STDIN_FILENO, kStandardInputName)) return false;
    // The name stays empty when no FILE was given, whereas an explicit "-" keeps "-" as its name.
    inputs.push_back({STDIN_FILENO, ""});
  }
  for (const std::string_view file : files) {
    const std::string name(file);
    int fd = STDIN_FILENO;
    if (file != kStandardInputName) fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status;
    // errno is saved at once, because the calls that follow may overwrite it.
    int error = fd < 0 ? errno : 0;
    // Opening a directory for reading succeeds and only reading it would fail, so it is turned
    // into an error here, before any output.
    if (error == 0 && fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) error = EISDIR;
    if (error != 0) {
      cli::WriteAll(STDERR_FILENO, "distbearing-cli: cannot open " + cli::Quoted(name) + ": " +
                                       std::strerror(error) + "\n");
      return false;
    }
    if (refuseOutput(fd, name)) return false;
    inputs.push_back({fd, cli::Escaped(name)});
  }
  return true;
}

int RunBatch(const cli::Options& options, const std::string& separator) {
  cli::RecordFormat format;
  try {
    // The format comes before the inputs, so a usage error is reported without opening a file.
    format = cli::BatchFormat(options, separator);
  } catch (const cli::UsageError& error) {
    return UsageFailure(error.what());
  }
  std::vector<cli::BatchInput> inputs;
  if (!OpenInputs(options.arguments, inputs)) return cli::kExitIoFailure;
  // This has to be in place before records are written, so that WriteVector can finish a line it
  // has partly written when an exit is asked for.
  cli::ExitAtLineEndOnSignals();
  std::set_new_handler(cli::ExitOutOfMemory);
  // The csv field separator that the locale's decimal comma chose.
  const char localeFieldSeparator =
      format.format == cli::Format::kCsv && !options.fieldSeparator && !options.separator &&
              format.fieldSeparator != ','
          ? format.fieldSeparator
          : '\0';
  // The format may be emptied by this move, so whatever is drawn from it, such as
  // localeFieldSeparator, has to be computed earlier.
  const std::unique_ptr<cli::RecordProcessor> processor = cli::MakeRecordProcessor(
      std::move(format), LocaleNoteSymbol(options, separator), localeFieldSeparator);
  const bool allSucceeded =
      cli::RunBatch(inputs, STDOUT_FILENO, *processor,
                    options.jobs.value_or(cores::AvailableCores()));
  return allSucceeded ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  cli::Options options;
  try {
    // The options keep views into argv rather than copies, which works because argv lasts as long
    // as the process.
    options = cli::ParseOptions(std::span<const char* const>(argv + 1, argv + argc));
  } catch (const cli::UsageError& error) {
    return UsageFailure(error.what());
  }

  switch (options.mode) {
    case cli::Options::Mode::kHelp:
      cli::WriteAll(STDOUT_FILENO, std::string(cli::kUsage) + std::string(cli::kHelp));
      return EXIT_SUCCESS;
    case cli::Options::Mode::kVersion:
      cli::WriteAll(STDOUT_FILENO, "distbearing-cli " + std::string(cli::kVersion) + "\n");
      return EXIT_SUCCESS;
    case cli::Options::Mode::kSingle:
    case cli::Options::Mode::kBatch:
      break;
  }

  if (!options.separator) {
    const std::string missing = calculator::MissingNumericLocale();
    if (!missing.empty())
      cli::WriteNote("locale " + cli::Quoted(missing) +
                     " is not installed; numbers are read with '.'");
  }
  // The option's symbol has already passed the ambiguity check in ParseOptions; the locale's gets
  // the same check in LocaleSeparator.
  const std::string separator = options.separator ? *options.separator : LocaleSeparator(options);
  if (options.mode == cli::Options::Mode::kSingle) return RunSingle(options, separator);
  return RunBatch(options, separator);
}
