// SPDX-License-Identifier: MIT
#pragma once

#include <pybind11/pybind11.h>

#include <string_view>

namespace distbearing::python {

// distbearing.inverse: the four coordinates broadcast together, each pair
// computed by the C API on `jobs` threads (None: the cores the process may
// use) without the GIL. Returns (distance_km, bearing_deg) as float64 arrays
// of the broadcast shape, numpy scalars when every input is a scalar.
// errors "raise" raises the first failing element's error with its index;
// "nan" leaves NaN there.
pybind11::tuple Inverse(pybind11::handle homeLong, pybind11::handle homeLat,
                        pybind11::handle remoteLong, pybind11::handle remoteLat,
                        pybind11::handle jobs, std::string_view errors);

}  // namespace distbearing::python
