// SPDX-License-Identifier: MIT
#include "math/float_environment.h"

namespace distbearing::math {

#if defined(__x86_64__)
namespace {

// x87 control word: the six exception masks set, precision control 11
// (64-bit mantissa), rounding control 00 (to nearest); the other bits are
// reserved or without effect.
constexpr std::uint16_t kX87ControlBits = 0x0f3f;
constexpr std::uint16_t kX87DefaultControl = 0x033f;
// MXCSR: the six exception masks set, rounding to nearest, neither
// flush-to-zero (bit 15) nor denormals-are-zero (bit 6); the low six bits
// are the exception flags.
constexpr std::uint32_t kMxcsrControlBits = 0xffc0;
constexpr std::uint32_t kMxcsrDefaultControl = 0x1f80;
constexpr std::uint16_t kExceptionFlags = 0x003f;

std::uint16_t X87ControlWord() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}
std::uint16_t X87StatusWord() {
  std::uint16_t word;
  asm volatile("fnstsw %0" : "=m"(word));
  return word;
}
std::uint32_t Mxcsr() {
  std::uint32_t value;
  asm volatile("stmxcsr %0" : "=m"(value));
  return value;
}
void SetMxcsr(std::uint32_t value) { asm volatile("ldmxcsr %0" : : "m"(value)); }

// Sets the x87 exception flags to `flags` exactly: the status word can only
// be written through the whole x87 environment.
void SetX87Flags(std::uint16_t flags) {
  // The 28-byte environment of fnstenv; the status word is its third
  // 16-bit field.
  std::uint16_t environment[14];
  asm volatile("fnstenv %0" : "=m"(environment));
  environment[2] = static_cast<std::uint16_t>((environment[2] & ~kExceptionFlags) | flags);
  asm volatile("fldenv %0" : : "m"(environment));
}

}  // namespace

// The common case, a caller in the default modes, costs a few register
// reads and writes; the whole environment is saved and replaced only for a
// caller that changed a mode.
DefaultFloatEnvironment::DefaultFloatEnvironment() {
  mxcsr_ = Mxcsr();
  if ((X87ControlWord() & kX87ControlBits) == kX87DefaultControl &&
      (mxcsr_ & kMxcsrControlBits) == kMxcsrDefaultControl) {
    x87Flags_ = X87StatusWord() & kExceptionFlags;
    return;
  }
  replaced_ = true;
  std::fegetenv(&saved_);
  std::fesetenv(FE_DFL_ENV);
}

DefaultFloatEnvironment::~DefaultFloatEnvironment() {
  if (replaced_) {
    std::fesetenv(&saved_);
    return;
  }
  SetMxcsr(mxcsr_);
  const std::uint16_t flags = X87StatusWord() & kExceptionFlags;
  if (flags == x87Flags_) return;
  if (x87Flags_ == 0) {
    asm volatile("fnclex");
  } else {
    SetX87Flags(x87Flags_);
  }
}

#else

// Elsewhere the environment's registers are cheap to save and restore as a
// whole.
DefaultFloatEnvironment::DefaultFloatEnvironment() {
  std::fegetenv(&saved_);
  std::fesetenv(FE_DFL_ENV);
}

DefaultFloatEnvironment::~DefaultFloatEnvironment() { std::fesetenv(&saved_); }

#endif

}  // namespace distbearing::math
