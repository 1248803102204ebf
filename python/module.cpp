// SPDX-License-Identifier: MIT
// The Python module distbearing: the exact distance and initial bearing of
// the window and of distbearing-cli for numpy arrays, and its text rules.
#include <pybind11/pybind11.h>

#include "distbearing/distbearing.h"
#include "python/errors.h"
#include "python/inverse.h"
#include "python/texts.h"

namespace py = pybind11;
using namespace py::literals;

namespace {

// Shown by help(distbearing). The function and class names in it are plain text that nothing
// checks, so a change to the definitions below or to kErrorClasses has to be repeated here.
constexpr const char* kModuleDoc = R"(Great-ellipse distance and initial bearing, exactly as distbearing computes them.

The Earth is an ellipsoid of revolution with radii 6378 km (equatorial) and
6356 km (polar); the distance is the arc, in km, on the ellipse cut from it
by the plane through the Earth's centre and both points, and the bearing is
the azimuth of that plane at home, in degrees clockwise from north (0 to
360). Every result is bit for bit the one distbearing-cli and the
distbearing window give for the same numbers.

inverse    distance and bearing for numbers or numpy arrays (broadcast)
calculate  the Calculate command on four texts: the two label texts
to_double  coordinate texts to float64 by the window's number rule

Errors are raised as subclasses of distbearing.Error: EConvertError,
EInvalidOp, EZeroDivide, EOverflow.)";

// The first line is the only signature the user sees, since the generated ones are switched off.
// Its names, the star and the defaults must be kept equal to the arguments given to module.def for
// inverse.
constexpr const char* kInverseDoc = R"(inverse(home_long, home_lat, remote_long, remote_lat, *, jobs=None, errors="raise")

Distance in km and initial bearing in degrees from home to remote.

The four coordinates, in decimal degrees (east and north positive, of any
magnitude), are numbers or array-likes of numbers, broadcast together as
numpy does. Returns (distance_km, bearing_deg): float64 arrays of the
broadcast shape, or numpy float64 scalars when every input is a scalar.
Texts are refused; read them with to_double.

The pairs are computed without the GIL, spread over `jobs` threads for
large arrays (None: the cores the process may use, from its CPU affinity
and control-group quota, as distbearing-cli decides).

errors="raise" raises the error of the first pair whose computation
faults (EInvalidOp, EZeroDivide or EOverflow), its .index being that
pair's flat index; errors="nan" gives NaN for both results of each such
pair. Coincident points are 0 km apart; a NaN coordinate gives NaN.)";

// A raw string ends at the first closing parenthesis directly followed by a double quote. The
// sample results here have the two the other way round, quote first, and so stay inside the text;
// keep to that when adding examples.
constexpr const char* kCalculateDoc = R"(calculate(home_long, home_lat, remote_long, remote_lat, *, decimal_separator=None)

The Calculate command: the two label texts the window shows.

The four coordinate texts (str, or bytes) are read by the window's number
rule with the decimal separator (one character; None: the user's locale's
decimal symbol, from LC_ALL, LC_NUMERIC or LANG, "." when it gives none or
one that is refused), in order, and the results written with up to 15
significant digits:
("1143.36112527079 km", "110.076492066559 deg"). The first text that fails
raises EConvertError ("'abc' is not a valid floating point value") or
EOverflow; a fault of the computation raises EInvalidOp, EZeroDivide or
EOverflow. .index is None. A separator that would make texts read two ways
(a digit, a space, a sign, E or e, "#", a double quote, a control
character) raises ValueError.)";

// The default separator differs from calculate's: here it is a point under every locale, while
// calculate follows the user's locale unless told otherwise. Passing None asks for the locale here
// too.
constexpr const char* kToDoubleDoc = R"(to_double(texts, *, decimal_separator=".")

Coordinate texts to float64 by the window's number rule.

`texts` is a text (str or bytes) or an array-like of texts of any shape (a
list, a numpy array, a pandas Series), read with the decimal separator as
calculate takes it; returns a float64 scalar or an array
of the same shape holding exactly the doubles distbearing-cli computes
with. A text is: optional spaces, an optional sign, digits with an optional
decimal separator, an optional exponent (E or e, an optional sign, digits),
optional spaces. The first text that fails raises EConvertError, or
EOverflow for a value beyond the double range; .index is its flat index
(None for a single text).)";

}  // namespace

// The body runs when the module is imported. The name given here must equal the one Python
// imports, and RaiseError also imports "distbearing" by that name to find the error classes.
PYBIND11_MODULE(distbearing, module) {
  // Each docstring starts with the signature as Python writes it.
  py::options options;
  // The setting applies to functions defined while `options` lives, so it has to come before the
  // module.def calls; the destructor restores the previous setting.
  options.disable_function_signatures();
  module.doc() = kModuleDoc;
  // Asked of the library at import, so there is no second version number to maintain here.
  module.attr("__version__") = distbearing_version();
  // RaiseError fetches the classes as attributes of this module, so without this step a fault
  // would surface as an AttributeError.
  distbearing::python::DefineErrors(module);
  // The names given here are the public keywords, and renaming one breaks callers that use it.
  // Arguments after kw_only are refused by position, so inverse(1, 2, 3, 4, 8) is a TypeError
  // rather than a call with 8 jobs.
  module.def("inverse", &distbearing::python::Inverse, kInverseDoc, "home_long"_a, "home_lat"_a,
             "remote_long"_a, "remote_lat"_a, py::kw_only(), "jobs"_a = py::none(),
             "errors"_a = "raise");
  // The arguments arrive as plain handles, without conversion by pybind11, so Calculate itself
  // tells str, bytes and None apart and names the argument that has the wrong type.
  module.def("calculate", &distbearing::python::Calculate, kCalculateDoc, "home_long"_a,
             "home_lat"_a, "remote_long"_a, "remote_lat"_a, py::kw_only(),
             "decimal_separator"_a = py::none());
  module.def("to_double", &distbearing::python::ToDouble, kToDoubleDoc, "texts"_a, py::kw_only(),
             "decimal_separator"_a = ".");
}
