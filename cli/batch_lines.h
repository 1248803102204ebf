#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "geodesy/great_ellipse.h"

namespace distbearing::cli {

// The fields of one batch line: home longitude, home latitude, remote
// longitude, remote latitude.
inline constexpr std::size_t kFieldCount = 4;
using LineFields = std::array<std::string_view, kFieldCount>;

// Class name of the error line for a line without exactly four fields.
inline constexpr std::string_view kFieldCountClass = "EFieldCount";

// Splits `line` at its TABs. Returns the number of fields found; the first
// kFieldCount of them are stored in `fields` (views into `line`).
std::size_t SplitFields(std::string_view line, LineFields& fields);

// Appends the output line for one input line (without its LF; a trailing CR
// is dropped here), numbered `lineNumber` from 1:
//   DISTANCE<TAB>BEARING            the two result texts
//   error<TAB>CLASS<TAB>MESSAGE     the error's class and its own message
// Returns whether the line succeeded.
bool AppendResultLine(std::string_view line, std::uint64_t lineNumber,
                      std::string_view separator, std::string& out);

// The computation behind the output lines: kLaneCount pairs at once, and one
// pair, for each line of a group whose lane computation raised. Both raise
// the arithmetic faults as errors.
struct BatchComputation {
  geodesy::DistanceAndBearingLanes (*lanes)(const math::Lanes<double>& HomeLong,
                                            const math::Lanes<double>& HomeLat,
                                            const math::Lanes<double>& RemoteLong,
                                            const math::Lanes<double>& RemoteLat);
  geodesy::DistanceAndBearing (*one)(double HomeLong, double HomeLat, double RemoteLong,
                                     double RemoteLat);
};

// geodesy::CalcDistAndBearing, for lanes and for one pair.
extern const BatchComputation kGreatEllipse;

// Appends the output lines of `lines`, whole lines that each end in LF except
// perhaps the last, the first of them numbered `firstLineNumber`: the same
// bytes as AppendResultLine for each line in turn. The lines are computed in
// groups of kLaneCount: the lines of a group that convert go through one
// lane computation; if that raises, each of them is computed on its own, so
// that each gets its own result or error. Returns whether every line
// succeeded.
bool AppendResultLines(std::string_view lines, std::uint64_t firstLineNumber,
                       std::string_view separator, std::string& out,
                       const BatchComputation& computation = kGreatEllipse);

}  // namespace distbearing::cli
