// SPDX-License-Identifier: MIT
#include "python/errors.h"

#include <pybind11/eval.h>

#include <string>

namespace py = pybind11;

namespace distbearing::python {
namespace {

// The classes are Python's own, so that they take the usual arguments,
// pickle (a Dask worker's error reaches the client) and print their message.
constexpr const char* kErrorClasses = R"(
class Error(Exception):
    """An error of distbearing: a text that is not a number, or an
    arithmetic fault of the computation.

    message: the error's message, without a full stop.
    index: the flat index of the first failing element of an array call,
    None for a single calculation.
    """

    def __init__(self, message, index=None):
        super().__init__(message)
        self.message = message
        self.index = index

    def __reduce__(self):
        return (type(self), (self.message, self.index))


class EConvertError(Error):
    """A text that is not a number by the text-to-number rule."""


class EInvalidOp(Error):
    """An invalid floating-point operation (0/0, the square root of a
    negative number): "Invalid floating point operation"."""


class EZeroDivide(Error):
    """A division of a non-zero number by zero: "Floating point division
    by zero"."""


class EOverflow(Error):
    """A value beyond the range of a double: "Floating point overflow"."""
)";

}  // namespace

void DefineErrors(py::module_& module) {
  // The module's own dictionary serves as the globals, so each class statement binds its class as
  // a module attribute and takes its __module__ from the module's __name__. Pickle finds the
  // classes again by that pair of names.
  py::exec(kErrorClasses, module.attr("__dict__"));
}

py::str Utf8Text(std::string_view bytes) {
  // The decoder returns a new reference, hence the steal. A byte such as 0xFF, which UTF-8 never
  // contains, comes out as the four characters \xff instead of failing the call.
  return py::reinterpret_steal<py::str>(PyUnicode_DecodeUTF8(
      bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "backslashreplace"));
}

void RaiseError(std::string_view className, std::string_view message, py::object index) {
  // Needs the GIL. The class is looked up by name at each raise, so className must match a class
  // in kErrorClasses; the copy to std::string supplies the terminating null that a string_view
  // need not have.
  const py::object errorClass = py::module_::import("distbearing").attr(std::string(className).c_str());
  const py::object error = errorClass(Utf8Text(message), std::move(index));
  // The Python error must be set first, because error_already_set takes over the pending error
  // when it is constructed.
  PyErr_SetObject(errorClass.ptr(), error.ptr());
  throw py::error_already_set();
}

}  // namespace distbearing::python
