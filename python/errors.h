// SPDX-License-Identifier: MIT
#pragma once

#include <pybind11/pybind11.h>

#include <string_view>

namespace distbearing::python {

// Defines distbearing.Error and its subclasses EConvertError, EInvalidOp,
// EZeroDivide and EOverflow in `module`; each instance has .message and
// .index.
void DefineErrors(pybind11::module_& module);

// Raises the module's error class `className` with `message` (the error's
// message without the full stop, bytes read as UTF-8) and `index` (the
// failing element's flat index, or None).
[[noreturn]] void RaiseError(std::string_view className, std::string_view message,
                             pybind11::object index);

// The text of `bytes` as UTF-8, a byte that is not UTF-8 shown as \xNN.
pybind11::str Utf8Text(std::string_view bytes);

}  // namespace distbearing::python
