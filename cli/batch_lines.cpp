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

// Reads the coordinates of one line (without its LF). A line that fails,
// by its field count or a text that does not convert, has its error line
// appended to `errorOut` instead.
bool ReadCoordinates(std::string_view line, std::uint64_t lineNumber, std::string_view separator,
                     calculator::Coordinates& coordinates, std::string& errorOut) {
  if (line.ends_with(kCarriageReturn)) line.remove_suffix(1);
  LineFields fields;
  const std::size_t found = SplitFields(line, fields);
  if (found != kFieldCount) {
    AppendFieldCountError(lineNumber, found, errorOut);
    return false;
  }
  try {
    coordinates = calculator::ConvertTexts({fields[0], fields[1], fields[2], fields[3]}, separator);
    return true;
  } catch (const Error& error) {
    AppendError(error.ClassName(), error.Message(), errorOut);
    return false;
  }
}

// The output line of one pair computed on its own.
bool AppendComputedLine(const calculator::Coordinates& c, std::string_view separator,
                        geodesy::DistanceAndBearing (*compute)(double, double, double, double),
                        std::string& out) {
  try {
    AppendResults(compute(c.HomeLong, c.HomeLat, c.RemoteLong, c.RemoteLat), separator, out);
    return true;
  } catch (const Error& error) {
    AppendError(error.ClassName(), error.Message(), out);
    return false;
  }
}

// Up to kLaneCount consecutive lines, read and held until the group is
// computed and its output lines appended in order.
class LineGroup {
 public:
  LineGroup(std::string_view separator, const BatchComputation& computation)
      : separator_(separator), computation_(computation) {}

  bool Full() const { return size_ == math::kLaneCount; }
  bool AllSucceeded() const { return allSucceeded_; }

  void Add(std::string_view line, std::uint64_t lineNumber) {
    Entry& entry = entries_[size_++];
    entry.errorLine.clear();
    entry.converted =
        ReadCoordinates(line, lineNumber, separator_, entry.coordinates, entry.errorLine);
    allSucceeded_ &= entry.converted;
  }

  // Computes the lines that converted, appends the output line of every
  // line of the group in order and empties the group.
  void AppendTo(std::string& out) {
    const Entry* first = nullptr;
    for (std::size_t i = 0; i < size_ && first == nullptr; ++i)
      if (entries_[i].converted) first = &entries_[i];
    if (first == nullptr) {
      for (std::size_t i = 0; i < size_; ++i) out.append(entries_[i].errorLine);
      size_ = 0;
      return;
    }
    // Lanes without a converted line of their own repeat the first one.
    math::Lanes<double> homeLong, homeLat, remoteLong, remoteLat;
    for (std::size_t i = 0; i < math::kLaneCount; ++i) {
      const calculator::Coordinates& c =
          i < size_ && entries_[i].converted ? entries_[i].coordinates : first->coordinates;
      homeLong[i] = c.HomeLong;
      homeLat[i] = c.HomeLat;
      remoteLong[i] = c.RemoteLong;
      remoteLat[i] = c.RemoteLat;
    }
    geodesy::DistanceAndBearingLanes results;
    bool computed = true;
    try {
      results = computation_.lanes(homeLong, homeLat, remoteLong, remoteLat);
    } catch (const Error&) {
      computed = false;
    }
    for (std::size_t i = 0; i < size_; ++i) {
      const Entry& entry = entries_[i];
      if (!entry.converted) {
        out.append(entry.errorLine);
      } else if (computed) {
        AppendResults({results.distance[i], results.bearing[i]}, separator_, out);
      } else {
        allSucceeded_ &= AppendComputedLine(entry.coordinates, separator_, computation_.one, out);
      }
    }
    size_ = 0;
  }

 private:
  struct Entry {
    bool converted = false;
    calculator::Coordinates coordinates{};
    std::string errorLine;  // the output line of a line that did not convert
  };

  const std::string_view separator_;
  const BatchComputation& computation_;
  std::array<Entry, math::kLaneCount> entries_;
  std::size_t size_ = 0;
  bool allSucceeded_ = true;
};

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

const BatchComputation kGreatEllipse = {
    static_cast<geodesy::DistanceAndBearingLanes (*)(
        const math::Lanes<double>&, const math::Lanes<double>&,
        const math::Lanes<double>&, const math::Lanes<double>&)>(
        geodesy::CalcDistAndBearing),
    static_cast<geodesy::DistanceAndBearing (*)(double, double, double, double)>(
        geodesy::CalcDistAndBearing)};

bool AppendResultLine(std::string_view line, std::uint64_t lineNumber,
                      std::string_view separator, std::string& out) {
  calculator::Coordinates coordinates;
  if (!ReadCoordinates(line, lineNumber, separator, coordinates, out)) return false;
  return AppendComputedLine(coordinates, separator, kGreatEllipse.one, out);
}

bool AppendResultLines(std::string_view lines, std::uint64_t firstLineNumber,
                       std::string_view separator, std::string& out,
                       const BatchComputation& computation) {
  LineGroup group(separator, computation);
  std::uint64_t lineNumber = firstLineNumber;
  while (!lines.empty()) {
    const std::size_t end = lines.find(kNewline);
    group.Add(lines.substr(0, end), lineNumber++);
    if (group.Full()) group.AppendTo(out);
    if (end == std::string_view::npos) break;
    lines.remove_prefix(end + 1);
  }
  group.AppendTo(out);
  return group.AllSucceeded();
}

}  // namespace distbearing::cli
