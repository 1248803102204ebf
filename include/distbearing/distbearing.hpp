// SPDX-License-Identifier: MIT
#ifndef DISTBEARING_DISTBEARING_HPP
#define DISTBEARING_DISTBEARING_HPP

// The C++20 interface to libdistbearing, header-only over the C interface of
// distbearing.h: the same results, with errors thrown as exceptions of one
// class per error class, all derived from distbearing::Error.

#if __cplusplus < 202002L
#error "distbearing.hpp needs C++20 (-std=c++20); C and older C++ can use distbearing.h"
#endif

#include <algorithm>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "distbearing/distbearing.h"

namespace distbearing {

// An error of the computation or of the text rules: what() is its message
// (without a full stop), ClassName() its class's name.
class Error : public std::runtime_error {
 public:
  Error(distbearing_status status, const std::string& message)
      : std::runtime_error(message), status_(status) {}
  distbearing_status Status() const noexcept { return status_; }
  const char* ClassName() const noexcept { return distbearing_error_class(status_); }

 private:
  distbearing_status status_;
};

// A text that is not a number by the text rule.
class EConvertError : public Error {
 public:
  explicit EConvertError(const std::string& message) : Error(DISTBEARING_ECONVERTERROR, message) {}
};

class EInvalidOp : public Error {
 public:
  explicit EInvalidOp(const std::string& message = "Invalid floating point operation")
      : Error(DISTBEARING_EINVALIDOP, message) {}
};

class EZeroDivide : public Error {
 public:
  explicit EZeroDivide(const std::string& message = "Floating point division by zero")
      : Error(DISTBEARING_EZERODIVIDE, message) {}
};

// A number beyond the double range, read from a text or computed.
class EOverflow : public Error {
 public:
  explicit EOverflow(const std::string& message = "Floating point overflow")
      : Error(DISTBEARING_EOVERFLOW, message) {}
};

namespace detail {

// Throws the error of a status other than DISTBEARING_OK; an empty message
// stands for the class's own.
[[noreturn]] inline void Throw(distbearing_status status, const std::string& message = {}) {
  switch (status) {
    case DISTBEARING_ECONVERTERROR: throw EConvertError(message);
    case DISTBEARING_EINVALIDOP: throw message.empty() ? EInvalidOp() : EInvalidOp(message);
    case DISTBEARING_EZERODIVIDE: throw message.empty() ? EZeroDivide() : EZeroDivide(message);
    default: throw message.empty() ? EOverflow() : EOverflow(message);
  }
}

}  // namespace detail

struct InverseResult {
  double distance_km;
  double bearing_deg;
};

// Distance in km and initial bearing in degrees (0 to 360, clockwise from
// north) from home to remote, longitudes and latitudes in decimal degrees.
inline InverseResult Inverse(double home_long, double home_lat, double remote_long,
                             double remote_lat) {
  InverseResult result;
  const distbearing_status status = distbearing_inverse(
      home_long, home_lat, remote_long, remote_lat, &result.distance_km, &result.bearing_deg);
  if (status != DISTBEARING_OK) detail::Throw(status);
  return result;
}

// Inverse for every i of the spans, which all have the same size (else
// std::invalid_argument), through the library's four-lane path; every pair
// is computed, and the first failing pair's error is thrown afterwards.
// The outputs may be the inputs.
inline void InverseN(std::span<const double> home_long, std::span<const double> home_lat,
                     std::span<const double> remote_long, std::span<const double> remote_lat,
                     std::span<double> distance_km, std::span<double> bearing_deg) {
  const std::size_t n = home_long.size();
  if (home_lat.size() != n || remote_long.size() != n || remote_lat.size() != n ||
      distance_km.size() != n || bearing_deg.size() != n)
    throw std::invalid_argument("distbearing::InverseN: the spans differ in size");
  const distbearing_status status =
      distbearing_inverse_n(n, home_long.data(), home_lat.data(), remote_long.data(),
                            remote_lat.data(), distance_km.data(), bearing_deg.data(), nullptr);
  if (status != DISTBEARING_OK) detail::Throw(status);
}

// The two label texts of the Calculate command.
struct LabelTexts {
  std::string distance;  // "1143.36112527079 km"
  std::string bearing;   // "110.076492066559 deg"
};

// The Calculate command on four texts with the given decimal symbol. The
// texts hold no NUL byte (else std::invalid_argument), since the command
// takes them as C strings.
inline LabelTexts Calculate(std::string_view home_long, std::string_view home_lat,
                            std::string_view remote_long, std::string_view remote_lat,
                            char decimal_symbol = '.') {
  const std::string texts[] = {std::string(home_long), std::string(home_lat),
                               std::string(remote_long), std::string(remote_lat)};
  std::size_t longest = 0;
  for (const std::string& text : texts) {
    if (text.find('\0') != std::string::npos)
      throw std::invalid_argument("distbearing::Calculate: a text holds a NUL byte");
    longest = std::max(longest, text.size());
  }
  char distance[DISTBEARING_TEXT_SIZE];
  char bearing[DISTBEARING_TEXT_SIZE];
  // Room for the longest message, which quotes a text.
  std::string message(longest + 64, '\0');
  const distbearing_status status = distbearing_calculate(
      texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), texts[3].c_str(), decimal_symbol,
      distance, bearing, sizeof distance, message.data(), message.size());
  if (status != DISTBEARING_OK) {
    message.resize(message.find('\0'));
    detail::Throw(status, message);
  }
  return {distance, bearing};
}

// The library's version, "MAJOR.MINOR.PATCH".
inline std::string_view Version() { return distbearing_version(); }

}  // namespace distbearing

#endif  // DISTBEARING_DISTBEARING_HPP
