// SPDX-License-Identifier: MIT
#pragma once

#include <pybind11/numpy.h>

namespace distbearing::python {

// `value` (a number, or an array-like of numbers of any shape) as an array of
// float64. Booleans, integers and floats are taken as numpy converts them,
// and objects by their float(); texts, complex numbers and dates raise
// TypeError naming the argument `name`, since a text is read by the text
// rule (to_double), not by numpy's.
pybind11::array AsNumbers(pybind11::handle value, const char* name);

}  // namespace distbearing::python
