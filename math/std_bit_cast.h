// SPDX-License-Identifier: MIT
#pragma once

// std::bit_cast for a standard library that lacks it (the libc++ of
// Debian's emscripten): the compiler's own builtin, which is what the
// library's version is built on. The build puts this header before every
// source file only where the library does not declare the function.
#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
           is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
