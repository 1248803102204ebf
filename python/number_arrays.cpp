// SPDX-License-Identifier: MIT
#include "python/number_arrays.h"

#include <string>
#include <string_view>

namespace py = pybind11;

namespace distbearing::python {
namespace {

// The name comes from the caller, so the message points at the argument by its Python keyword.
[[noreturn]] void RefuseType(const char* name, const std::string& what) {
  throw py::type_error(std::string(name) + " must hold numbers, not " + what +
                       "; texts convert by the text rule with distbearing.to_double");
}

}  // namespace

py::array AsNumbers(py::handle value, const char* name) {
  const py::module_ numpy = py::module_::import("numpy");
  const py::array array = numpy.attr("asarray")(value);
  const char kind = array.dtype().kind();
  // An object array's dtype says nothing about its elements, so each is looked at. Without this,
  // the conversion below would read a str "2" as 2.0 by numpy's own rule.
  if (kind == 'O') {
    for (const py::handle element : array.attr("flat")) {
      if (py::isinstance<py::str>(element) || py::isinstance<py::bytes>(element))
        RefuseType(name, "texts");
    }
  } else if (std::string_view("biuf").find(kind) == std::string_view::npos) {
    // The accepted kinds are boolean, signed, unsigned and floating.
    RefuseType(name, "dtype " + py::str(array.dtype()).cast<std::string>());
  }
  // An array that is float64 already comes back without a copy.
  return numpy.attr("asarray")(array, py::arg("dtype") = numpy.attr("float64"));
}

}  // namespace distbearing::python
