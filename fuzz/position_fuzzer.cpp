// SPDX-License-Identifier: MIT
// libFuzzer target for the position texts and the results asked of them.
// The input is the decimal separator (its first character, see
// fuzz_input.h) followed by the home and the remote position texts
// separated by a TAB (the remote is all that follows it). Checks:
// - reading is deterministic, never raises but EConvertError with the
//   position message, and ReadPosition fails exactly when ParsePosition
//   gives nothing;
// - a position lies within [-90, 90] and [-180, 180];
// - each text read again inside spaces reads the same;
// - for two positions, every result of CalcPathResults is its definition:
//   distance and bearing those of CalcDistOrBearing, the back bearing its
//   bearing of the reversed pair, the long-path bearing the bearing turned
//   half round within [0, 360), the long path the rest of an ellipse
//   between 2 pi b and 2 pi a, and the unit quotients finite and in order.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calculator/convert_error.h"
#include "calculator/decimal_symbol.h"
#include "calculator/distance_units.h"
#include "calculator/position.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/float_error.h"
#include "geodesy/great_ellipse.h"

namespace {

using namespace distbearing;

constexpr double kPi = 3.141592653589793;

bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

std::optional<calculator::Position> CheckedRead(std::string_view text, std::string_view separator) {
  const std::optional<calculator::Position> p = calculator::ParsePosition(text, separator);
  try {
    const calculator::Position q = calculator::ReadPosition(text, separator);
    fuzz::Check(p.has_value(), "ReadPosition read what ParsePosition did not", text);
    fuzz::Check(Same(p->Long, q.Long) && Same(p->Lat, q.Lat), "two readings differ", text);
  } catch (const EConvertError& error) {
    fuzz::Check(!p.has_value(), "ReadPosition failed on a position", text);
    fuzz::Check(error.Message() == "'" + std::string(text) + "' is not a valid position",
                "wrong message", error.Message());
  }
  if (!p) return p;
  fuzz::Check(std::fabs(p->Lat) <= 90 && std::fabs(p->Long) <= 180, "out of range", text);
  const std::optional<calculator::Position> spaced =
      calculator::ParsePosition(" " + std::string(text) + " ", separator);
  fuzz::Check(spaced && Same(spaced->Long, p->Long) && Same(spaced->Lat, p->Lat),
              "spaces around the text change it", text);
  return p;
}

void CheckResults(const calculator::Position& h, const calculator::Position& r) {
  geodesy::PathResults all;
  try {
    all = geodesy::CalcPathResults(h.Long, h.Lat, r.Long, r.Lat);
  } catch (const Error&) {
    bool raised = false;
    try {
      geodesy::CalcDistAndBearing(h.Long, h.Lat, r.Long, r.Lat);
    } catch (const Error&) {
      raised = true;
    }
    fuzz::Check(raised, "the path results raise where distance and bearing do not");
    return;
  }
  fuzz::Check(Same(all.distance, geodesy::CalcDistOrBearing(true, h.Long, h.Lat, r.Long, r.Lat)),
              "distance");
  fuzz::Check(Same(all.bearing, geodesy::CalcDistOrBearing(false, h.Long, h.Lat, r.Long, r.Lat)),
              "bearing");
  fuzz::Check(
      Same(all.backBearing, geodesy::CalcDistOrBearing(false, r.Long, r.Lat, h.Long, h.Lat)),
      "back bearing");
  // Turned in doubles a bearing just below 180 gives 360, which is 0.
  const double turned = all.bearing >= 180 ? all.bearing - 180 : all.bearing + 180;
  const double direction = turned == 360 ? 0 : turned;
  fuzz::Check(std::fabs(all.longPathBearing - direction) <= 1e-13 && all.longPathBearing >= 0 &&
                  all.longPathBearing < 360,
              "long-path bearing");
  const double whole = all.distance + all.longPathDistance;
  fuzz::Check(whole >= 2 * kPi * geodesy::kPolarRadius * (1 - 1e-12) &&
                  whole <= 2 * kPi * geodesy::kEquatorialRadius * (1 + 1e-12),
              "short and long path are not one ellipse");
  for (const double km : {all.distance, all.longPathDistance}) {
    const double mi = calculator::FromKilometres(km, calculator::DistanceUnit::kStatuteMile);
    const double nmi = calculator::FromKilometres(km, calculator::DistanceUnit::kNauticalMile);
    fuzz::Check(std::isfinite(mi) && std::isfinite(nmi) && nmi <= mi && mi <= km,
                "unit quotients out of order");
    fuzz::Check(std::fabs(mi * 1.609344 - km) <= 1e-15 * km * 4, "miles are not km / 1.609344");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto [separator, rest] =
      fuzz::TakeSeparator(std::string_view(reinterpret_cast<const char*>(data), size));
  // A symbol that makes texts read two ways is never used: "." instead, as
  // the driver and the window do.
  if (!calculator::DecimalSymbolAmbiguity(separator).empty()) separator = ".";
  const std::size_t tab = rest.find('\t');
  const std::string_view homeText = rest.substr(0, tab);
  const std::string_view remoteText =
      tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
  const auto home = CheckedRead(homeText, separator);
  const auto remote = CheckedRead(remoteText, separator);
  if (home && remote) CheckResults(*home, *remote);
  return 0;
}
