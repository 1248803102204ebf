# SPDX-License-Identifier: MIT
"""distbearing.calculate and distbearing.to_double: the text rules, their
errors (classes, messages, indexes), the decimal separator, and the error
classes themselves."""

import pickle

import numpy as np
import pandas as pd
import pytest

import distbearing

DEFAULT_TEXTS = ("140.3765", "-25.3", "151.3456", "-28.432")
DEFAULT_LABELS = ("1143.36112527079 km", "110.076492066559 deg")


def invalid(text):
    return f"'{text}' is not a valid floating point value"


def test_calculate_gives_the_window_labels():
    assert distbearing.calculate(*DEFAULT_TEXTS, decimal_separator=".") == DEFAULT_LABELS
    assert distbearing.calculate(*(t.encode() for t in DEFAULT_TEXTS),
                                 decimal_separator=".") == DEFAULT_LABELS


@pytest.mark.parametrize("texts, labels", [
    (("0", "0", "10", "0"), ("1113.17099692198 km", "90 deg")),
    ((" +0 ", ".", "1e1", "-0"), ("1113.17099692198 km", "90 deg")),
    (("0", "0", "0.0000009", "0"), ("9.50396060943604E-5 km", "90 deg")),
    (("0", "0", "0.00000045", "0"), ("0 km", "90 deg")),          # within some 7 cm: coincident
    (("0", "100", "10", "0"), ("11101.0743602944 km", "349.846832833404 deg")),
    (("1", "2", "1", "2"), ("0 km", "0 deg")),
])
def test_calculate_cases(texts, labels):
    assert distbearing.calculate(*texts, decimal_separator=".") == labels


@pytest.mark.parametrize("texts, error, message", [
    (("abc", "0", "0", "0"), distbearing.EConvertError, invalid("abc")),
    (("", "0", "0", "0"), distbearing.EConvertError, invalid("")),
    (("0", "0", "1 0", "x"), distbearing.EConvertError, invalid("1 0")),   # the first that fails
    (("0", "0", "0", "\t1"), distbearing.EConvertError, invalid("\t1")),
    (("0", "0", "0", "1\x002"), distbearing.EConvertError, invalid("1\x002")),
    (("0", "0", "0", "1,5"), distbearing.EConvertError, invalid("1,5")),
    (("0", "0", "0", "1e5000"), distbearing.EConvertError, invalid("1e5000")),
    (("0", "0", "0", "1e400"), distbearing.EOverflow, "Floating point overflow"),
    (("0", "0", "0", "1E500"), distbearing.EOverflow, "Floating point overflow"),
    ((b"\xff", "0", "0", "0"), distbearing.EConvertError, invalid("\\xff")),
])
def test_calculate_errors(texts, error, message):
    with pytest.raises(error) as raised:
        distbearing.calculate(*texts, decimal_separator=".")
    assert type(raised.value) is error
    assert raised.value.message == message and str(raised.value) == message
    assert raised.value.index is None


def test_a_comma_separator_reads_and_writes_commas():
    texts = [t.replace(".", ",") for t in DEFAULT_TEXTS]
    labels = tuple(label.replace(".", ",") for label in DEFAULT_LABELS)
    assert distbearing.calculate(*texts, decimal_separator=",") == labels
    with pytest.raises(distbearing.EConvertError):
        distbearing.calculate(*DEFAULT_TEXTS, decimal_separator=",")


def test_a_separator_of_several_bytes():
    texts = [t.replace(".", "\u066b") for t in DEFAULT_TEXTS]
    assert distbearing.calculate(*texts, decimal_separator="\u066b") == tuple(
        label.replace(".", "\u066b") for label in DEFAULT_LABELS)
    assert distbearing.to_double("1\u066b5", decimal_separator="\u066b") == 1.5


@pytest.mark.parametrize("locale, separator", [("C", "."), ("de_DE.UTF-8", ",")])
def test_calculate_takes_the_locale_separator_by_default(monkeypatch, locale, separator):
    monkeypatch.setenv("LC_ALL", locale)
    texts = [t.replace(".", separator) for t in DEFAULT_TEXTS]
    labels = tuple(label.replace(".", separator) for label in DEFAULT_LABELS)
    assert distbearing.calculate(*texts) == labels


@pytest.mark.parametrize("separator, error", [
    ("", ValueError), ("..", ValueError), ("1", ValueError), (" ", ValueError),
    ("+", ValueError), ("-", ValueError), ("e", ValueError), ("E", ValueError),
    ("#", ValueError), ('"', ValueError), ("\t", ValueError), (b".", ValueError),
    (46, ValueError),
])
def test_bad_separators_are_refused(separator, error):
    with pytest.raises(error):
        distbearing.calculate(*DEFAULT_TEXTS, decimal_separator=separator)
    with pytest.raises(error):
        distbearing.to_double("1", decimal_separator=separator)


def test_calculate_takes_texts_only():
    with pytest.raises(TypeError, match="remote_lat"):
        distbearing.calculate("0", "0", "0", 1.5)


def test_to_double_reads_as_the_window_does():
    # Long texts: the window's rule reads the digits as one integer at
    # extended precision and scales it there, so that its double may differ
    # from the correctly rounded one that float() and pandas give.
    texts = ["56.20688254424067409586", "0.23373594542595103883", "139.27080892266873491188"]
    values = distbearing.to_double(texts)
    assert values.tolist() == [56.20688254424067, 0.23373594542595105, 139.27080892266872]
    assert values.tolist() != [float(t) for t in texts]
    for text, value in zip(texts, values):
        assert distbearing.inverse(value, 0, 0, 0) == distbearing.inverse(
            distbearing.to_double(text), 0, 0, 0)


@pytest.mark.parametrize("texts", [
    ["1.5", " -2 ", "3e2"],
    np.array(["1.5", " -2 ", "3e2"]),
    np.array([b"1.5", b" -2 ", b"3e2"]),
    np.array(["1.5", " -2 ", "3e2"], dtype=object),
    pd.Series(["1.5", " -2 ", "3e2"]),
    ("1.5", b" -2 ", "3e2"),
])
def test_to_double_takes_array_likes_of_texts(texts):
    values = distbearing.to_double(texts)
    assert values.dtype == np.float64 and values.tolist() == [1.5, -2.0, 300.0]


def test_to_double_keeps_the_shape():
    values = distbearing.to_double([["1", "2", "3"], ["4", "5", "6"]])
    assert values.shape == (2, 3) and values[1, 2] == 6
    assert distbearing.to_double([]).shape == (0,)
    one = distbearing.to_double("-0")
    assert type(one) is np.float64 and np.signbit(one)


@pytest.mark.parametrize("texts, error, message, index", [
    (["1", "2", "x", "y"], distbearing.EConvertError, invalid("x"), 2),
    ([["1", "2"], ["3", "1e400"]], distbearing.EOverflow, "Floating point overflow", 3),
    ("abc", distbearing.EConvertError, invalid("abc"), None),
])
def test_to_double_errors_name_the_first_failing_text(texts, error, message, index):
    with pytest.raises(error) as raised:
        distbearing.to_double(texts)
    assert (raised.value.message, raised.value.index) == (message, index)


def test_to_double_takes_texts_only():
    with pytest.raises(TypeError, match="element 1 is float"):
        distbearing.to_double(["1", float("nan")])
    with pytest.raises(TypeError):
        distbearing.to_double(1.5)


def test_error_classes():
    classes = [distbearing.EConvertError, distbearing.EInvalidOp, distbearing.EZeroDivide,
               distbearing.EOverflow]
    for cls in classes:
        assert issubclass(cls, distbearing.Error) and issubclass(cls, Exception)
        assert cls.__module__ == "distbearing" and cls.__doc__
        error = cls("a message", 7)
        assert (error.message, error.index, str(error)) == ("a message", 7, "a message")
        # A Dask worker's error reaches the client pickled.
        copy = pickle.loads(pickle.dumps(error))
        assert type(copy) is cls and (copy.message, copy.index) == ("a message", 7)
    assert distbearing.Error("m").index is None
