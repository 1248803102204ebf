# SPDX-License-Identifier: MIT
"""The .pyi stub declares what the module holds, with the same parameters."""

import ast
import inspect

import distbearing
from conftest import SOURCE_DIR


def stub_names():
    tree = ast.parse((SOURCE_DIR / "python" / "distbearing.pyi").read_text())
    names = {}
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names[node.name] = node
        elif isinstance(node, ast.AnnAssign):
            names[node.target.id] = node
    return names


def test_the_stub_declares_every_public_name():
    public = {name for name in vars(distbearing) if not name.startswith("_")} | {"__version__"}
    declared = set(stub_names()) - {"Text"}
    assert declared == public
    assert distbearing.__version__ == "1.1.0"


def test_the_stub_gives_the_module_s_parameters():
    for name, node in stub_names().items():
        if not isinstance(node, ast.FunctionDef):
            continue
        stub = [a.arg for a in node.args.args] + ["*"] + [a.arg for a in node.args.kwonlyargs]
        # pybind11 gives the signature in the docstring's first line.
        first_line = getattr(distbearing, name).__doc__.splitlines()[0]
        parameters = first_line[first_line.index("(") + 1:first_line.index(")")]
        module = [p.split("=")[0].strip() for p in parameters.split(",")]
        assert module == stub, name
        assert inspect.isbuiltin(getattr(distbearing, name))
