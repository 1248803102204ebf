#pragma once

#include <stdexcept>
#include <string>

namespace distbearing {

// Base of every error the program reports: a class name and a message text.
// The report shown to the user is built from these two (see
// calculator/error_report.h); nothing in the program catches an error
// before it reaches that report.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  virtual const char* ClassName() const noexcept = 0;
  std::string Message() const { return what(); }
};

// The three floating-point faults the computation can raise.
class EInvalidOp : public Error {
 public:
  EInvalidOp() : Error("Invalid floating point operation") {}
  const char* ClassName() const noexcept override { return "EInvalidOp"; }
};

class EZeroDivide : public Error {
 public:
  EZeroDivide() : Error("Floating point division by zero") {}
  const char* ClassName() const noexcept override { return "EZeroDivide"; }
};

class EOverflow : public Error {
 public:
  EOverflow() : Error("Floating point overflow") {}
  const char* ClassName() const noexcept override { return "EOverflow"; }
};

}  // namespace distbearing
