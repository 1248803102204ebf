#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the --help text of distbearing-cli, taken from its manual page.

Usage: help_from_manual.py MANUAL_PAGE OUTPUT_HEADER

The usage lines come from SYNOPSIS, the help from the first paragraph of
DESCRIPTION, the POSITIONS, the RESULTS, the OPTIONS and the EXIT STATUS,
rendered as plain text; the
header defines kUsage and kHelp. Only the man macros the page uses are read:
.SH .SS .TP .PP .RS .RE .nf .fi .br and the font macros (.B .I .BR .RB .IR
.RI .BI .IB), with the escapes \\- \\e \\(em \\(en \\(+- \\(*p \\(dq \\(aq
    and \\f.
"""

import re
import shlex
import sys
import textwrap

WIDTH = 79
TAG_WIDTH = 24  # option tags up to this wide share a line with their text
BODY_INDENT = 26

ESCAPES = [(r"\(em", "-"), (r"\(en", "-"), (r"\(+-", "\u00b1"), (r"\(*p", "\u03c0"),
           (r"\(dq", '"'), (r"\(aq", "'"), (r"\-", "-"), (r"\e", "\\"), (r"\&", ""), (r"\ ", " ")]


def unescape(text):
    text = re.sub(r"\\f[BIRP]", "", text)
    out = []
    i = 0
    while i < len(text):
        for escape, plain in ESCAPES:
            if text.startswith(escape, i):
                out.append(plain)
                i += len(escape)
                break
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def render_line(line):
    """A line of the page as plain text; None for a macro with no text."""
    if not line.startswith("."):
        return unescape(line)
    macro, _, rest = line[1:].partition(" ")
    if macro in ("B", "I"):
        return unescape(" ".join(shlex.split(rest, posix=True)))
    if macro in ("BR", "RB", "IR", "RI", "BI", "IB"):
        return unescape("".join(shlex.split(rest.replace("\\", "\\\\"), posix=True)))
    return None


def sections(lines):
    """{name: [lines]} of the page's .SH sections."""
    found, name = {}, None
    for line in lines:
        if line.startswith(".SH "):
            name = line[4:].strip().strip('"')
            found[name] = []
        elif name is not None:
            found[name].append(line)
    return found


def paragraphs(lines):
    """The filled paragraphs of a section as (tag, text): tag None for .PP
    text, the rendered tag line for a .TP entry."""
    result, words, tag, expect_tag, nofill = [], [], None, False, False

    def close():
        if words or tag is not None:
            result.append((tag, " ".join(words)))

    for line in lines:
        if line.startswith((".PP", ".SS", ".RS", ".RE")):
            close()
            words, tag = [], None
        elif line.startswith(".TP"):
            close()
            words, tag, expect_tag = [], None, True
        elif line.startswith(".nf"):
            nofill = True
        elif line.startswith(".fi"):
            nofill = False
        elif nofill:
            continue
        else:
            text = render_line(line)
            if text is None:
                continue
            if expect_tag:
                tag, expect_tag = text, False
            else:
                words.append(text)
    close()
    return result


def wrapped(text, indent, first_indent=None):
    return textwrap.fill(text, WIDTH, initial_indent=" " * (indent if first_indent is None else first_indent),
                         subsequent_indent=" " * indent, break_on_hyphens=False)


def entries(pairs):
    out = []
    for tag, text in pairs:
        if tag is None:
            out.append(wrapped(text, 2))
        elif len(tag) + 2 <= TAG_WIDTH:
            body = wrapped(text, BODY_INDENT)
            out.append("  " + tag.ljust(BODY_INDENT - 2) + body[BODY_INDENT:])
        else:
            out.append("  " + tag + "\n" + wrapped(text, BODY_INDENT))
    return "\n".join(out) + "\n"


def usage(lines):
    synopsis, current = [], []
    for line in lines:
        if line.startswith(".br"):
            synopsis.append(" ".join(current))
            current = []
        else:
            text = render_line(line)
            if text is not None:
                current.append(text)
    synopsis.append(" ".join(current))
    return "".join(("Usage: " if i == 0 else "       ") + s + "\n" for i, s in enumerate(synopsis))


def c_string(text):
    body = "".join("    \"" + line.replace("\\", "\\\\").replace("\"", "\\\"") + "\\n\"\n"
                   for line in text.split("\n")[:-1])
    return body.rstrip("\n")


def main():
    page, header = sys.argv[1], sys.argv[2]
    with open(page, encoding="utf-8") as f:
        lines = f.read().split("\n")
    found = sections(lines)
    description = paragraphs(found["DESCRIPTION"])[0][1]
    help_text = ("\n" + textwrap.fill(description, WIDTH) +
                 "\n\nPositions:\n" + entries(paragraphs(found["POSITIONS"])) +
                 "\nResults:\n" + entries(paragraphs(found["RESULTS"])) + "\nOptions:\n" +
                 entries(paragraphs(found["OPTIONS"])) +
                 "\nExit status:\n" + entries(paragraphs(found["EXIT STATUS"])) +
                 "\nThe formats, the errors and examples: man distbearing-cli\n")
    with open(header, "w", encoding="utf-8") as f:
        f.write("// Generated from docs/distbearing-cli.1 by cli/help_from_manual.py.\n"
                "#pragma once\n\n#include <string_view>\n\nnamespace distbearing::cli {\n\n"
                "inline constexpr std::string_view kUsage =\n" + c_string(usage(found["SYNOPSIS"])) +
                ";\n\ninline constexpr std::string_view kHelp =\n" + c_string(help_text) +
                ";\n\n}  // namespace distbearing::cli\n")


if __name__ == "__main__":
    main()
