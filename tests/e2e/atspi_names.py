#!/usr/bin/env python3
"""Reads Snipwell's shown windows through AT-SPI as a screen reader does.

Prints one line per shown control: "NAMED <role>: <name>" or "UNNAMED <role> in <parent>",
then "CONTROLS <count>". Exits 2 when Snipwell is not on the accessibility bus; else 0 (the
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


def main():
    app = snipwell(20)
    if app is None:
        print("Snipwell is not on the accessibility bus")
        return 2
    lines = []
    for frame in app:
        walk(frame, lines)
    for line in lines:
        print(line)
    print("CONTROLS %d" % sum(1 for line in lines if line.startswith(("NAMED", "UNNAMED"))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
