#include "cli/batch_lines.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "calculator/calculate.h"
#include "calculator/float_to_text.h"
#include "geodesy/float_error.h"

namespace distbearing::cli {
namespace {

constexpr char kTab = '\t';
constexpr char kNewline = '\n';
constexpr char kCarriageReturn = '\r';
constexpr std::string_view kErrorTag = "error\t";

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// DISTANCE km<TAB>BEARING deg<LF>, formatted in place at the end of `out`:
// once `out` has grown to its working size this allocates nothing.
void AppendResults(const geodesy::DistanceAndBearing& result, std::string_view separator,
                   std::string& out) {
  const std::size_t numberRoom = calculator::kMaxFloatTextLength + separator.size();
  const std::size_t room = 2 * numberRoom + calculator::kDistanceSuffix.size() +
                           calculator::kBearingSuffix.size() + 2;
  const std::size_t start = out.size();
  out.resize(start + room);
  char* p = out.data() + start;
  p = Put(calculator::WriteFloat(p, result.distance, separator), calculator::kDistanceSuffix);
  *p++ = kTab;
  p = Put(calculator::WriteFloat(p, result.bearing, separator), calculator::kBearingSuffix);
  *p++ = kNewline;
  out.resize(static_cast<std::size_t>(p - out.data()));
}

void AppendError(std::string_view className, std::string_view message, std::string& out) {
  out.append(kErrorTag).append(className).append(1, kTab).append(message).append(1, kNewline);
}

void AppendFieldCountError(std::uint64_t lineNumber, std::size_t found, std::string& out) {
  char number[24];
  std::string message = "line ";
  message.append(number, std::to_chars(number, number + sizeof number, lineNumber).ptr);
  message.append(": expected 4 TAB-separated fields, found ");
  message.append(number, std::to_chars(number, number + sizeof number, found).ptr);
  AppendError(kFieldCountClass, message, out);
}

}  // namespace

std::size_t SplitFields(std::string_view line, LineFields& fields) {
  std::size_t count = 0;
  for (;;) {
    const std::size_t tab = line.find(kTab);
    if (count == kFieldCount) {
      // Past the fourth field only the count matters.
      return count + static_cast<std::size_t>(std::count(line.begin(), line.end(), kTab)) + 1;
    }
    fields[count++] = line.substr(0, tab);
    if (tab == std::string_view::npos) return count;
    line.remove_prefix(tab + 1);
  }
}

bool AppendResultLine(std::string_view line, std::uint64_t lineNumber,
                      std::string_view separator, std::string& out) {
  if (line.ends_with(kCarriageReturn)) line.remove_suffix(1);
  LineFields fields;
  const std::size_t found = SplitFields(line, fields);
  if (found != kFieldCount) {
    AppendFieldCountError(lineNumber, found, out);
    return false;
  }
  try {
    AppendResults(calculator::CalculateNumbers({fields[0], fields[1], fields[2], fields[3]},
                                               separator),
                  separator, out);
    return true;
  } catch (const Error& error) {
    AppendError(error.ClassName(), error.Message(), out);
    return false;
  }
}

bool AppendResultLines(std::string_view lines, std::uint64_t firstLineNumber,
                       std::string_view separator, std::string& out) {
  bool allSucceeded = true;
  std::uint64_t lineNumber = firstLineNumber;
  while (!lines.empty()) {
    const std::size_t end = lines.find(kNewline);
    allSucceeded &= AppendResultLine(lines.substr(0, end), lineNumber++, separator, out);
    if (end == std::string_view::npos) break;
    lines.remove_prefix(end + 1);
  }
  return allSucceeded;
}

}  // namespace distbearing::cli
