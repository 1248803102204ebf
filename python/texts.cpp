// SPDX-License-Identifier: MIT
#include "python/texts.h"

#include <pybind11/numpy.h>

#include <string>
#include <string_view>
#include <vector>

#include "calculator/calculate.h"
#include "calculator/decimal_symbol.h"
#include "calculator/text_to_float.h"
#include "geodesy/float_error.h"
#include "math/float_environment.h"
#include "python/errors.h"

namespace py = pybind11;

namespace distbearing::python {
namespace {

// The bytes of a text: a str as UTF-8, bytes as they are. Valid while
// `text` lives (a str keeps its UTF-8 form).
bool TextBytes(py::handle text, std::string_view& bytes) {
  if (PyUnicode_Check(text.ptr())) {
    Py_ssize_t size = 0;
    // The buffer belongs to the str object. A str with a lone surrogate has no UTF-8 form, and the
    // null returned then passes on Python's UnicodeEncodeError.
    const char* data = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (data == nullptr) throw py::error_already_set();
    bytes = std::string_view(data, static_cast<std::size_t>(size));
    return true;
  }
  // The size is taken from the object, so a null byte inside the text does not cut it short.
  if (PyBytes_Check(text.ptr())) {
    bytes = std::string_view(PyBytes_AS_STRING(text.ptr()),
                             static_cast<std::size_t>(PyBytes_GET_SIZE(text.ptr())));
    return true;
  }
  return false;
}

std::string_view Text(py::handle text, const char* name) {
  std::string_view bytes;
  // The view returned borrows from `text`, so the caller must keep that object alive while using
  // it.
  if (!TextBytes(text, bytes)) {
    throw py::type_error(std::string(name) + " must be a text (str or bytes), not " +
                         py::str(py::type::handle_of(text).attr("__name__")).cast<std::string>());
  }
  return bytes;
}

// The decimal separator given: one character; None for the user's locale's
// decimal symbol.
std::string Separator(py::handle separator) {
  if (separator.is_none()) return calculator::UserDecimalSeparator();
  // The length counts characters, not bytes: a separator that takes two bytes in UTF-8 passes,
  // while an empty str, two characters or a bytes object is refused.
  if (!PyUnicode_Check(separator.ptr()) || PyUnicode_GetLength(separator.ptr()) != 1)
    throw py::value_error("decimal_separator must be one character or None");
  const std::string symbol(Text(separator, "decimal_separator"));
  // An empty answer means the symbol is accepted; otherwise the answer is the reason, and becomes
  // the end of the message.
  const std::string why = calculator::DecimalSymbolAmbiguity(symbol);
  if (!why.empty()) throw py::value_error("decimal_separator cannot be '" + symbol + "': " + why);
  return symbol;
}

// Turns a C++ Error into the Python class of the same name. It makes Python objects, so the GIL
// must be held.
[[noreturn]] void Raise(const Error& error, py::object index) {
  RaiseError(error.ClassName(), error.Message(), std::move(index));
}

}  // namespace

py::tuple Calculate(py::handle homeLong, py::handle homeLat, py::handle remoteLong,
                    py::handle remoteLat, py::handle separator) {
  // Braces evaluate in order, so with several arguments of a wrong type the leftmost is named. The
  // views point into the caller's objects, which live until the call returns.
  const calculator::CoordinateTexts texts{Text(homeLong, "home_long"), Text(homeLat, "home_lat"),
                                          Text(remoteLong, "remote_long"),
                                          Text(remoteLat, "remote_lat")};
  const std::string symbol = Separator(separator);
  calculator::ResultTexts labels;
  try {
    // Limited to the try block, so it is destroyed before the handler runs and before the result
    // tuple is built.
    const math::DefaultFloatEnvironment environment;
    labels = calculator::Calculate(texts, symbol);
  } catch (const Error& error) {
    Raise(error, py::none());
  }
  return py::make_tuple(Utf8Text(labels.distance), Utf8Text(labels.bearing));
}

py::object ToDouble(py::handle texts, py::handle separator) {
  const std::string symbol = Separator(separator);
  std::string_view one;
  // A str or bytes object is one text and gives a numpy scalar; anything else goes on to the array
  // path.
  if (TextBytes(texts, one)) {
    try {
      const math::DefaultFloatEnvironment environment;
      return py::module_::import("numpy").attr("float64")(calculator::TextToFloat(one, symbol));
    } catch (const Error& error) {
      Raise(error, py::none());
    }
  }
  // Every element as a Python object, then its bytes: the object array
  // holds the texts alive while they are read without the GIL.
  const py::array objects = py::module_::import("numpy").attr("asarray")(
      texts, py::arg("dtype") = py::dtype("O"));
  // Gives one contiguous run in C order, copying only if needed. The pointer arithmetic below
  // depends on this, and it makes i the flat index that errors report.
  const py::array flat = objects.attr("ravel")();
  const std::size_t n = static_cast<std::size_t>(flat.size());
  std::vector<std::string_view> bytes(n);
  for (std::size_t i = 0; i < n; ++i) {
    const py::handle element = static_cast<PyObject* const*>(flat.data())[i];
    // Types are checked for all elements before any text is converted, so a number at element 9 is
    // reported ahead of an unreadable text at element 2.
    if (!TextBytes(element, bytes[i])) {
      throw py::type_error(
          "to_double takes texts (str or bytes); element " + std::to_string(i) + " is " +
          py::str(py::type::handle_of(element).attr("__name__")).cast<std::string>());
    }
  }
  // The shape comes from `objects`, not from the flattened array, so a 2 by 3 input gives a 2 by 3
  // result, filled in the same C order.
  py::array_t<double> values(std::vector<py::ssize_t>(objects.shape(), objects.shape() + objects.ndim()));
  double* out = values.mutable_data();
  // Declared outside the try block so that the handler can still read where the loop stopped.
  std::size_t i = 0;
  try {
    // When a text fails, unwinding destroys this object before the handler is entered, so the GIL
    // is held again by the time Raise creates Python objects.
    const py::gil_scoped_release unlocked;
    const math::DefaultFloatEnvironment environment;
    // Runs in order on one thread and stops at the first failure: if the third text is bad, i is
    // still 2, and that becomes the error's index.
    for (; i < n; ++i) out[i] = calculator::TextToFloat(bytes[i], symbol);
  } catch (const Error& error) {
    Raise(error, py::int_(i));
  }
  return values;
}

}  // namespace distbearing::python
