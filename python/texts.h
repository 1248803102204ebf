// SPDX-License-Identifier: MIT
#pragma once

#include <pybind11/pybind11.h>

namespace distbearing::python {

// distbearing.calculate: the Calculate command on four texts (str or bytes)
// with the decimal symbol `separator` (None: the user's locale's), giving
// the two label texts; raises the command's error.
pybind11::tuple Calculate(pybind11::handle homeLong, pybind11::handle homeLat,
                          pybind11::handle remoteLong, pybind11::handle remoteLat,
                          pybind11::handle separator);

// distbearing.to_double: a text, or an array-like of texts of any shape, to
// float64 by the text-to-number rule, as the Calculate command stores them;
// raises EConvertError or EOverflow with the first failing element's index.
pybind11::object ToDouble(pybind11::handle texts, pybind11::handle separator);

}  // namespace distbearing::python
