// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace distbearing {

// Base of every error the program reports: a class name and a message text.
// The report shown to the user is built from these two (see
// calculator/error_report.h); nothing in the program catches an error
// before it reaches that report.
class Error : public std::exception {
 public:
  explicit Error(std::string message) : message_(std::move(message)) {}
  virtual const char* ClassName() const noexcept = 0;
  // The whole message, NUL bytes of a quoted text included.
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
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
