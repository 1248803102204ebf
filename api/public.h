// SPDX-License-Identifier: MIT
#pragma once

#include "distbearing/distbearing.h"

// The library's functions, as the shared library exports them: the rest of
// the library stays hidden.
#define DISTBEARING_PUBLIC extern "C" __attribute__((visibility("default")))
