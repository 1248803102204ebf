# SPDX-License-Identifier: MIT
"""The module gives distbearing-cli's results: the same label texts, the
same errors, and doubles that distbearing-cli writes as the same digits, on
the project's own Calculate cases (fuzz/corpus/calculate) and on generated
pairs of every kind the text rule reads."""

import os
import random
import subprocess

import numpy as np
import pytest

import distbearing
from conftest import SOURCE_DIR
from window_numbers import window_text

CASES_DIR = SOURCE_DIR / "fuzz" / "corpus" / "calculate"
CLI_ENV = dict(os.environ, LC_ALL="C")


def separator_length(lead):
    """The bytes of a case's separator from its lead byte: UTF-8's lengths,
    any other byte alone."""
    for low, high, length in ((0x00, 0x7F, 1), (0xC0, 0xDF, 2), (0xE0, 0xEF, 3), (0xF0, 0xF7, 4)):
        if low <= lead <= high:
            return length
    return 1


def read_case(path):
    """A case file: its decimal separator (bytes) and its four texts (bytes),
    the fourth being all after the third TAB."""
    data = path.read_bytes()
    if not data:
        return b".", [b""] * 4
    length = min(separator_length(data[0]), len(data))
    separator, rest = data[:length], data[length:]
    texts = rest.split(b"\t", 3)
    return separator, texts + [b""] * (4 - len(texts))


def run_cli(cli, separator, texts):
    return subprocess.run([cli, "--decimal-separator", separator, "--", *texts],
                          capture_output=True, env=CLI_ENV, check=False)


def inverse_texts(texts, separator):
    """The labels of the texts' doubles through to_double and inverse."""
    numbers = [distbearing.to_double(t, decimal_separator=separator) for t in texts]
    distance, bearing = distbearing.inverse(*numbers)
    return window_text(distance, separator) + " km", window_text(bearing, separator) + " deg"


CASES = sorted(CASES_DIR.iterdir())


@pytest.mark.parametrize("path", CASES, ids=[p.name for p in CASES])
def test_case_file(cli, path):
    separator_bytes, texts = read_case(path)
    if any(b"\0" in t for t in texts):
        pytest.skip("a text with a NUL byte cannot be a command-line argument")
    try:
        separator = separator_bytes.decode("utf-8")
    except UnicodeDecodeError:
        separator = None
    result = run_cli(cli, separator_bytes, texts)
    if separator is None or len(separator) != 1:
        assert result.returncode == 2, "the driver takes a separator that is not one character"
        return
    if result.returncode == 2:
        # A separator the driver refuses is refused here too.
        with pytest.raises(ValueError):
            distbearing.calculate(*texts, decimal_separator=separator)
        return
    if result.returncode == 0:
        lines = tuple(result.stdout.decode("utf-8").splitlines())
        assert distbearing.calculate(*texts, decimal_separator=separator) == lines
        assert inverse_texts(texts, separator) == lines
        return
    assert result.returncode == 1
    class_name, _, report = result.stderr.decode("utf-8", "backslashreplace").rstrip("\n") \
        .partition(": ")
    with pytest.raises(distbearing.Error) as raised:
        distbearing.calculate(*texts, decimal_separator=separator)
    assert type(raised.value).__name__ == class_name
    assert raised.value.message + "." == report
    assert raised.value.index is None


def generated_texts(count, seed=20261225):
    """Rows of four coordinate texts: plain and long decimals, exponents,
    signs and spaces; far and near pairs, near-antipodes, the poles and
    angles far beyond a turn."""
    rng = random.Random(seed)

    def text(value):
        form = rng.random()
        if form < 0.5:
            return "%.*f" % (rng.randint(0, 8), value)
        if form < 0.7:
            return repr(value)
        if form < 0.85:
            return "%.*e" % (rng.randint(0, 12), value)
        return " " * rng.randint(0, 2) + "%+.6f" % value + " " * rng.randint(0, 2)

    rows = []
    for _ in range(count):
        lon1, lat1 = rng.uniform(-180, 180), rng.uniform(-90, 90)
        kind = rng.random()
        if kind < 0.6:
            lon2, lat2 = rng.uniform(-180, 180), rng.uniform(-90, 90)
        elif kind < 0.8:
            step = 10 ** rng.uniform(-9, 0)
            lon2, lat2 = lon1 + rng.uniform(-step, step), lat1 + rng.uniform(-step, step)
        elif kind < 0.9:
            lon2, lat2 = lon1 + 180 + rng.uniform(-1e-3, 1e-3), -lat1 + rng.uniform(-1e-3, 1e-3)
        elif kind < 0.95:
            lat1, lat2 = rng.choice([90, -90]), rng.choice([90, -90, rng.uniform(-90, 90)])
            lon2 = rng.uniform(-180, 180)
        else:
            lon2, lat2 = rng.uniform(-1e6, 1e6), rng.uniform(-1e4, 1e4)
        rows.append([text(v) for v in (lon1, lat1, lon2, lat2)])
    return rows


def test_generated_pairs(cli, tmp_path):
    rows = generated_texts(50_000)
    pairs = tmp_path / "pairs.tsv"
    pairs.write_text("".join("\t".join(row) + "\n" for row in rows))
    with open(pairs, "rb") as source:
        result = subprocess.run([cli, "--batch", "--no-units", "--decimal-separator", "."],
                                stdin=source, capture_output=True, env=CLI_ENV, check=True)
    expected = result.stdout.decode().splitlines()
    assert len(expected) == len(rows)

    columns = [distbearing.to_double([row[i] for row in rows]) for i in range(4)]
    distance, bearing = distbearing.inverse(*columns)
    got = [window_text(d) + "\t" + window_text(b) for d, b in zip(distance, bearing)]
    mismatches = [(rows[i], expected[i], got[i]) for i in range(len(rows)) if expected[i] != got[i]]
    assert not mismatches[:5], f"{len(mismatches)} rows differ"

    labels = [distbearing.calculate(*row, decimal_separator=".") for row in rows]
    assert [f"{d[:-3]}\t{b[:-4]}" for d, b in labels] == expected
