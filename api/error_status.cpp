// SPDX-License-Identifier: MIT
#include "api/error_status.h"

#include "api/public.h"
#include "calculator/convert_error.h"

namespace distbearing::api {

// Tests the error's dynamic type in turn. An Error of none of the three classes tested comes out
// as DISTBEARING_EOVERFLOW, so a further class needs its own test above the last return.
distbearing_status StatusOf(const Error& error) {
  if (dynamic_cast<const EConvertError*>(&error)) return DISTBEARING_ECONVERTERROR;
  if (dynamic_cast<const EInvalidOp*>(&error)) return DISTBEARING_EINVALIDOP;
  if (dynamic_cast<const EZeroDivide*>(&error)) return DISTBEARING_EZERODIVIDE;
  return DISTBEARING_EOVERFLOW;
}

}  // namespace distbearing::api

DISTBEARING_PUBLIC const char* distbearing_error_class(distbearing_status status) {
  switch (status) {
    case DISTBEARING_ECONVERTERROR: return "EConvertError";
    case DISTBEARING_EINVALIDOP: return "EInvalidOp";
    case DISTBEARING_EZERODIVIDE: return "EZeroDivide";
    case DISTBEARING_EOVERFLOW: return "EOverflow";
    case DISTBEARING_OK: break;
  }
  // Reached for DISTBEARING_OK and for a number that is no enumerator: both give an empty string,
  // not NULL.
  return "";
}
