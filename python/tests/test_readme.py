# SPDX-License-Identifier: MIT
"""The README's Python examples (its pycon blocks) print what they show."""

import doctest
import re

from conftest import SOURCE_DIR


def test_readme_examples():
    readme = (SOURCE_DIR / "README.md").read_text()
    blocks = re.findall(r"^```pycon\n(.*?)^```", readme, flags=re.S | re.M)
    assert blocks, "the README shows no Python example"
    parser, runner = doctest.DocTestParser(), doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    for number, block in enumerate(blocks):
        runner.run(parser.get_doctest(block, {}, f"README block {number + 1}", "README.md", 0))
    failed, attempted = runner.summarize(verbose=False)
    assert attempted > 0 and failed == 0
