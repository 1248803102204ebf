// SPDX-License-Identifier: MIT
#pragma once

#include "distbearing/distbearing.h"
#include "geodesy/float_error.h"

// The library's functions, as the shared library exports them: the rest of
// the library stays hidden.
#define DISTBEARING_PUBLIC extern "C" __attribute__((visibility("default")))

namespace distbearing::api {

// The status that stands for an error's class.
distbearing_status StatusOf(const Error& error);

}  // namespace distbearing::api
