#!/usr/bin/env python3
"""Reads Snipwell's shown windows through AT-SPI as a screen reader does.

Prints one line per shown control: "NAMED <role>: <name>" or "UNNAMED <role> in <parent>",
then "CONTROLS <count>". With --every-tab, each page tab of the windows is pressed through
its AT-SPI action, as a screen reader user switches tabs, and the window read again: a line
"TAB <name>" and its controls per tab, each tab closed by its own "CONTROLS <count>". Exits 2
when Snipwell is not on the accessibility bus, 3 when a tab cannot be pressed; else 0 (the
caller judges the lines).
"""
import sys
import time

import pyatspi

CONTROLS = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX,
    pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE_ITEM,
    pyatspi.ROLE_TABLE, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LINK,
}


def snipwell(timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower() == "snipwell":
                return app
        time.sleep(0.2)
    return None


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def walk(node, lines, depth=0):
    if node is None or depth > 40 or not showing(node):
        return
    if node.getRole() in CONTROLS:
        name = (node.name or "").strip()
        if name:
            lines.append("NAMED %s: %s" % (node.getRoleName(), name))
        else:
            parent = node.parent
            lines.append("UNNAMED %s in %s '%s'" % (node.getRoleName(), parent.getRoleName() if parent else "-",
                                                    parent.name if parent else ""))
    for child in node:
        walk(child, lines, depth + 1)


def controls(lines):
    return "CONTROLS %d" % sum(1 for line in lines if line.startswith(("NAMED", "UNNAMED")))


def page_tabs(node, found, depth=0):
    """The page tabs of the shown windows, in the tree's order."""
    if node is None or depth > 40 or not showing(node):
        return
    if node.getRole() == pyatspi.ROLE_PAGE_TAB:
        found.append(node)
    for child in node:
        page_tabs(child, found, depth + 1)


def press(tab):
    """Presses the tab through its action; False when it offers none."""
    try:
        action = tab.queryAction()
    except NotImplementedError:
        return False
    names = [action.getName(i).lower() for i in range(action.nActions)]
    for wanted in ("press", "click", "activate", "switch"):
        if wanted in names:
            return action.doAction(names.index(wanted))
    return action.nActions > 0 and action.doAction(0)


def main():
    app = snipwell(20)
    if app is None:
        print("Snipwell is not on the accessibility bus")
        return 2
    if "--every-tab" not in sys.argv:
        lines = []
        for frame in app:
            walk(frame, lines)
        for line in lines:
            print(line)
        print(controls(lines))
        return 0

    tabs = []
    for frame in app:
        page_tabs(frame, tabs)
    names = [tab.name for tab in tabs]
    for index, name in enumerate(names):
        # Look the tab up again: the tree may have been rebuilt by the last switch.
        tabs = []
        for frame in app:
            page_tabs(frame, tabs)
        tab = next((t for t in tabs if t.name == name), None)
        if tab is None or not press(tab):
            print("Cannot press the tab %s" % name)
            return 3
        # Qt says nothing over the bus of which tab is in front: give the switch a moment,
        # then read the windows afresh, since what was read before it is stale.
        time.sleep(0.7)
        for frame in app:
            frame.clear_cache()
        lines = []
        for frame in app:
            walk(frame, lines)
        print("TAB %s" % name)
        for line in lines:
            print(line)
        print(controls(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
