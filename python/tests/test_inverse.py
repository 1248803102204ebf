# SPDX-License-Identifier: MIT
"""distbearing.inverse: numbers and arrays broadcast as numpy does, the same
bits on any number of threads, the GIL released while it computes, and its
arguments checked."""

import decimal
import threading
import time

import numpy as np
import pandas as pd
import pytest

import distbearing
from window_numbers import window_text

DEFAULT = (140.3765, -25.3, 151.3456, -28.432)
DEFAULT_RESULT = (1143.3611252707894, 110.0764920665593)


def bits(array):
    return np.ascontiguousarray(array, dtype=np.float64).view(np.uint64)


def pairs(n, seed):
    rng = np.random.default_rng(seed)
    return (rng.uniform(-180, 180, n), rng.uniform(-90, 90, n),
            rng.uniform(-180, 180, n), rng.uniform(-90, 90, n))


def test_scalars_give_numpy_scalars():
    distance, bearing = distbearing.inverse(*DEFAULT)
    assert (distance, bearing) == DEFAULT_RESULT
    assert type(distance) is np.float64 and type(bearing) is np.float64


@pytest.mark.parametrize("coordinates, labels", [
    ((0, 0, 10, 0), ("1113.17099692198", "90")),      # 6378 rad(10), to 15 digits
    ((0, 0, -10, 0), ("1113.17099692198", "270")),
    ((0, 0, 0, 10), ("1105.62653375911", "0")),
    ((0, 10, 0, 0), ("1105.62653375911", "180")),
    ((0, 0, 180, 0), ("20037.0779445957", "270")),    # 6378 pi; 180 degrees just above pi
    ((0, 80, 180, 80), ("2233.81353683437", "360")),  # alpha + 2 pi rounds to 2 pi
    ((7, 7, 7, 7), ("0", "0")),
])
def test_the_edges(coordinates, labels):
    distance, bearing = distbearing.inverse(*coordinates)
    assert (window_text(distance), window_text(bearing)) == labels


@pytest.mark.parametrize("shapes, shape", [
    (((), (), (), ()), ()),
    (((5,), (), (), ()), (5,)),
    (((3, 1), (1, 4), (4,), ()), (3, 4)),
    (((2, 1, 3), (3,), (2, 1, 1), (1,)), (2, 1, 3)),
    (((0,), (), (), ()), (0,)),
])
def test_broadcasting_gives_each_element_its_pair(shapes, shape):
    rng = np.random.default_rng(7)
    inputs = [rng.uniform(-90, 90, s) if s else float(rng.uniform(-90, 90)) for s in shapes]
    distance, bearing = distbearing.inverse(*inputs)
    assert np.shape(distance) == shape and np.shape(bearing) == shape
    full = np.broadcast_arrays(*[np.asarray(x) for x in inputs])
    for index in np.ndindex(shape):
        one = distbearing.inverse(*[float(a[index]) for a in full])
        assert bits(np.asarray(distance)[index]) == bits(one[0])
        assert bits(np.asarray(bearing)[index]) == bits(one[1])


def test_broadcast_shapes_that_do_not_fit_are_refused():
    with pytest.raises(ValueError):
        distbearing.inverse([1, 2], [1, 2, 3], 0, 0)


@pytest.mark.parametrize("convert", [
    list,
    lambda a: a.astype(np.float32),
    lambda a: pd.Series(a),
    lambda a: np.repeat(a, 2)[::2],                      # not contiguous
    lambda a: np.asarray(a, dtype=object),
    lambda a: [decimal.Decimal(repr(x)) for x in a],
])
def test_array_likes_of_numbers(convert):
    # Values a float32 holds exactly, so that every form holds the same ones.
    columns = [c.astype(np.float32).astype(np.float64) for c in pairs(50, seed=3)]
    expected = distbearing.inverse(*columns)
    got = distbearing.inverse(*[convert(c) for c in columns])
    assert np.array_equal(bits(got[0]), bits(expected[0]))
    assert np.array_equal(bits(got[1]), bits(expected[1]))


def test_integers_and_booleans_are_numbers():
    assert distbearing.inverse(0, 0, 10, 0) == distbearing.inverse(0.0, 0.0, 10.0, 0.0)
    assert distbearing.inverse(np.int8(1), True, 10, 0) == distbearing.inverse(1.0, 1.0, 10.0, 0.0)


@pytest.mark.parametrize("value", [
    "1.5", b"1.5", ["1.5", "2"], np.array(["1.5"]), np.array([b"1.5"]),
    np.array(["1.5"], dtype=object), 1 + 2j, np.array(["2020-01-01"], dtype="datetime64[D]"),
])
def test_texts_and_other_kinds_are_refused(value):
    with pytest.raises(TypeError, match="home_lat"):
        distbearing.inverse(0, value, 10, 0)


def test_missing_values_give_nan():
    distance, bearing = distbearing.inverse([np.nan, 0, np.inf], 0, [10, np.nan, np.inf], 0)
    assert np.isnan(distance).tolist() == [True, True, True]
    assert np.isnan(bearing).tolist() == [True, True, True]


def test_errors_nan_and_raise_agree_where_nothing_fails():
    columns = pairs(1000, seed=5)
    raised = distbearing.inverse(*columns, errors="raise")
    nan = distbearing.inverse(*columns, errors="nan")
    assert np.array_equal(bits(raised[0]), bits(nan[0]))
    assert np.array_equal(bits(raised[1]), bits(nan[1]))


@pytest.mark.parametrize("keywords, error", [
    ({"errors": "ignore"}, ValueError),
    ({"errors": None}, TypeError),
    ({"jobs": 0}, ValueError),
    ({"jobs": -3}, ValueError),
    ({"jobs": 1.5}, TypeError),
    ({"jobs": "2"}, TypeError),
    ({"jobs": True}, TypeError),
])
def test_bad_keywords_are_refused(keywords, error):
    with pytest.raises(error):
        distbearing.inverse(*DEFAULT, **keywords)


def test_keywords_only_after_the_coordinates():
    with pytest.raises(TypeError):
        distbearing.inverse(*DEFAULT, 2)


# Sizes around the blocks the threads take (4096 pairs), the pairs a thread
# needs (8192) and the library's groups of four pairs.
@pytest.mark.parametrize("n", [1, 3, 4, 5, 4097, 8191, 8192, 16385, 3 * 8192 + 7, 100_003])
def test_any_number_of_threads_gives_the_same_bits(n):
    columns = pairs(n, seed=n)
    one = distbearing.inverse(*columns, jobs=1)
    for jobs in (2, 3, 7, 64, None):
        spread = distbearing.inverse(*columns, jobs=jobs)
        assert np.array_equal(bits(spread[0]), bits(one[0])), jobs
        assert np.array_equal(bits(spread[1]), bits(one[1])), jobs
    # Each element is the pair's own scalar result.
    for i in sorted({0, n // 2, n - 1}):
        scalar = distbearing.inverse(*[c[i] for c in columns])
        assert (bits(one[0][i]), bits(one[1][i])) == (bits(scalar[0]), bits(scalar[1]))


def test_the_gil_is_released_while_computing():
    # Another thread sleeps a little and then runs Python code; had the GIL
    # been held by the computation (well over the sleep), that code could
    # only run once the computation had returned.
    columns = pairs(2_000_000, seed=11)
    woke = {}

    def sleeper():
        time.sleep(0.05)
        woke["at"] = time.perf_counter()

    thread = threading.Thread(target=sleeper)
    thread.start()
    distbearing.inverse(*columns, jobs=1)
    returned = time.perf_counter()
    thread.join()
    assert woke["at"] < returned


def test_threads_may_call_at_once():
    columns = pairs(40_000, seed=13)
    expected = distbearing.inverse(*columns, jobs=1)
    results = [None] * 8

    def work(k):
        results[k] = distbearing.inverse(*columns, jobs=2)

    threads = [threading.Thread(target=work, args=(k,)) for k in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for distance, bearing in results:
        assert np.array_equal(bits(distance), bits(expected[0]))
        assert np.array_equal(bits(bearing), bits(expected[1]))
