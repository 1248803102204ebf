#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What a screen reader learns of the real window through AT-SPI.

    dbus-run-session -- tests/window/accessibility_test.py DISTBEARING

Starts DISTBEARING on an X server of its own (Xvfb) with accessibility on,
finds it in the AT-SPI tree of the session bus and checks that each edit box
is named, and labelled by, its caption, that each result label is described
as what it shows, and that the Calculate button's action, done through
AT-SPI, fills in the results. Every wait polls up to a deadline, so a busy
machine only makes it slower. Needs xvfb, at-spi2-core and python3-pyatspi.
"""

import os
import subprocess
import sys
import tempfile
import time

# How long anything may take to appear on a machine busy with other tests.
DEADLINE_SECONDS = 60

# The caption of each edit box, and the box's default text, in tab order.
EDIT_BOXES = [
    ("Home Long", "140.3765"),
    ("Home Lat", "-25.3"),
    ("Remote Long", "151.3456"),
    ("Remote Lat", "-28.432"),
]
# Each result label's description and what it shows for the defaults.
RESULTS = [
    ("Distance", "1143.36112527079 km"),
    ("Bearing", "110.076492066559 deg"),
]


class Failure(Exception):
    pass


def poll(what, probe):
    """Calls probe until it returns something other than None (errors of
    a tree still being built count as None); returns that."""
    deadline = time.monotonic() + DEADLINE_SECONDS
    while True:
        try:
            found = probe()
        except Exception:  # the tree is read while the program builds it
            found = None
        if found is not None:
            return found
        if time.monotonic() > deadline:
            raise Failure(f"no {what} within {DEADLINE_SECONDS} s")
        time.sleep(0.1)


def start_x_server():
    """Starts Xvfb on a free display; returns the process and the display."""
    with tempfile.TemporaryFile() as numbers:
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(numbers.fileno()), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=[numbers.fileno()], stderr=subprocess.DEVNULL)

        def display():
            numbers.seek(0)
            text = numbers.read().decode().strip()
            return f":{text}" if text else None

        return server, poll("X server", display)


def descendants(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def main():
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} DISTBEARING")
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        sys.exit("no session bus: run this under dbus-run-session")

    server, display = start_x_server()
    # The tree is read from a running registry, as on a desktop where the
    # screen reader was there first.
    import pyatspi  # needs the session bus, so imported once it is known

    desktop = pyatspi.Registry.getDesktop(0)
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    environment.pop("WAYLAND_DISPLAY", None)
    program = subprocess.Popen([sys.argv[1]], env=environment)
    try:
        check(pyatspi, desktop, program)
    finally:
        program.kill()
        program.wait()
        server.kill()
        server.wait()
    print("accessibility: the names, descriptions, relations and the button's action are right")


def check(pyatspi, desktop, program):
    def application():
        if program.poll() is not None:
            raise Failure(f"distbearing ended with exit code {program.returncode}")
        for index in range(desktop.childCount):
            candidate = desktop.getChildAtIndex(index)
            if candidate is not None and candidate.name == "distbearing":
                return candidate
        return None

    def window():
        for node in descendants(poll("distbearing in the AT-SPI tree", application)):
            if node.name == "Form1":
                return node
        return None

    form = poll("window Form1 in the AT-SPI tree", window)

    def complete_tree():
        nodes = list(descendants(form))
        edits = [n for n in nodes if n.getState().contains(pyatspi.STATE_EDITABLE)]
        buttons = [n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        if len(edits) < len(EDIT_BOXES) or not buttons:
            return None
        return nodes, edits, buttons

    nodes, edits, buttons = poll("complete tree of Form1", complete_tree)

    problems = []
    results = [n for n in nodes if n.description in dict(RESULTS)]
    described = sorted(result.description for result in results)
    if described != sorted(dict(RESULTS)):
        problems.append(f"the result labels are described as {described}, not as {sorted(dict(RESULTS))}")
    # Each box is named by its caption and labelled by the caption label.
    boxes = []
    for edit in edits:
        text = edit.queryText()
        boxes.append((edit.name, text.getText(0, text.characterCount)))
    for box in EDIT_BOXES:
        if box not in boxes:
            problems.append(f"no edit box named {box[0]!r} holding {box[1]!r} (boxes: {boxes})")
    for edit in edits:
        labels = [relation.getTarget(i).name for relation in edit.getRelationSet()
                  if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for i in range(relation.getNTargets())]
        if labels != [edit.name]:
            problems.append(f"edit box {edit.name!r} is labelled by {labels}, not by its caption")
    if len(edits) != len(EDIT_BOXES):
        problems.append(f"{len(edits)} editable controls, not {len(EDIT_BOXES)}")

    # The result labels say what they show, and show nothing yet.
    shown = {result.description: result.name.strip() for result in results}
    for description, _ in RESULTS:
        if shown.get(description) != "":
            problems.append(f"the {description} label shows {shown.get(description)!r} before any calculation")

    # The button's own action, as a screen reader's user would press it.
    calculate = [button for button in buttons if button.name == "Calculate"]
    if len(calculate) != 1:
        raise Failure(f"no single button named Calculate among {[b.name for b in buttons]}")
    action = calculate[0].queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        raise Failure(f"the Calculate button has no Press action (actions: {names})")
    action.doAction(names.index("Press"))

    def results_shown():
        now = {result.description: result.name for result in results}
        return now if all(now.get(d) == value for d, value in RESULTS) else None

    if not results:
        raise Failure("\n  ".join(problems))
    try:
        poll("results after the Calculate button's action", results_shown)
    except Failure as failure:
        problems.append(f"{failure}: the labels show {[(r.description, r.name) for r in results]}")

    if problems:
        raise Failure("\n  ".join(problems))


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        sys.exit(f"accessibility: FAIL: {failure}")
