// SPDX-License-Identifier: MIT
#include <string_view>

#include "api/public.h"

namespace {

#define DISTBEARING_TEXT_OF(x) #x
// Two macros are needed because # takes its argument unexpanded: passing through this one first
// replaces the version macros by their values. With 1, 2 and 3 the literals "1" "." "2" "." "3"
// join into "1.2.3".
#define DISTBEARING_VERSION_TEXT(major, minor, patch) \
  DISTBEARING_TEXT_OF(major) "." DISTBEARING_TEXT_OF(minor) "." DISTBEARING_TEXT_OF(patch)
constexpr const char* kVersion = DISTBEARING_VERSION_TEXT(
    DISTBEARING_VERSION_MAJOR, DISTBEARING_VERSION_MINOR, DISTBEARING_VERSION_PATCH);

// The header's version is the project's (CMake's PROJECT_VERSION).
static_assert(std::string_view(kVersion) == DISTBEARING_PROJECT_VERSION,
              "include/distbearing/distbearing.h's version macros differ from the project's version");

}  // namespace

DISTBEARING_PUBLIC const char* distbearing_version(void) { return kVersion; }
