// SPDX-License-Identifier: MIT
#include "python/inverse.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "cores/available_cores.h"
#include "geodesy/float_error.h"
#include "python/errors.h"
#include "python/number_arrays.h"
#include "python/spread_inverse.h"

namespace py = pybind11;

namespace distbearing::python {
namespace {

using Column = py::array_t<double, py::array::c_style | py::array::forcecast>;

// True for errors="raise", false for "nan".
bool RaisesErrors(std::string_view errors) {
  // The match is exact, so "Raise" or an empty text ends in the ValueError below.
  if (errors == "raise") return true;
  if (errors == "nan") return false;
  throw py::value_error("errors must be \"raise\" or \"nan\", not \"" + std::string(errors) +
                        "\"");
}

unsigned JobsFrom(py::handle jobs) {
  if (jobs.is_none()) return cores::AvailableCores();
  // Python's bool is a subclass of int, so without the second test jobs=True would pass as 1. A
  // float such as 2.0 is refused, not rounded.
  if (!py::isinstance<py::int_>(jobs) || py::isinstance<py::bool_>(jobs))
    throw py::type_error("jobs must be a whole number or None");
  const py::int_ count = py::reinterpret_borrow<py::int_>(jobs);
  // Both comparisons are made on Python integers, which have no size limit. A jobs of 2**100
  // therefore becomes UINT_MAX here instead of failing in the cast, and what reaches the cast lies
  // in 1 to UINT_MAX.
  if (count < py::int_(1)) throw py::value_error("jobs must be at least 1");
  if (count > py::int_(UINT_MAX)) return UINT_MAX;
  return count.cast<unsigned>();
}

// The message of a fault of the computation.
std::string FaultMessage(distbearing_status status) {
  // Called for a status other than DISTBEARING_OK only; the default branch takes whatever the two
  // cases above it do not name.
  switch (status) {
    case DISTBEARING_EINVALIDOP: return EInvalidOp().Message();
    case DISTBEARING_EZERODIVIDE: return EZeroDivide().Message();
    default: return EOverflow().Message();
  }
}

// A broadcast input as one contiguous column (a copy only where numpy's
// view is not one already).
Column Contiguous(py::handle view) {
  // A scalar broadcast against 1000 elements is a view with stride 0, and becomes 1000 stored
  // doubles here, so the computation can step through each column with a plain pointer.
  Column column = Column::ensure(view);
  if (!column) throw py::error_already_set();
  return column;
}

}  // namespace

py::tuple Inverse(py::handle homeLong, py::handle homeLat, py::handle remoteLong,
                  py::handle remoteLat, py::handle jobs, std::string_view errors) {
  // Both options are checked before the coordinates are converted, so a wrong option is reported
  // without that work.
  const bool raise = RaisesErrors(errors);
  const unsigned threads = JobsFrom(jobs);
  // Shapes that do not broadcast raise numpy's ValueError here. Depending on its version numpy
  // returns a list or a tuple, and py::list accepts either.
  const py::list views = py::module_::import("numpy").attr("broadcast_arrays")(
      AsNumbers(homeLong, "home_long"), AsNumbers(homeLat, "home_lat"),
      AsNumbers(remoteLong, "remote_long"), AsNumbers(remoteLat, "remote_lat"));
  const Column hl = Contiguous(views[0]), hb = Contiguous(views[1]);
  const Column rl = Contiguous(views[2]), rb = Contiguous(views[3]);
  const std::vector<py::ssize_t> shape(hl.shape(), hl.shape() + hl.ndim());
  // New arrays are laid out in C order like the columns, so flat index k means the same pair in
  // the inputs, the results and the statuses.
  py::array_t<double> distance(shape), bearing(shape);
  const std::size_t n = static_cast<std::size_t>(hl.size());
  std::vector<distbearing_status> status(n);
  const PairColumns columns{hl.data(), hb.data(), rl.data(), rb.data(),
                            distance.mutable_data(), bearing.mutable_data(), status.data()};
  {
    // The block computes on raw pointers whose owners are locals of this function. Its end takes
    // the GIL back, which the code after it needs to create Python objects.
    const py::gil_scoped_release unlocked;
    SpreadInverse(n, columns, threads);
  }
  if (raise) {
    // Searching after all pairs are done makes the reported error the one with the lowest index,
    // whichever thread met it. In shape (2, 3) a fault at row 1, column 2 has index 5.
    const auto failed = std::find_if(status.begin(), status.end(),
                                     [](distbearing_status s) { return s != DISTBEARING_OK; });
    if (failed != status.end()) {
      RaiseError(distbearing_error_class(*failed), FaultMessage(*failed),
                 py::int_(failed - status.begin()));
    }
  }
  // An empty shape means no dimensions, not no elements: an input of shape (0,) still returns
  // arrays. Indexing with an empty tuple turns an array without dimensions into a numpy scalar.
  if (shape.empty()) return py::make_tuple(distance[py::tuple()], bearing[py::tuple()]);
  return py::make_tuple(std::move(distance), std::move(bearing));
}

}  // namespace distbearing::python
