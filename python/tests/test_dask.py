# SPDX-License-Identifier: MIT
"""inverse through dask.dataframe.map_partitions on a LocalCluster of two
worker processes, on a generated frame of a million rows, gives exactly the
single-process call's results; a worker's error reaches the client as the
module's own error class."""

import dask.dataframe as dd
import numpy as np
import pandas as pd
import pytest
from dask.distributed import Client, LocalCluster

import distbearing

ROWS = 1_000_000
COLUMNS = ["home_long", "home_lat", "remote_long", "remote_lat"]


def with_results(frame):
    """A partition with its distance and bearing: what a user maps."""
    distance, bearing = distbearing.inverse(*(frame[c].to_numpy() for c in COLUMNS), jobs=1)
    return frame.assign(distance_km=distance, bearing_deg=bearing)


def converted(frame):
    return frame.assign(**{c: distbearing.to_double(frame[c]) for c in COLUMNS})


@pytest.fixture(scope="module")
def client():
    # Loopback only, no dashboard; the workers import the module from the
    # same path as this process (PYTHONPATH).
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None) as cluster, Client(cluster) as c:
        yield c


def test_map_partitions_on_two_workers_equals_one_call(client):
    rng = np.random.default_rng(20261225)
    frame = pd.DataFrame({
        "home_long": rng.uniform(-180, 180, ROWS), "home_lat": rng.uniform(-90, 90, ROWS),
        "remote_long": rng.uniform(-180, 180, ROWS), "remote_lat": rng.uniform(-90, 90, ROWS),
    })
    expected = with_results(frame)
    parts = dd.from_pandas(frame, npartitions=8)
    got = parts.map_partitions(with_results, meta=expected.iloc[:0]).compute()
    assert len(client.scheduler_info()["workers"]) == 2
    for column in ("distance_km", "bearing_deg"):
        assert np.array_equal(got[column].to_numpy().view(np.uint64),
                              expected[column].to_numpy().view(np.uint64))


def test_a_worker_s_error_reaches_the_client(client):
    texts = pd.DataFrame({c: ["1.5"] * 6 for c in COLUMNS})
    texts.loc[4, "remote_lat"] = "north"
    parts = dd.from_pandas(texts, npartitions=2)
    meta = pd.DataFrame({c: pd.Series(dtype="float64") for c in COLUMNS})
    with pytest.raises(distbearing.EConvertError) as raised:
        parts.map_partitions(converted, meta=meta).compute()
    assert raised.value.message == "'north' is not a valid floating point value"
    assert raised.value.index == 1  # within its partition, rows 3 to 5
