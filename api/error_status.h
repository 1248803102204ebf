// SPDX-License-Identifier: MIT
#pragma once

#include "distbearing/distbearing.h"
#include "geodesy/float_error.h"

namespace distbearing::api {

// The status that stands for an error's class.
distbearing_status StatusOf(const Error& error);

}  // namespace distbearing::api
