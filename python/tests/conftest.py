# SPDX-License-Identifier: MIT
"""The module under test and the driver it is compared with.

DISTBEARING_CLI names the distbearing-cli to compare with (ctest sets it);
DISTBEARING_MODULE_DIR, when set, is the folder the module must be imported
from (the build tree's, or an installed tree's), so that another copy on
the path is never tested by mistake."""

import os
import pathlib

import pytest

import distbearing

SOURCE_DIR = pathlib.Path(__file__).resolve().parents[2]


def pytest_report_header():
    return f"distbearing {distbearing.__version__} from {distbearing.__file__}"


@pytest.fixture(scope="session", autouse=True)
def module_under_test():
    expected = os.environ.get("DISTBEARING_MODULE_DIR")
    if expected:
        found = pathlib.Path(distbearing.__file__).resolve().parent
        assert found == pathlib.Path(expected).resolve(), f"distbearing imported from {found}"


@pytest.fixture(scope="session")
def cli():
    path = os.environ.get("DISTBEARING_CLI")
    if not path:
        pytest.fail("DISTBEARING_CLI does not name the distbearing-cli to compare with")
    return path
